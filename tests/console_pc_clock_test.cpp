// The PC clock: 18.2 ticks a second, readings that change only when it
// ticks, the time of the next tick, and the tick a wait sleeps until when
// the idle routine has said which readings it will ignore.
#include "console/pc_clock.h"

#include <gtest/gtest.h>

namespace {

using vantorel::IdleSpan;
using vantorel::PcClock;

constexpr std::int64_t S = 1'000'000;

TEST(PcClock, TicksAtThePcRateFromMidnight) {
    const PcClock clock(5 * S, 0); // midnight at monotonic 5 s
    struct Case {
        std::int64_t after_us;
        std::int64_t ticks;
        int hundredths;
    };
    const Case cases[] = {
        {0, 0, 0},
        {54'925, 0, 0}, // the first tick is 54,925.4 us long
        {54'926, 1, 5},
        {109'851, 2, 10},
        {S, 18, 98},           // tick 18 began at 0.98868 s
        {3600 * S, 65543, 97}, // 18.2065 ticks a second; tick 65543 began at 3599.9776 s
    };
    for (const Case &c : cases) {
        EXPECT_EQ(clock.ticks(5 * S + c.after_us), c.ticks) << c.after_us << " us";
        EXPECT_EQ(clock.hundredths(5 * S + c.after_us), c.hundredths) << c.after_us << " us";
    }
}

TEST(PcClock, ReadingsChangeOnlyAtTicksAndTheNextTickIsWhereTheyDo) {
    // Eleven hours and a bit after midnight, on an arbitrary monotonic clock.
    const PcClock clock(123'456'789, 11 * 3600 * S + 654'321);
    const std::int64_t start = 200'000'000;
    int changes = 0;
    for (std::int64_t t = start; t < start + 2 * S; t += 1000) {
        const std::int64_t next = clock.next_tick(t);
        ASSERT_GT(next, t);
        ASSERT_LE(next - t, 54'926);
        ASSERT_EQ(clock.ticks(next), clock.ticks(t) + 1) << t;
        ASSERT_EQ(clock.ticks(next - 1), clock.ticks(t)) << t;
        if (clock.hundredths(t + 1000) != clock.hundredths(t)) {
            ++changes;
            ASSERT_NE(clock.ticks(t + 1000), clock.ticks(t)) << "the reading moved between ticks";
            const int step = (clock.hundredths(t + 1000) - clock.hundredths(t) + 100) % 100;
            ASSERT_TRUE(step == 5 || step == 6) << "a tick is 5.49 hundredths";
        }
    }
    EXPECT_TRUE(changes == 36 || changes == 37) << changes << " ticks in two seconds";
}

TEST(PcClock, AWaitSleepsPastTheTicksWhoseReadingTheIdleRoutineIgnores) {
    const PcClock clock(0, 7 * 3600 * S + 321'000);
    const std::int64_t limit = 2 * S;
    for (std::int64_t now = 10 * S; now < 12 * S; now += 7'919) {
        EXPECT_EQ(clock.wake_time(now, nullptr, limit), clock.next_tick(now)) << now;
        const std::uint8_t reading = clock.hundredths(now);
        const IdleSpan span{static_cast<std::uint8_t>(reading < 10 ? 0 : reading - 10),
                            static_cast<std::uint8_t>(reading > 89 ? 99 : reading + 10)};
        const std::int64_t wake = clock.wake_time(now, &span, limit);
        ASSERT_GT(wake, now);
        // Woken on a tick's first microsecond, whose reading is the first
        // outside the span; every tick before it lay inside.
        EXPECT_EQ(clock.ticks(wake - 1) + 1, clock.ticks(wake)) << now;
        EXPECT_FALSE(span.holds(clock.hundredths(wake))) << now;
        for (std::int64_t t = clock.next_tick(now); t < wake; t = clock.next_tick(t))
            EXPECT_TRUE(span.holds(clock.hundredths(t))) << now;
    }
    // A span that holds every reading still wakes the wait at the limit.
    const IdleSpan all{0, 99};
    EXPECT_EQ(clock.wake_time(10 * S, &all, limit), 12 * S);
}

} // namespace
