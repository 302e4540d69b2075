// Keyboard, cursor and beep: key codes from what the BIOS queues, kbd_poll
// leaving the key queued, kbd_wait and its idle routine, the Ctrl+Break
// entry, nested cursor hiding and the beep's tone.
#include "support/screen_test.h"

#include <stdexcept>
#include <string>

namespace {

using namespace vantorel::test;
namespace headless = vantorel::headless;

// The idle routine of these tests counts its calls, and ends a wait that
// would otherwise never end.
int idle_calls = 0;
void count_idle() {
    if (++idle_calls > 1000) throw std::runtime_error("kbd_wait keeps waiting with a key queued");
}

class Keyboard : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        idle_calls = 0;
    }
};

TEST_F(Keyboard, KeyCodesAreTheAsciiCodeOrMinusTheScanCode) {
    const struct {
        std::uint8_t ascii, scan;
        KeyCode want;
    } cases[] = {
        {13, 0x1C, KEY_ENTER},
        {27, 0x01, KEY_ESC},
        {8, 0x0E, KEY_BACKSPACE},
        {0, 0x48, KEY_UP},
        {0, 0x50, KEY_DOWN},
        {0, 0x4B, KEY_LEFT},
        {0, 0x4D, KEY_RIGHT},
        {0, 0x47, KEY_HOME},
        {0, 0x4F, KEY_END},
        {0, 0x53, KEY_DEL},
        {0, 0x75, KEY_CTRL_END},
        {0, 0x77, KEY_CTRL_HOME},
        {0, 59, -59},
        {0, 45, -45},
        {0, 0xFF, -255},
        {'Y', 0x15, 89},
        {'y', 0x15, 121},
        {200, 0, 200},
        {128, 0, 128},
        {255, 0, 255},
        {0xE0, 0x48, 224},
        {'a', 0, 'a'},
        {1, 0x1E, 1},
    };
    for (const auto &c : cases) headless::raw(c.ascii, c.scan);
    for (const auto &c : cases) {
        EXPECT_EQ(kbd_wait(), c.want) << "ascii " << int{c.ascii} << " scan " << int{c.scan};
        EXPECT_EQ(last_key, c.want);
    }
}

TEST_F(Keyboard, PollLeavesTheKeyQueued) {
    headless::queue_now('a', 0x1E);
    EXPECT_EQ(kbd_poll(), 'a');
    EXPECT_EQ(last_key, 'a');
    EXPECT_EQ(kbd_poll(), 'a');
    EXPECT_EQ(con_keys_waiting(), 1);
    EXPECT_EQ(kbd_wait(), 'a') << "the polled key is still the next one";
    EXPECT_EQ(con_keys_waiting(), 0);
}

TEST_F(Keyboard, AnEmptyPollSetsLastKeyToZero) {
    headless::idle(1);
    last_key = KEY_ESC;
    EXPECT_EQ(kbd_poll(), 0);
    EXPECT_EQ(last_key, 0);
}

TEST_F(Keyboard, WaitCallsTheIdleRoutineOncePerEmptyPoll) {
    kbd_set_idle(count_idle);
    headless::idle(4);
    headless::key('x');
    EXPECT_EQ(kbd_wait(), 'x');
    EXPECT_EQ(idle_calls, 4);
    EXPECT_EQ(con_keys_waiting(), 0) << "the key must be taken out of the queue";

    idle_calls = 0;
    headless::queue_now(0, 0x48);
    EXPECT_EQ(kbd_wait(), KEY_UP);
    EXPECT_EQ(idle_calls, 0) << "a waiting key is read at once";
    EXPECT_EQ(con_keys_waiting(), 0);

    // With no idle routine the wait goes on just the same.
    kbd_set_idle(nullptr);
    headless::idle(2);
    headless::key(KEY_ESC);
    EXPECT_EQ(kbd_wait(), KEY_ESC);
}

TEST_F(Keyboard, AWaitWithNothingScriptedFailsLoudly) {
    kbd_set_idle(count_idle);
    headless::idle(3);
    EXPECT_THROW(kbd_wait(), headless::ScriptExhausted);
    EXPECT_EQ(idle_calls, 3);
}

TEST_F(Keyboard, TheCtrlBreakEntryIsSkipped) {
    kbd_set_idle(count_idle);
    headless::queue_now(0, 0);
    headless::queue_now('b', 0x30);
    EXPECT_EQ(kbd_wait(), 'b');
    EXPECT_EQ(idle_calls, 0);
    EXPECT_EQ(con_keys_waiting(), 0);

    // Typed while the program waits, followed later by a real key.
    headless::raw(0, 0);
    headless::idle(2);
    headless::key('c');
    EXPECT_EQ(kbd_wait(), 'c');
    EXPECT_EQ(last_key, 'c');

    // A poll that finds only the entry reports no key and takes it away.
    headless::queue_now(0, 0);
    headless::idle(1);
    EXPECT_EQ(kbd_poll(), 0);
    EXPECT_EQ(con_keys_waiting(), 0);
}

TEST_F(Keyboard, NestedCursorHidingIsUndoneInnermostFirst) {
    ASSERT_EQ(con_cursor_shape(), CON_CURSOR_DEFAULT);
    const std::uint16_t outer = cur_hide();
    EXPECT_EQ(outer, CON_CURSOR_DEFAULT);
    EXPECT_EQ(con_cursor_shape(), 0x2000);
    const std::uint16_t inner = cur_hide();
    EXPECT_EQ(inner, 0x2000);

    cur_restore(inner);
    EXPECT_EQ(con_cursor_shape(), 0x2000) << "the outer pair still hides it";
    cur_restore(outer);
    EXPECT_EQ(con_cursor_shape(), CON_CURSOR_DEFAULT);

    const auto &events = headless::cursor_events();
    ASSERT_EQ(events.size(), 4U);
    const std::uint16_t shapes[] = {0x2000, 0x2000, 0x2000, CON_CURSOR_DEFAULT};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(events[i].shape, shapes[i]) << "event " << i;

    con_set_cursor_shape(0x0D0E);
    EXPECT_EQ(cur_hide(), 0x0D0E);
}

TEST_F(Keyboard, BeepSoundsThreeHundredHertzForAHundredAndFiftyMilliseconds) {
    beep();
    ASSERT_EQ(headless::tones().size(), 1U);
    EXPECT_EQ(headless::tones()[0].hz, 300);
    EXPECT_EQ(headless::tones()[0].ms, 150);
}

TEST_F(Keyboard, ResetForgetsTheLastKeyAndTheIdleRoutine) {
    kbd_set_idle(count_idle);
    last_key = 'q';
    kbd_reset();
    EXPECT_EQ(last_key, 0);
    headless::idle(2);
    headless::key('k');
    kbd_wait();
    EXPECT_EQ(idle_calls, 0);
}

} // namespace
