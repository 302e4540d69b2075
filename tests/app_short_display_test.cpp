// Every screen of the editor on a display of 80x23 and 80x24: the name
// window and the pilot list, the main menu, each choice window, each form
// with an entry error over it, Historical Combat with its row form, the save
// question and the boxes about files. Whatever rows the view leaves out
// must hold nothing but the main screen itself (the title bar, the desktop,
// the key-help line), and the cursor, when it shows, is in view. And the
// rule itself, on windows and a cursor set by hand.
#include "app/short_display.h"
#include "support/editor_test.h"

#include <array>
#include <string>

namespace vantorel::test {
namespace {

using ShortDisplay = EditorTest;

class ShortDisplayRule : public testing::Test {
  protected:
    void SetUp() override {
        headless::start();
        con_configure(editor_console_settings);
    }
    void TearDown() override { headless::stop(); }
};

// A short display shows the rows of the open windows and of the cursor, as
// low down the screen as they allow, so that the title bar goes first and
// the key-help line stays; when they cannot all be shown, the newest window
// from its top.
TEST_F(ShortDisplayRule, AShortDisplayKeepsTheOpenWindowsTheCursorAndTheKeyLineInView) {
    con_set_display_size(80, 23);
    con_set_cursor_shape(CON_CURSOR_HIDDEN);
    EXPECT_EQ(con_view().first_row, 3) << "nothing open: rows 3 to 25";
    con_window_opened(3, 3, 27, 8); // rows 3 to 10
    EXPECT_EQ(con_view().first_row, 3);
    con_window_opened(3, 11, 27, 15); // rows 11 to 25
    EXPECT_EQ(con_view().first_row, 3) << "rows 3 to 25";
    con_window_closed();
    con_set_cursor_shape(CON_CURSOR_DEFAULT);
    con_set_cursor_position(5, 25);
    EXPECT_EQ(con_view().first_row, 3) << "the cursor on row 25";
    con_set_cursor_position(5, 2);
    EXPECT_EQ(con_view().first_row, 2) << "the cursor on row 2: rows 2 to 24";
    con_set_cursor_position(5, 7);
    con_window_opened(10, 2, 40, 24); // rows 2 to 25: more than 23
    EXPECT_EQ(con_view().first_row, 2) << "the newest window from its top";
    con_window_closed();
    con_set_display_size(80, 24);
    EXPECT_EQ(con_view().first_row, 2) << "80x24: rows 2 to 25";
    con_window_opened(3, 11, 27, 15);
    EXPECT_EQ(con_view().first_row, 2) << "80x24: rows 2 to 25";
    con_window_closed();
    con_window_opened(20, 1, 40, 5); // a window on the title bar's row
    EXPECT_EQ(con_view().first_row, 1) << "80x24: rows 1 to 24, the key line gives way";
    con_window_closed();
    con_window_closed();
    con_set_cursor_position(5, 1);
    EXPECT_EQ(con_view().first_row, 1) << "80x24: the cursor on row 1";
}

// The main screen's rows as they stand under the name window alone: rows 1,
// 2 and 11 to 25 (rows 3 to 10 hold the name window, always in view).
// At 80x24 every screen shows rows 2 to 25: the key-help line stays.
std::array<std::string, CON_ROWS + 1> main_screen;

void keep_main_screen() {
    for (int y : {1, 2}) main_screen[y] = headless::text(1, y, CON_COLUMNS, 1);
    for (int y = 11; y <= CON_ROWS; ++y) main_screen[y] = headless::text(1, y, CON_COLUMNS, 1);
}

void expect_whole(const std::string &where) {
    const ConView view = con_view();
    ASSERT_FALSE(view.notice) << where;
    for (int y = 1; y <= CON_ROWS; ++y) {
        if (y >= view.first_row && y < view.first_row + view.rows) continue;
        EXPECT_FALSE(main_screen[y].empty()) << where << ": row " << y << " is left out";
        EXPECT_EQ(headless::text(1, y, CON_COLUMNS, 1), main_screen[y])
            << where << ": row " << y << " is left out\n"
            << headless::screen();
    }
    std::int16_t x = 0, y = 0;
    con_cursor_position(&x, &y);
    if (!(con_cursor_shape() & CON_CURSOR_HIDDEN)) {
        EXPECT_GE(y, view.first_row) << where << ": the cursor";
        EXPECT_LT(y, view.first_row + view.rows) << where << ": the cursor";
    }
    if (view.rows == 24) {
        EXPECT_EQ(view.first_row, 2) << where << ": rows 2 to 25, the key-help line with them";
    }
}

TEST_F(ShortDisplay, EveryScreenIsWholeAtEightyByTwentyThreeAndTwentyFour) {
    struct Visit {
        const char *where;
        std::initializer_list<int> there; // keys from the main menu
        std::initializer_list<int> back;  // keys back to it
    };
    const Visit visits[] = {
        {"the main menu", {}, {}},
        {"status", {'S'}, {KEY_ESC}},
        {"rank", {'R'}, {KEY_ESC}},
        {"experience", {'E'}, {KEY_ESC}},
        {"medals, a refused key", {'M', 'x'}, {KEY_ESC}},
        {"proving grounds, a range error", {'P', '9', KEY_ENTER}, {KEY_ENTER, KEY_ESC}},
        {"tour of duty, a range error on its last row",
         {'T', KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, '9', '9',
          KEY_ENTER},
         {KEY_ENTER, KEY_ESC}},
        {"historical combat", {'H'}, {KEY_ESC}},
        {"historical combat's last row, a refused key",
         {'H', KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, 'x'},
         {KEY_ESC, KEY_ESC}},
    };
    for (int height : {23, 24}) {
        SCOPED_TRACE("80x" + std::to_string(height));
        reset();
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        write_pilot("DEMO.plt", patterned_record());
        for (const char *name : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF",
                                 "HOTEL", "INDIA", "JULIET", "KILO"})
            write_pilot(std::string(name) + ".plt", patterned_record());
        at([height] {
            con_set_display_size(CON_COLUMNS, height);
            keep_main_screen();
            expect_whole("the name window");
        });
        keys({KEY_TAB});
        at([] { expect_whole("the pilot list of ten"); });
        keys({KEY_ESC});
        open_pilot("NONE");
        at([] { expect_whole("Pilot Not Found"); });
        keys({KEY_ENTER});
        open_pilot("DEMO");
        for (const Visit &v : visits) {
            for (int key : v.there) keys({key});
            at([&v] { expect_whole(v.where); });
            for (int key : v.back) keys({key});
        }
        keys({KEY_ESC});
        at([] { expect_whole("the save question"); });
        keys({'N'});
        at([] { expect_whole("the name window again"); });
        keys({KEY_ESC});
        run_editor();
    }
}

} // namespace
} // namespace vantorel::test
