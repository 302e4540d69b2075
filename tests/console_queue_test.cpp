// The console's own state: the keystroke queue as the BIOS keeps it, the
// cursor shape and position, the one screen behind both segments, and the
// reset that test fixtures rely on.
#include "console/console.h"
#include "console/headless.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

namespace headless = vantorel::headless;

class ConsoleQueue : public testing::Test {
  protected:
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }
};

TEST_F(ConsoleQueue, CheckLeavesTheKeyQueuedAndReadTakesIt) {
    ASSERT_TRUE(con_key_push(PcKey{'a', 0x1E}));
    ASSERT_TRUE(con_key_push(PcKey{0, 0x48}));

    PcKey seen{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(con_key_check(&seen));
        EXPECT_EQ(seen.ascii, 'a');
        EXPECT_EQ(seen.scan, 0x1E);
        EXPECT_EQ(con_keys_waiting(), 2) << "a check must not take the key";
    }

    PcKey first = con_key_read();
    EXPECT_EQ(first.ascii, 'a');
    EXPECT_EQ(first.scan, 0x1E);
    ASSERT_TRUE(con_key_check(&seen));
    EXPECT_EQ(seen.ascii, 0);
    EXPECT_EQ(seen.scan, 0x48);
    PcKey second = con_key_read();
    EXPECT_EQ(second.scan, 0x48);
    EXPECT_EQ(con_keys_waiting(), 0);
    EXPECT_EQ(headless::empty_checks(), 0) << "the driver was asked although keys were waiting";
}

TEST_F(ConsoleQueue, AFullQueueDropsTheKeyAndKeepsTheOrder) {
    // Read a few first so that the ring has wrapped when it fills.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(con_key_push(PcKey{'x', 0}));
    for (int i = 0; i < 5; ++i) con_key_read();

    for (int i = 0; i < CON_KEY_QUEUE_SIZE; ++i)
        ASSERT_TRUE(con_key_push(PcKey{static_cast<std::uint8_t>(i + 1), 0})) << "key " << i;
    EXPECT_FALSE(con_key_push(PcKey{'!', 0}));
    EXPECT_EQ(con_keys_waiting(), CON_KEY_QUEUE_SIZE);

    for (int i = 0; i < CON_KEY_QUEUE_SIZE; ++i)
        EXPECT_EQ(con_key_read().ascii, i + 1) << "position " << i;
    EXPECT_EQ(con_keys_waiting(), 0);
    EXPECT_TRUE(con_key_push(PcKey{'y', 0})) << "room again after reading";
}

TEST_F(ConsoleQueue, CursorPositionOffTheScreenIsIgnored) {
    con_set_cursor_position(5, 6);
    const struct {
        std::int16_t x, y;
    } off_screen[] = {{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-1, -1}, {0, 0}, {81, 26}, {32767, 3}};
    for (const auto &p : off_screen) {
        con_set_cursor_position(p.x, p.y);
        std::int16_t x = 0, y = 0;
        con_cursor_position(&x, &y);
        EXPECT_EQ(x, 5) << "after (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(y, 6) << "after (" << p.x << ", " << p.y << ")";
    }
    EXPECT_EQ(headless::cursor_events().size(), 1U) << "an ignored move was reported";

    for (const auto &p :
         {std::pair<std::int16_t, std::int16_t>{1, 1}, {80, 25}, {80, 1}, {1, 25}}) {
        con_set_cursor_position(p.first, p.second);
        std::int16_t x = 0, y = 0;
        con_cursor_position(&x, &y);
        EXPECT_EQ(x, p.first);
        EXPECT_EQ(y, p.second);
    }
}

TEST_F(ConsoleQueue, BothSegmentsShowTheSameScreen) {
    Cell *colour = con_video(CON_SEGMENT_COLOUR);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(con_video(CON_SEGMENT_MONO), colour);
    EXPECT_EQ(con_video(0xA000), nullptr);
    EXPECT_EQ(con_video(0), nullptr);

    colour[CON_CELLS - 1] = Cell{'Z', 0x4F};
    EXPECT_EQ(headless::text(80, 25, 1, 1), "Z");
    EXPECT_EQ(headless::attrs(80, 25, 1, 1), "4F");
}

TEST_F(ConsoleQueue, ResetGivesThePowerOnState) {
    con_video(CON_SEGMENT_COLOUR)[7] = Cell{'#', 0x1F};
    con_key_push(PcKey{'a', 0x1E});
    con_set_cursor_shape(CON_CURSOR_HIDDEN);
    con_set_cursor_position(40, 12);

    con_reset();

    const Cell *cells = con_video(CON_SEGMENT_COLOUR);
    for (int i = 0; i < CON_CELLS; ++i) {
        ASSERT_EQ(cells[i].ch, ' ') << "cell " << i;
        ASSERT_EQ(cells[i].attr, 0x07) << "cell " << i;
    }
    EXPECT_EQ(con_keys_waiting(), 0);
    EXPECT_EQ(con_cursor_shape(), CON_CURSOR_DEFAULT);
    std::int16_t x = 0, y = 0;
    con_cursor_position(&x, &y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

} // namespace
