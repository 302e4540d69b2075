// The monotonic clock and the local time of day.
#include "platform/platform.h"

#include <ctime>

namespace vantorel {
namespace {

constexpr std::int64_t US = 1'000'000;

} // namespace

std::int64_t platform_monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * US + ts.tv_nsec / 1000;
}

std::int64_t platform_time_of_day_us() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * US + ts.tv_nsec / 1000;
}

} // namespace vantorel
