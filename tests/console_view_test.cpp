// What a display of a given size shows of the 80x25 screen, the one rule
// every driver keeps: the whole screen (centred in a larger display), the
// rows the program's rule gives a short display, or a notice while which
// keys do not reach the program, but for Ctrl+C where the program's
// settings let it end it.
#include "console/console.h"
#include "console/driver.h"
#include "console/headless.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace headless = vantorel::headless;

// A program that shows part of the screen down to 23 rows, from the row
// short_view says, and quits on Ctrl+C under the notice.
int short_view_row = 1;
int short_view(int) {
    return short_view_row;
}
constexpr ConSettings settings = {
    .min_rows = 23,
    .notice = {"This program needs 80x23.", "Ctrl+C quits."},
    .ctrl_c_quits = true,
    .short_view_first_row = short_view,
};

class ConsoleView : public testing::Test {
  protected:
    void SetUp() override {
        headless::start();
        con_configure(settings);
        short_view_row = 1;
    }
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

// A short display shows its rows from the row the program's rule gives,
// kept on the screen; by default, after a reset, nothing shorter than the
// screen shows it.
TEST_F(ConsoleView, AShortDisplayShowsTheRowsTheProgramsRuleGives) {
    const struct {
        int rows, rule, first_row;
    } cases[] = {{23, 3, 3}, {24, 2, 2}, {23, 0, 1}, {23, 4, 3}, {24, 25, 2}, {25, 7, 1}};
    for (const auto &c : cases) {
        con_set_display_size(80, c.rows);
        short_view_row = c.rule;
        EXPECT_EQ(con_view().first_row, c.first_row) << "80x" << c.rows << ", rule " << c.rule;
    }
    con_reset();
    con_set_display_size(80, 24);
    EXPECT_TRUE(con_view().notice) << "the default settings show nothing but the whole screen";
    EXPECT_STREQ(con_settings().notice[0], "");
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
    // Without the program's word Ctrl+C is dropped there as every key.
    con_set_display_size(60, 20);
    EXPECT_FALSE(con_key_push(PcKey{3, 0x2E}));
}

} // namespace
