// The PC's time of day as the program saw it: a counter that ticks 18.2
// times a second (every 65,536 periods of the 1,193,182 Hz timer, 54.925 ms),
// from which DOS derived hours to hundredths. Readings change only when the
// counter ticks, so a program that waits for the reading to change can sleep
// until the next tick instead of spinning, and past every tick whose
// reading its idle routine has said it will ignore.
//
// Pure arithmetic on microseconds: the caller supplies the time of day at a
// point of its monotonic clock, and asks about other monotonic times.
#pragma once

#include <cstdint>

namespace vantorel {

// Hundredths readings from low to high, both included (0-99, no wrap), in
// which the idle routine has said it will do nothing.
struct IdleSpan {
    std::uint8_t low;
    std::uint8_t high;

    bool holds(std::uint8_t reading) const { return reading >= low && reading <= high; }
};

class PcClock {
  public:
    // At monotonic time origin_us the time of day was day_us microseconds
    // after midnight.
    PcClock(std::int64_t origin_us, std::int64_t day_us);

    // The tick count since midnight at monotonic time now_us (not before the
    // origin).
    std::int64_t ticks(std::int64_t now_us) const;

    // The hundredths of a second of the time of day (0-99) at now_us, as DOS
    // computes them from the tick count.
    std::uint8_t hundredths(std::int64_t now_us) const;

    // The monotonic time at which the tick after the one current at now_us
    // begins; always later than now_us.
    std::int64_t next_tick(std::int64_t now_us) const;

    // When a waiting program should look at the clock again: the start of
    // the first tick after now_us whose reading lies outside span (the next
    // tick when span is nullptr), but no later than now_us + limit_us.
    // Always later than now_us.
    std::int64_t wake_time(std::int64_t now_us, const IdleSpan *span, std::int64_t limit_us) const;

  private:
    std::int64_t origin_us_;
    std::int64_t day_us_;
};

} // namespace vantorel
