// What a display of a given size shows of the 80x25 screen, the one rule
// every driver keeps: the whole screen, 24 of its rows, or a notice while
// which keys do not reach the program.
#include "console/console.h"
#include "console/headless.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace headless = vantorel::headless;

class ConsoleView : public testing::Test {
  protected:
    void SetUp() override { headless::start(); }
    void TearDown() override { headless::stop(); }

    static void write_row25(const char *text, std::uint8_t attr) {
        Cell *row = con_video(CON_SEGMENT_COLOUR) + 24 * CON_COLUMNS;
        for (std::size_t i = 0; i < std::strlen(text); ++i)
            row[i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
};

TEST_F(ConsoleView, TheDisplaysSizeChoosesTheRowsShownOrTheNotice) {
    struct Case {
        int columns, rows;
        bool notice;
        int first_row, shown;
    };
    constexpr Case cases[] = {
        {80, 25, false, 1, 25},  {132, 50, false, 1, 25}, {80, 24, false, 1, 24},
        {120, 24, false, 1, 24}, {79, 25, true, 1, 0},    {80, 23, true, 1, 0},
        {40, 10, true, 1, 0},
    };
    for (const Case &c : cases) {
        con_set_display_size(c.columns, c.rows);
        const ConView view = con_view();
        EXPECT_EQ(view.notice, c.notice) << c.columns << "x" << c.rows;
        if (c.notice) continue;
        EXPECT_EQ(view.first_row, c.first_row) << c.columns << "x" << c.rows;
        EXPECT_EQ(view.rows, c.shown) << c.columns << "x" << c.rows;
    }
}

TEST_F(ConsoleView, AtEightyByTwentyFourRowTwentyFiveIsHiddenOnlyWhileItHoldsNothingNew) {
    con_set_display_size(80, 24);
    EXPECT_EQ(con_view().first_row, 1) << "row 25 blank";
    write_row25(" <Enter>-Select", 0x30);
    EXPECT_EQ(con_view().first_row, 1) << "row 25 as first drawn";
    write_row25(" <Enter>-Choose", 0x30);
    EXPECT_EQ(con_view().first_row, 2) << "row 25 changed: rows 2 to 25";
    write_row25(" <Enter>-Select", 0x30);
    EXPECT_EQ(con_view().first_row, 1) << "as first drawn again";
    write_row25(" <Enter>-Select", 0x4F);
    EXPECT_EQ(con_view().first_row, 2) << "another colour is a change too";
}

TEST_F(ConsoleView, RowTwentyFiveAsFirstDrawnIsKnownBeforeTheDisplayShrinks) {
    write_row25(" <Esc>-Exit", 0x30);
    EXPECT_EQ(con_view().rows, 25);
    write_row25(" <Esc>-Quit", 0x30);
    con_set_display_size(80, 24);
    EXPECT_EQ(con_view().first_row, 2);
}

TEST_F(ConsoleView, KeysThatComeWhileTheNoticeShowsAreDropped) {
    con_set_display_size(60, 20);
    EXPECT_FALSE(con_key_push(PcKey{0, 0x50}));
    EXPECT_FALSE(con_key_push(PcKey{'Y', 0x15}));
    EXPECT_EQ(con_keys_waiting(), 0);
    con_set_display_size(80, 24);
    EXPECT_TRUE(con_key_push(PcKey{'Y', 0x15}));
    EXPECT_EQ(con_keys_waiting(), 1);
    con_reset();
    EXPECT_EQ(con_view().rows, 25) << "a reset display is 80x25";
}

} // namespace
