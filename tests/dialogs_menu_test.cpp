// The light-bar menu: its rows and hot keys, the bar's moves, the keys it
// ignores, and the selection passed in and out.
#include "dialogs/menu.h"

#include "support/looks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vantorel;
using namespace vantorel::test;
namespace hl = vantorel::headless;

constexpr const char *main_items =
    " Status Change / Rank Change / Experience Level / Medals Awarded / "
    "Proving Grounds / Historical Combat / Tour Of Duty ";
constexpr const char *status_items = " Active / Captured / Killed ";
constexpr const char *rank_items =
    " Flt. Cadet / Flt. Officer / Lieutenant / Captain / Commander / General ";
constexpr const char *experience_items = " Rookie / Officer / Veteran / Ace / Top Ace ";

class MenuTest : public LookTest {};

TEST_F(MenuTest, RowsHotKeysAndBarOfTheRankMenu) {
    scr_fill(1, 1, 80, 25, 0x07, '.');
    std::int16_t selection = 2;
    watch(15, 15, 25, 8);
    kbd_set_idle(count_idle_run); // run at each empty check of the wait
    hl::idle(2);
    look();
    hl::key(KEY_ESC);
    EXPECT_EQ(bar_menu(16, 16, 23, rank_items, &selection, 'L'), 0);
    EXPECT_EQ(idle_runs, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, R"(.........................
. Flt. Cadet            .
. Flt. Officer          .
. Lieutenant            .
. Captain               .
. Commander             .
. General               .
.........................)");
    // Item rows in 17, hot keys F, l, i, C, o, G in 1E; the bar on item 2 in
    // 70 with its hot key in 7E. Nothing around the rows changes.
    EXPECT_EQ(seen[0].attrs,
              R"(07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07
07 17 1E 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 07
07 70 70 7E 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 07
07 17 17 1E 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 07
07 17 1E 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 07
07 17 17 1E 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 07
07 17 1E 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 17 07
07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07)");
    EXPECT_EQ(selection, 2);
    // The bar stays painted after the menu has ended.
    EXPECT_EQ(hl::attrs(16, 17, 4, 1), "70 70 7E 70");
}

TEST_F(MenuTest, MainMenuIsCentred) {
    std::int16_t selection = 1;
    hl::key(KEY_ESC);
    bar_menu(10, 11, 23, main_items, &selection, 'C');
    EXPECT_EQ(hl::text(10, 11, 23, 7), R"(     Status Change     
      Rank Change      
   Experience Level    
    Medals Awarded     
    Proving Grounds    
   Historical Combat   
     Tour Of Duty      )");
    // " Status Change " has 4 blanks before it: its S is at offset 5.
    EXPECT_EQ(hl::attrs(10, 11, 7, 1), "70 70 70 70 70 7E 70");
    EXPECT_EQ(hl::attrs(10, 12, 7, 1), "17 17 17 17 17 17 1E");
}

TEST_F(MenuTest, HotKeysOfTheFourMenus) {
    struct Case {
        const char *items;
        char alignment;
        const char *keys; // the hot key of item 1, 2, ... in that order
    };
    constexpr Case menus[] = {
        {main_items, 'C', "SREMPHT"},
        {status_items, 'L', "ACK"},
        {rank_items, 'L', "FLICOG"},
        {experience_items, 'L', "ROVAT"},
    };
    for (const Case &m : menus) {
        for (int i = 0; m.keys[i]; ++i) {
            for (char typed : {m.keys[i], char(m.keys[i] - 'A' + 'a')}) {
                reset();
                std::int16_t selection = 1;
                hl::key(typed);
                EXPECT_EQ(bar_menu(10, 5, 23, m.items, &selection, m.alignment), i + 1)
                    << m.items << " key " << typed;
                EXPECT_EQ(selection, i + 1) << m.items << " key " << typed;
                EXPECT_EQ(last_key, typed);
                // The chosen row holds the bar.
                EXPECT_EQ(hl::attrs(10, 5 + i, 1, 1), "70") << m.items << " key " << typed;
                if (i > 0) {
                    EXPECT_EQ(hl::attrs(10, 5, 1, 1), "17") << m.items << " key " << typed;
                }
            }
        }
    }
}

TEST_F(MenuTest, BarMovesAndWraps) {
    struct Case {
        std::int16_t start;
        std::vector<int> keys; // ended by Enter
        std::int16_t want;
    };
    const Case cases[] = {
        {1, {KEY_DOWN}, 2},
        {1, {KEY_UP}, 5},   // Up on item 1: the last item
        {5, {KEY_DOWN}, 1}, // Down on the last: item 1
        {3, {KEY_UP, KEY_UP, KEY_UP}, 5},
        {2, {KEY_DOWN, KEY_DOWN, KEY_UP}, 3},
        {4, {}, 4}, // Enter alone: the barred item
        {1, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 2},
    };
    for (const Case &c : cases) {
        reset();
        std::int16_t selection = c.start;
        for (int k : c.keys) hl::key(k);
        hl::key(KEY_ENTER);
        EXPECT_EQ(bar_menu(16, 16, 23, experience_items, &selection, 'L'), c.want)
            << "start " << c.start;
        EXPECT_EQ(selection, c.want) << "start " << c.start;
        // Exactly one row holds the bar.
        for (int item = 1; item <= 5; ++item)
            EXPECT_EQ(hl::attrs(16, 15 + item, 1, 1), item == c.want ? "70" : "17")
                << "start " << c.start << " row of item " << item;
    }
}

TEST_F(MenuTest, OneItemMenuKeepsItsBar) {
    std::int16_t selection = 1;
    for (int k : {KEY_UP, KEY_DOWN, KEY_DOWN, KEY_UP}) hl::key(k);
    hl::key(KEY_ENTER);
    EXPECT_EQ(bar_menu(5, 5, 10, " Only ", &selection, 'L'), 1);
    EXPECT_EQ(hl::attrs(5, 5, 3, 1), "70 7E 70");
}

TEST_F(MenuTest, EscCancelsAndLeavesTheSelectionOnTheBar) {
    std::int16_t selection = 1;
    hl::key(KEY_DOWN);
    hl::key(KEY_DOWN);
    hl::key(KEY_ESC);
    EXPECT_EQ(bar_menu(16, 16, 23, status_items, &selection, 'L'), 0);
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(last_key, KEY_ESC);
    EXPECT_EQ(hl::attrs(16, 18, 1, 1), "70");
}

TEST_F(MenuTest, KeysThatMeanNothingAreIgnored) {
    std::int16_t selection = 2;
    for (int k : {int(KEY_LEFT), int(KEY_RIGHT), int(KEY_HOME), int(KEY_END), -59 /* F1 */,
                  int(KEY_DEL), int(' '), int('1'), int('z'), int('Z'), int(KEY_BACKSPACE), 9, 200})
        hl::key(k);
    watch(16, 16, 23, 3);
    look();
    hl::key(KEY_ENTER);
    EXPECT_EQ(bar_menu(16, 16, 23, status_items, &selection, 'L'), 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].attrs.substr(0, 6), "17 1E ");
    EXPECT_EQ(seen[0].attrs.substr(69, 6), "70 7E "); // row 2 still holds the bar
    EXPECT_TRUE(hl::tones().empty());
}

TEST_F(MenuTest, HotKeyTakesTheFirstFreeCharacter) {
    struct Case {
        const char *items;
        const char *typed;
        std::int16_t want;
        int hot_col; // offset of the chosen item's hot key in its cell
    };
    constexpr Case cases[] = {
        {"F/L/T/Flt.", ".", 4, 3},                                  // F, l, t all taken: the point
        {"Apple/Apricot", "p", 2, 1},                               // A taken: its p
        {"Apple/Apricot", "P", 2, 1}, {"Apple/apricot", "a", 1, 0}, // a is A, taken by item 1
        {" Ace / ace", "C", 2, 2},    {"\xB1x/\xB1y", "y", 2, 1},   // code 177 is never a hot key
    };
    for (const Case &c : cases) {
        reset();
        std::int16_t selection = 1;
        hl::type(c.typed);
        EXPECT_EQ(bar_menu(1, 1, 10, c.items, &selection, 'L'), c.want)
            << c.items << " " << c.typed;
        EXPECT_EQ(hl::attrs(1 + c.hot_col, c.want, 1, 1), "7E") << c.items << " " << c.typed;
    }
}

TEST_F(MenuTest, ItemWithoutHotKeyCanOnlyBeReachedWithTheBar) {
    std::int16_t selection = 1;
    // The second item's only letter is taken; the third keeps its place, so
    // its hot key still chooses item 3.
    hl::key(' ');
    hl::key('B');
    EXPECT_EQ(bar_menu(1, 1, 5, "A/ a /B", &selection, 'L'), 3);
    EXPECT_EQ(hl::attrs(1, 2, 5, 1), "17 17 17 17 17");

    reset();
    selection = 1;
    hl::key(KEY_DOWN);
    hl::key(KEY_ENTER);
    EXPECT_EQ(bar_menu(1, 1, 5, "A/ a /B", &selection, 'L'), 2);
    EXPECT_EQ(hl::attrs(1, 2, 5, 1), "70 70 70 70 70");
}

TEST_F(MenuTest, SelectionOutsideTheItemsStartsOnItemOne) {
    struct Case {
        std::int16_t start;
        std::vector<int> keys;
        std::int16_t want_result, want_selection;
    };
    const Case cases[] = {
        {0, {KEY_ESC}, 0, 0}, // not chosen: the caller's value stays
        {9, {KEY_ESC}, 0, 9},   {-3, {KEY_DOWN, KEY_ESC}, 0, -3},
        {0, {KEY_ENTER}, 1, 1}, {9, {KEY_DOWN, KEY_ENTER}, 2, 2},
        {4, {'k'}, 3, 3},
    };
    for (const Case &c : cases) {
        reset();
        scr_fill(1, 1, 80, 25, 0x07, '.');
        std::int16_t selection = c.start;
        watch(16, 15, 23, 5);
        seen.clear();
        look();
        for (int k : c.keys) hl::key(k);
        EXPECT_EQ(bar_menu(16, 16, 23, status_items, &selection, 'L'), c.want_result)
            << "start " << c.start;
        EXPECT_EQ(selection, c.want_selection) << "start " << c.start;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].attrs.substr(69, 2), "70") << "start " << c.start << ": bar on item 1";
        // Nothing drawn outside the menu's three rows.
        EXPECT_EQ(hl::text(1, 1, 80, 15).find_first_not_of(".\n"), std::string::npos);
        EXPECT_EQ(hl::text(1, 19, 80, 7).find_first_not_of(".\n"), std::string::npos);
        EXPECT_EQ(hl::attrs(1, 19, 80, 7).find_first_not_of("07 \n"), std::string::npos);
    }
}

TEST_F(MenuTest, ItemsAsWideAsTheMenuStayOnTheirRows) {
    const std::string wide(80, 'x');
    const std::string items = "a" + std::string(79, 'b') + "/" + wide + "/" + wide + "tail";
    std::int16_t selection = 1;
    hl::key(KEY_ENTER);
    EXPECT_EQ(bar_menu(1, 3, 80, items.c_str(), &selection, 'L'), 1);
    EXPECT_EQ(hl::text(1, 3, 80, 3), "a" + std::string(79, 'b') + "\n" + wide + "\n" + wide);
    EXPECT_EQ(hl::text(1, 6, 80, 1), std::string(80, ' '));
    // 'x' is item 2's hot key; item 3 has none.
    EXPECT_EQ(hl::attrs(1, 4, 1, 1), "1E");
    EXPECT_EQ(hl::attrs(1, 5, 2, 1), "17 17");
}

TEST_F(MenuTest, ThirtyItemsAtMost) {
    // Items '0', '1', ... each its own hot key; item 30 is 'M', item 31 'N'.
    std::string items;
    for (int i = 0; i < 32; ++i) items += std::string(i ? "/" : "") + char('0' + i);
    std::int16_t selection = 1;
    hl::key('N'); // no item 31: ignored
    hl::key(KEY_UP);
    hl::key(KEY_ENTER);
    EXPECT_EQ(bar_menu(1, 1, 3, items.c_str(), &selection, 'L'), 30); // Up wrapped to item 30
    EXPECT_EQ(hl::script_left(), 0u);
}

TEST_F(MenuTest, CursorComesBackAsItWas) {
    con_set_cursor_shape(0x0D0E);
    std::int16_t selection = 1;
    hl::key(KEY_ENTER);
    bar_menu(1, 1, 10, status_items, &selection, 'L');
    EXPECT_EQ(con_cursor_shape(), 0x0D0E);
    ASSERT_GE(hl::cursor_events().size(), 2u);
    EXPECT_EQ(hl::cursor_events()[hl::cursor_events().size() - 2].shape, CON_CURSOR_HIDDEN);
}

TEST_F(MenuTest, AlignmentLetters) {
    struct Case {
        char alignment;
        const char *want;
    };
    constexpr Case cases[] = {
        {'C', "   Ace    "}, {'L', " Ace      "}, {'R', "      Ace "}, {'x', " Ace      "}};
    for (const Case &c : cases) {
        reset();
        std::int16_t selection = 1;
        hl::key(KEY_ESC);
        bar_menu(1, 1, 10, " Ace ", &selection, c.alignment);
        EXPECT_EQ(hl::text(1, 1, 10, 1), c.want) << c.alignment;
    }
}

} // namespace
