// The wait that sleeps past the ticks the marquee ignores: on a clock of
// virtual time, the marquee steps on exactly the ticks it steps on when the
// wait wakes at every tick, and the wait wakes little more often than it
// steps.
#include "support/editor_test.h"

#include "app/marquee.h"
#include "console/driver.h"
#include "console/pc_clock.h"
#include "screen/screen.h"

#include <cstring>
#include <vector>

namespace vantorel::test {
namespace {

constexpr std::int64_t S = 1'000'000;

// The PC clock on virtual time, and a wait that moves the time on instead of
// sleeping: to the next tick, or, told an idle span, to the tick the
// drivers wake at. It notes the tick of every marquee write, and
// after the given time has passed it types Esc.
class VirtualTime final : public ConsoleDriver {
  public:
    VirtualTime(std::int64_t day_us, std::int64_t run_us, bool sleep_past_span)
        : clock_(0, day_us), end_(run_us), sleep_past_span_(sleep_past_span) {}

    std::uint8_t video_mode() override { return CON_MODE_COLOUR; }
    std::uint8_t hundredths() override { return clock_.hundredths(now_); }
    void tone(std::uint16_t, std::uint16_t) override {}

    void await_input() override {
        note_marquee();
        // Both take the span, so that each wait sees only its own.
        const std::int64_t wake = con_take_wake_time(clock_, now_);
        if (now_ >= end_) {
            con_key_push(PcKey{27, 1});
            return;
        }
        ++wakes_;
        now_ = sleep_past_span_ ? wake : clock_.next_tick(now_);
    }

    const std::vector<std::int64_t> &steps() const { return steps_; }
    long wakes() const { return wakes_; }

  private:
    void note_marquee() {
        const Cell *row = con_video(CON_SEGMENT_COLOUR) + 3 * CON_COLUMNS + 37;
        if (std::memcmp(row, shown_, sizeof shown_) == 0) return;
        std::memcpy(shown_, row, sizeof shown_);
        // The two waits overshoot the end differently: only steps before it count.
        if (now_ < end_) steps_.push_back(clock_.ticks(now_));
    }

    PcClock clock_;
    std::int64_t now_ = 0;
    std::int64_t end_;
    bool sleep_past_span_;
    long wakes_ = 0;
    Cell shown_[38] = {};
    std::vector<std::int64_t> steps_;
};

// Runs the marquee in one kbd_wait for run_us of virtual time.
VirtualTime run_marquee(std::int64_t day_us, std::int64_t run_us, bool sleep_past_span) {
    VirtualTime driver(day_us, run_us, sleep_past_span);
    con_reset();
    con_install_driver(&driver);
    kbd_reset();
    scr_init("");
    marquee_init();
    kbd_set_idle(marquee_tick);
    kbd_wait();
    kbd_set_idle(nullptr);
    con_install_driver(nullptr);
    return driver;
}

TEST(MarqueeWake, TheMarqueeStepsOnTheSameTicksWhenTheWaitSleepsPastItsIdleSpan) {
    // Times of day chosen to begin at different points of the hundredths
    // cycle, one just before midnight's wrap of the tick count.
    constexpr std::int64_t starts[] = {0, 7 * 3600 * S + 123'456, 13 * 3600 * S + 987'654,
                                       86'399 * S + 500'000};
    for (const std::int64_t day : starts) {
        const VirtualTime every_tick = run_marquee(day, 600 * S, false);
        const VirtualTime sleeping = run_marquee(day, 600 * S, true);
        ASSERT_GT(every_tick.steps().size(), 4000u) << "a step every second or third tick";
        EXPECT_EQ(sleeping.steps(), every_tick.steps()) << "start " << day;
        // One wake for each step, and the few where a wrap of the reading
        // (95 to 3) cuts a span short.
        EXPECT_LT(sleeping.wakes(), every_tick.wakes() * 6 / 10) << "start " << day;
        EXPECT_LE(sleeping.wakes(), static_cast<long>(sleeping.steps().size()) * 11 / 10)
            << "start " << day;
    }
}

} // namespace
} // namespace vantorel::test
