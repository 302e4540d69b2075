// The 18.2 Hz tick on top of the monotonic clock.
#include "console/terminal_clock.h"

#include <ctime>

namespace vantorel {
namespace {

constexpr std::int64_t TIMER_HZ = 1'193'182;
constexpr std::int64_t TICK_PERIODS = 65'536;
constexpr std::int64_t US = 1'000'000;

// The first microsecond (counted from midnight) that belongs to tick n.
std::int64_t tick_start_us(std::int64_t n) {
    return (n * TICK_PERIODS * US + TIMER_HZ - 1) / TIMER_HZ;
}

} // namespace

PcClock::PcClock(std::int64_t origin_us, std::int64_t day_us)
    : origin_us_(origin_us), day_us_(day_us) {}

std::int64_t PcClock::ticks(std::int64_t now_us) const {
    const std::int64_t day = day_us_ + (now_us - origin_us_);
    return day * TIMER_HZ / (TICK_PERIODS * US);
}

std::uint8_t PcClock::hundredths(std::int64_t now_us) const {
    // The tick's own time of day, in hundredths of a second.
    const std::int64_t centiseconds = ticks(now_us) * TICK_PERIODS * 100 / TIMER_HZ;
    return static_cast<std::uint8_t>(centiseconds % 100);
}

std::int64_t PcClock::next_tick(std::int64_t now_us) const {
    return tick_start_us(ticks(now_us) + 1) - day_us_ + origin_us_;
}

std::int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * US + ts.tv_nsec / 1000;
}

PcClock pc_clock_now() {
    const std::int64_t origin = monotonic_us();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t seconds = ts.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t day =
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * US + ts.tv_nsec / 1000;
    return PcClock(origin, day);
}

} // namespace vantorel
