// The performance counter and the local time of day.
#include "platform/platform.h"

#include <windows.h>

namespace vantorel {
namespace {

constexpr std::int64_t US = 1'000'000;

} // namespace

std::int64_t platform_monotonic_us() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    // In two parts, so that a counter of 10 MHz and more does not overflow
    // when multiplied up.
    const std::int64_t ticks = count.QuadPart;
    return ticks / frequency * US + ticks % frequency * US / frequency;
}

std::int64_t platform_time_of_day_us() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return ((local.wHour * 60 + local.wMinute) * 60 + local.wSecond) * US +
           std::int64_t{local.wMilliseconds} * 1000;
}

} // namespace vantorel
