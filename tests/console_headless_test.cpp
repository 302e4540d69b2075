// The headless driver: scripted keystrokes, idle items and checkpoints, the
// loud failure when the script runs out, the settable clock, the records of
// tones and cursor changes, and the screen read back as text and attributes.
#include "console/console.h"
#include "console/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace headless = vantorel::headless;

class Headless : public testing::Test {
  protected:
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }

    // The next keystroke the program would see, taken out of the queue.
    static PcKey next_key() {
        PcKey key{};
        EXPECT_TRUE(con_key_check(&key)) << "no key came";
        return con_key_read();
    }
};

TEST_F(Headless, AWaitPastTheScriptThrowsInsteadOfHanging) {
    try {
        PcKey key{};
        con_key_check(&key);
        FAIL() << "no ScriptExhausted";
    } catch (const headless::ScriptExhausted &e) {
        EXPECT_NE(std::string(e.what()).find("script is used up"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("0 keys"), std::string::npos) << e.what();
    }

    headless::type("ab");
    next_key();
    next_key();
    try {
        con_key_read();
        FAIL() << "no ScriptExhausted";
    } catch (const headless::ScriptExhausted &e) {
        EXPECT_NE(std::string(e.what()).find("2 keys were scripted"), std::string::npos)
            << e.what();
    }
}

TEST_F(Headless, ScriptedKeysArriveAsTheBiosQueuesThem) {
    headless::key('A');
    headless::key(-72); // Up
    headless::key(200);
    headless::raw(0, 0); // what Ctrl+Break leaves
    headless::type("y\r\x1B");
    EXPECT_EQ(headless::script_left(), 7U);

    const struct {
        std::uint8_t ascii, scan;
    } want[] = {{'A', 0x1E}, {0, 0x48}, {200, 0}, {0, 0}, {'y', 0x15}, {'\r', 0x1C}, {0x1B, 0x01}};
    for (const auto &w : want) {
        const PcKey got = next_key();
        EXPECT_EQ(got.ascii, w.ascii);
        EXPECT_EQ(got.scan, w.scan) << "ascii " << int{w.ascii};
    }
    EXPECT_EQ(headless::script_left(), 0U);
}

TEST_F(Headless, IdleItemsAreEmptyChecks) {
    headless::idle(3);
    headless::idle(0);  // adds nothing
    headless::idle(-2); // adds nothing
    headless::key('k');
    EXPECT_EQ(headless::script_left(), 2U);

    PcKey key{};
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(con_key_check(&key)) << "check " << i;
    ASSERT_TRUE(con_key_check(&key));
    EXPECT_EQ(key.ascii, 'k');
    EXPECT_EQ(headless::empty_checks(), 4);

    // A key already waiting is found without asking the script.
    headless::queue_now('q', 0x10);
    ASSERT_TRUE(con_key_check(&key));
    EXPECT_EQ(key.ascii, 'k');
    EXPECT_EQ(con_keys_waiting(), 2);
    EXPECT_EQ(headless::empty_checks(), 4);
}

TEST_F(Headless, ACheckpointRunsWhenTheProgramWaits) {
    std::string seen;
    con_video(CON_SEGMENT_COLOUR)[0] = Cell{'1', 0x07};
    headless::checkpoint([&] { seen = headless::text(1, 1, 1, 1); });
    headless::key('a');
    EXPECT_EQ(headless::script_left(), 2U);

    con_video(CON_SEGMENT_COLOUR)[0] = Cell{'2', 0x07};
    EXPECT_EQ(next_key().ascii, 'a');
    EXPECT_EQ(seen, "2") << "the checkpoint must see the screen as it is at the wait";

    headless::checkpoint([] {});
    PcKey key{};
    EXPECT_THROW(con_key_check(&key), headless::ScriptExhausted);
}

TEST_F(Headless, TheClockMovesByItsStepAtEachRead) {
    EXPECT_EQ(con_hundredths(), 0);
    EXPECT_EQ(con_hundredths(), 0) << "no step: the clock stands";

    const struct {
        int start, step;
        int reads[4];
    } cases[] = {
        {95, 3, {95, 98, 1, 4}},  {10, -30, {10, 80, 50, 20}}, {50, 0, {50, 50, 50, 50}},
        {0, 250, {0, 50, 0, 50}}, {99, 1, {99, 0, 1, 2}},
    };
    for (const auto &c : cases) {
        headless::set_clock(static_cast<std::uint8_t>(c.start));
        headless::set_clock_step(c.step);
        for (int want : c.reads)
            EXPECT_EQ(con_hundredths(), want) << "start " << c.start << " step " << c.step;
    }
}

TEST_F(Headless, RecordsTonesCursorChangesAndTheVideoMode) {
    con_tone(300, 150);
    con_tone(1000, 5);
    ASSERT_EQ(headless::tones().size(), 2U);
    EXPECT_EQ(headless::tones()[0].hz, 300);
    EXPECT_EQ(headless::tones()[0].ms, 150);
    EXPECT_EQ(headless::tones()[1].hz, 1000);

    con_set_cursor_shape(CON_CURSOR_HIDDEN);
    con_set_cursor_position(12, 7);
    ASSERT_EQ(headless::cursor_events().size(), 2U);
    EXPECT_EQ(headless::cursor_events()[0].shape, CON_CURSOR_HIDDEN);
    EXPECT_EQ(headless::cursor_events()[1].x, 12);
    EXPECT_EQ(headless::cursor_events()[1].y, 7);
    EXPECT_EQ(headless::cursor_events()[1].shape, CON_CURSOR_HIDDEN);

    EXPECT_EQ(con_video_mode(), CON_MODE_COLOUR);
    headless::set_video_mode(CON_MODE_MONO);
    EXPECT_EQ(con_video_mode(), CON_MODE_MONO);

    // start() forgets all of it.
    headless::set_clock(42);
    headless::key('z');
    con_key_push(PcKey{'w', 0x11});
    headless::start();
    EXPECT_TRUE(headless::tones().empty());
    EXPECT_TRUE(headless::cursor_events().empty());
    EXPECT_EQ(headless::script_left(), 0U);
    EXPECT_EQ(con_keys_waiting(), 0);
    EXPECT_EQ(con_hundredths(), 0);
    EXPECT_EQ(con_video_mode(), CON_MODE_COLOUR);
    EXPECT_EQ(headless::empty_checks(), 0);
}

TEST_F(Headless, ReadsTheScreenBackAsTextAndAttributes) {
    Cell *cells = con_video(CON_SEGMENT_COLOUR);
    const Cell row1[] = {{'A', 0x1F}, {0xB1, 0x07}, {0x00, 0x70}, {0x01, 0x08}};
    const Cell row2[] = {{0xC9, 0x4F}, {0xCD, 0x4F}, {0x7F, 0x00}, {'z', 0xFF}};
    for (int i = 0; i < 4; ++i) {
        cells[i] = row1[i];
        cells[80 + i] = row2[i];
    }

    EXPECT_EQ(headless::text(1, 1, 4, 2), "A▒ ☺\n╔═⌂z");
    EXPECT_EQ(headless::attrs(1, 1, 4, 2), "1F 07 70 08\n4F 4F 00 FF");
    EXPECT_EQ(headless::text(2, 2, 2, 1), "═⌂");
    EXPECT_EQ(headless::text(1, 1, 0, 2), "\n");
    const std::string all = headless::screen();
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 24);
    EXPECT_EQ(all.substr(0, all.find('\n')), "A▒ ☺" + std::string(76, ' '));

    // Only the part of a region that lies on the screen is read.
    EXPECT_EQ(headless::text(0, 1, 3, 1), "A▒");
    EXPECT_EQ(headless::attrs(0, 1, 3, 1), "1F 07");
    EXPECT_EQ(headless::attrs(79, 25, 4, 1), "07 07");
    EXPECT_EQ(headless::text(1, 0, 2, 2), "\nA▒");
}

} // namespace
