// The pointer in the dialogs: a click on a menu item chooses it, the wheel
// moves the bar, a click beside the menu's window ends it as Esc does; a
// question takes a click on its Yes or No and nothing else; a box that
// waits for any key is closed by a click, which it spends. Pointer events
// reach only the routines that answer them: elsewhere they are dropped
// without a word.
#include "dialogs/menu.h"
#include "dialogs/msgbox.h"
#include "screen/rect.h"

#include "support/looks.h"

#include <gtest/gtest.h>

namespace vantorel::test {
namespace {

namespace hl = vantorel::headless;

constexpr const char *status_items = " Active / Captured / Killed ";

class PointerDialogs : public LookTest {};

// The menu at (16, 16) in a window of (15, 13) and 27 x 8 cells, as the
// status screen has it.
TEST_F(PointerDialogs, AClickChoosesAnItemTheWheelMovesTheBarAClickBesideCancels) {
    struct Case {
        const char *what;
        std::vector<std::pair<PointerKind, std::pair<int, int>>> events; // then Enter, if still up
        std::int16_t result;
        std::int16_t selection;
        KeyCode key;
    };
    const Case cases[] = {
        {"a click on Killed", {{PointerKind::press, {20, 18}}}, 3, 3, KEY_POINTER},
        {"a double click on Captured", {{PointerKind::double_click, {30, 17}}}, 2, 2, KEY_POINTER},
        {"the wheel down twice, Enter",
         {{PointerKind::wheel_down, {1, 1}}, {PointerKind::wheel_down, {1, 1}}},
         3,
         3,
         KEY_ENTER},
        {"the wheel up wraps, Enter", {{PointerKind::wheel_up, {20, 16}}}, 3, 3, KEY_ENTER},
        {"inside the window, beside the items, Enter",
         {{PointerKind::press, {16, 14}}},
         1,
         1,
         KEY_ENTER},
        {"a release alone, Enter", {{PointerKind::release, {20, 18}}}, 1, 1, KEY_ENTER},
        {"a click beside the window", {{PointerKind::press, {60, 5}}}, 0, 1, KEY_POINTER},
        {"the wheel, then a click beside",
         {{PointerKind::wheel_down, {20, 17}}, {PointerKind::press, {2, 2}}},
         0,
         2,
         KEY_POINTER},
    };
    for (const Case &c : cases) {
        reset();
        const SavedRect window(15, 13, 27, 8);
        for (const auto &[kind, at] : c.events) hl::pointer(kind, at.first, at.second);
        hl::key(KEY_ENTER);
        std::int16_t selection = 1;
        EXPECT_EQ(bar_menu(16, 16, 23, status_items, &selection, 'L'), c.result) << c.what;
        EXPECT_EQ(selection, c.selection) << c.what;
        EXPECT_EQ(last_key, c.key) << c.what;
        EXPECT_TRUE(hl::tones().empty()) << c.what;
    }
}

// The question's box stands centred at (24, 8), 29 columns wide: its
// prompt "<Yes>    <No>" on row 12 from column 32.
TEST_F(PointerDialogs, AQuestionTakesAClickOnItsYesOrNoAndNothingElse) {
    struct Case {
        int x, y;
        int answer; // 1 Yes, 0 No, -1 nothing: the N typed after it answers
    };
    constexpr Case cases[] = {
        {32, 12, 1},  {36, 12, 1},  {41, 12, 0},  {44, 12, 0},  {31, 12, -1}, {37, 12, -1},
        {40, 12, -1}, {45, 12, -1}, {33, 11, -1}, {33, 13, -1}, {5, 5, -1},
    };
    for (const Case &c : cases) {
        reset();
        hl::click(c.x, c.y);
        hl::key('N');
        EXPECT_EQ(msg_box('C', 'Y', "", "Save Changes To Pilot?"), c.answer == 1 ? 1 : 0)
            << c.x << "," << c.y;
        EXPECT_EQ(hl::script_left(), c.answer < 0 ? 0u : 2u) << c.x << "," << c.y;
        EXPECT_EQ(hl::tones().size(), 1u) << "only the box's own beep";
    }
}

TEST_F(PointerDialogs, ABoxWaitingForAnyKeyIsClosedByAClickWhichItSpends) {
    // Any key: the wheel does not close it, a click anywhere does.
    hl::pointer(PointerKind::wheel_down, 40, 10);
    hl::click(3, 24);
    hl::key('Q');
    EXPECT_EQ(msg_box('C', 'A', "", "Pilot Not Found"), 1);
    EXPECT_EQ(hl::script_left(), 2u) << "the click's release and Q are left";
    // Mode T leaves a key queued for its caller; a click it spends.
    reset();
    hl::click(70, 20);
    hl::key('Q');
    {
        const PointerTaken caller; // a field, which answers the pointer itself
        EXPECT_EQ(msg_box('U', 'T', " Entry Error ", "Invalid Key Pressed"), 1);
        EXPECT_EQ(kbd_wait(), 'Q') << "the click closed the box and went";
    }
    reset();
    hl::key('Q');
    {
        const PointerTaken caller;
        EXPECT_EQ(msg_box('U', 'T', " Entry Error ", "Invalid Key Pressed"), 1);
        EXPECT_EQ(kbd_wait(), 'Q') << "a key stays for the caller";
    }
}

// Where no routine takes the pointer, its events are dropped unseen.
TEST_F(PointerDialogs, PointerEventsAreDroppedWhereNothingTakesThem) {
    hl::click(10, 10);
    hl::pointer(PointerKind::wheel_up, 10, 10);
    hl::key('A');
    EXPECT_EQ(kbd_wait(), 'A');
    EXPECT_TRUE(hl::tones().empty());
}

} // namespace
} // namespace vantorel::test
