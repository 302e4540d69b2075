// What a display of a given size shows of the 80x25 screen, the one rule
// every driver keeps: the whole screen (centred in a larger display), the
// rows a short display needs, or a notice while which keys do not reach
// the program, but for Ctrl+C, which ends it.
#include "console/console.h"
#include "console/driver.h"
#include "console/headless.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace headless = vantorel::headless;

class ConsoleView : public testing::Test {
  protected:
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }
};

TEST_F(ConsoleView, TheDisplaysSizeChoosesTheRowsShownTheMarginsOrTheNotice) {
    struct Case {
        int columns, rows;
        bool notice;
        int first_row, shown, left, top;
    };
    constexpr Case cases[] = {
        {80, 25, false, 1, 25, 0, 0}, {132, 50, false, 1, 25, 26, 12},
        {81, 26, false, 1, 25, 0, 0}, {200, 60, false, 1, 25, 60, 17},
        {80, 24, false, 1, 24, 0, 0}, {120, 24, false, 1, 24, 20, 0},
        {80, 23, false, 1, 23, 0, 0}, {79, 25, true, 1, 0, 0, 0},
        {80, 22, true, 1, 0, 0, 0},   {40, 10, true, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        con_set_display_size(c.columns, c.rows);
        const ConView view = con_view();
        EXPECT_EQ(view.notice, c.notice) << c.columns << "x" << c.rows;
        if (c.notice) continue;
        EXPECT_EQ(view.first_row, c.first_row) << c.columns << "x" << c.rows;
        EXPECT_EQ(view.rows, c.shown) << c.columns << "x" << c.rows;
        EXPECT_EQ(view.left, c.left) << c.columns << "x" << c.rows;
        EXPECT_EQ(view.top, c.top) << c.columns << "x" << c.rows;
    }
}

// A short display shows the rows of the open windows and of the cursor, as
// high up the screen as they allow; when they cannot all be shown, the
// newest window from its top.
TEST_F(ConsoleView, AShortDisplayKeepsTheOpenWindowsAndTheCursorInView) {
    con_set_display_size(80, 23);
    con_set_cursor_shape(CON_CURSOR_HIDDEN);
    EXPECT_EQ(con_view().first_row, 1) << "nothing open";
    con_window_opened(3, 3, 27, 8); // rows 3 to 10
    EXPECT_EQ(con_view().first_row, 1);
    con_window_opened(3, 11, 27, 15); // rows 11 to 25
    EXPECT_EQ(con_view().first_row, 3) << "rows 3 to 25";
    con_window_closed();
    EXPECT_EQ(con_view().first_row, 1);
    con_set_cursor_shape(CON_CURSOR_DEFAULT);
    con_set_cursor_position(5, 25);
    EXPECT_EQ(con_view().first_row, 3) << "the cursor on row 25";
    con_set_cursor_position(5, 7);
    EXPECT_EQ(con_view().first_row, 1);
    con_window_opened(10, 2, 40, 24); // rows 2 to 25: more than 23
    EXPECT_EQ(con_view().first_row, 2) << "the newest window from its top";
    con_window_closed();
    con_set_display_size(80, 24);
    con_window_opened(3, 11, 27, 15);
    EXPECT_EQ(con_view().first_row, 2) << "80x24: rows 2 to 25";
    con_window_closed();
    con_window_closed();
    EXPECT_EQ(con_view().first_row, 1) << "80x24: rows 1 to 24";
}

TEST_F(ConsoleView, KeysThatComeWhileTheNoticeShowsAreDropped) {
    con_set_display_size(60, 20);
    EXPECT_FALSE(con_key_push(PcKey{0, 0x50}));
    EXPECT_FALSE(con_key_push(PcKey{'Y', 0x15}));
    EXPECT_EQ(con_keys_waiting(), 0);
    // But for Ctrl+C, which ends the program there with the status of an
    // interrupt.
    EXPECT_THROW(con_key_push(PcKey{3, 0x2E}), vantorel::QuitFromNotice);
    bool gone = true;
    headless::raw(3, 0x2E);
    const int status = vantorel::con_run_on(
        headless::console_driver(),
        [] {
            con_key_read();
            return 1;
        },
        &gone);
    EXPECT_EQ(status, 130);
    EXPECT_FALSE(gone);
    con_set_display_size(80, 24);
    EXPECT_TRUE(con_key_push(PcKey{'Y', 0x15}));
    EXPECT_EQ(con_keys_waiting(), 1);
    con_reset();
    EXPECT_EQ(con_view().rows, 25) << "a reset display is 80x25";
}

} // namespace
