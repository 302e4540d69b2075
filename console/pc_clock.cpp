// The 18.2 Hz tick on top of a monotonic clock.
#include "console/pc_clock.h"

#include <algorithm>

namespace vantorel {
namespace {

constexpr std::int64_t TIMER_HZ = 1'193'182;
constexpr std::int64_t TICK_PERIODS = 65'536;
constexpr std::int64_t US = 1'000'000;

// The first microsecond (counted from midnight) that belongs to tick n.
std::int64_t tick_start_us(std::int64_t n) {
    return (n * TICK_PERIODS * US + TIMER_HZ - 1) / TIMER_HZ;
}

// The hundredths reading DOS gives during tick n.
std::uint8_t tick_hundredths(std::int64_t n) {
    return static_cast<std::uint8_t>(n * TICK_PERIODS * 100 / TIMER_HZ % 100);
}

} // namespace

PcClock::PcClock(std::int64_t origin_us, std::int64_t day_us)
    : origin_us_(origin_us), day_us_(day_us) {}

std::int64_t PcClock::ticks(std::int64_t now_us) const {
    const std::int64_t day = day_us_ + (now_us - origin_us_);
    return day * TIMER_HZ / (TICK_PERIODS * US);
}

std::uint8_t PcClock::hundredths(std::int64_t now_us) const {
    return tick_hundredths(ticks(now_us));
}

std::int64_t PcClock::next_tick(std::int64_t now_us) const {
    return tick_start_us(ticks(now_us) + 1) - day_us_ + origin_us_;
}

std::int64_t PcClock::wake_time(std::int64_t now_us, const IdleSpan *span,
                                std::int64_t limit_us) const {
    const std::int64_t limit = now_us + std::max<std::int64_t>(limit_us, 1);
    std::int64_t tick = ticks(now_us) + 1;
    std::int64_t at = tick_start_us(tick) - day_us_ + origin_us_;
    while (span && span->holds(tick_hundredths(tick)) && at < limit) {
        ++tick;
        at = tick_start_us(tick) - day_us_ + origin_us_;
    }
    return std::min(at, limit);
}

} // namespace vantorel
