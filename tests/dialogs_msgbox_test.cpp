// The message box: its window, its measures and placements, its four ways
// of waiting, and the screen it gives back.
#include "dialogs/msgbox.h"

#include "screen/screen.h"
#include "support/looks.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

// While set, the nothrow array new of this program (the one the save
// buffers of windows use) finds no memory.
bool heap_refuses = false;

} // namespace

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    if (heap_refuses) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using namespace vantorel;
using namespace vantorel::test;
namespace hl = vantorel::headless;

class MessageBoxTest : public LookTest {};

// The single-line frame on the screen: its top-left corner and its size.
struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

std::uint8_t char_at(int x, int y) {
    return con_video(CON_SEGMENT_COLOUR)[(y - 1) * 80 + x - 1].ch;
}

Frame find_frame() {
    Frame f;
    for (int y = 1; y <= 25 && f.x == 0; ++y)
        for (int x = 1; x <= 80 && f.x == 0; ++x)
            if (char_at(x, y) == 0xDA) f = Frame{x, y, 0, 0};
    if (f.x == 0) return f;
    int right = f.x;
    while (right < 80 && char_at(right, f.y) != 0xBF) ++right;
    int bottom = f.y;
    while (bottom < 25 && char_at(f.x, bottom) != 0xC0) ++bottom;
    return Frame{f.x, f.y, right - f.x + 1, bottom - f.y + 1};
}

TEST_F(MessageBoxTest, SaveQuestionWindowAndTheRectangleItGivesBack) {
    scr_fill(1, 1, 80, 25, 0x1E, '.');
    watch(23, 7, 33, 9);
    kbd_set_idle(count_idle_run); // run at each empty check of the wait
    hl::idle(2);
    // While the box is up: two cells just outside its 31 x 7 rectangle and
    // two corners inside it are drawn over. Only the inside ones come back.
    look([] {
        scr_puts(55, 8, 0x1E, "o");
        scr_puts(24, 15, 0x1E, "o");
        scr_puts(24, 8, 0x1E, "i");
        scr_puts(54, 14, 0x1E, "i");
    });
    hl::key('y');

    EXPECT_EQ(msg_box('C', 'Y', "", "Save Changes To Pilot?"), 1);
    EXPECT_EQ(idle_runs, 2);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, R"(.................................
.┌───────────────────────────┐...
.│                           │...
.│  Save Changes To Pilot?   │...
.│                           │...
.│       <Yes>    <No>       │...
.└───────────────────────────┘...
.................................
.................................)");
    EXPECT_EQ(
        seen[0].attrs,
        R"(1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E
1E 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 1E 1E 1E
1E 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 08 08 1E
1E 47 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 47 08 08 1E
1E 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 08 08 1E
1E 47 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 47 08 08 1E
1E 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 47 08 08 1E
1E 1E 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 08 1E
1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E 1E)");

    EXPECT_EQ(hl::text(23, 7, 33, 9), R"(.................................
................................o
.................................
.................................
.................................
.................................
.................................
.................................
.o...............................)");
    EXPECT_EQ(hl::attrs(1, 1, 80, 25).find_first_not_of("1E \n"), std::string::npos);
    ASSERT_EQ(hl::tones().size(), 1u);
    EXPECT_EQ(hl::tones()[0].hz, 300);
    EXPECT_EQ(hl::tones()[0].ms, 150);
    // A centred box hides the cursor while it is up and gives its shape back.
    ASSERT_EQ(hl::cursor_events().size(), 2u);
    EXPECT_EQ(hl::cursor_events()[0].shape, CON_CURSOR_HIDDEN);
    EXPECT_EQ(hl::cursor_events()[1].shape, CON_CURSOR_DEFAULT);
}

TEST_F(MessageBoxTest, MeasuresAndCentredPlacement) {
    const std::string line30(30, 'w'), line72(72, 'w'), line80(80, 'w');
    std::string lines20;
    for (int i = 0; i < 20; ++i) lines20 += i ? "\rline" : "line";
    struct Case {
        const char *name;
        std::string text;
        Frame want;
    };
    const Case cases[] = {
        {"empty text: one empty line", "", {24, 8, 29, 6}},
        {"short line", "Pilot Not Found", {24, 8, 29, 6}},
        {"a closing carriage return adds an empty line", "a\r", {24, 8, 29, 7}},
        {"three lines", "a\rb\rc", {24, 7, 29, 8}},
        {"30 characters", line30, {22, 8, 34, 6}},
        {"72 characters, the widest that stays centred", line72, {1, 8, 76, 6}},
        {"80 characters are cut to 74", line80, {1, 8, 78, 6}},
        {"20 lines: 19 are shown", lines20, {24, 1, 29, 24}},
    };
    for (const Case &c : cases) {
        reset();
        Frame got;
        look([&got] { got = find_frame(); });
        hl::key(' ');
        msg_box('C', 'A', "", c.text.c_str());
        EXPECT_EQ(got.x, c.want.x) << c.name;
        EXPECT_EQ(got.y, c.want.y) << c.name;
        EXPECT_EQ(got.w, c.want.w) << c.name;
        EXPECT_EQ(got.h, c.want.h) << c.name;
    }
}

TEST_F(MessageBoxTest, LongLineStaysInsideTheBoxAndTheScreen) {
    watch(1, 10, 80, 1);
    look();
    hl::key(' ');
    msg_box('C', 'A', "", std::string(80, 'w').c_str());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "│ " + std::string(74, 'w') + " │  ");
    EXPECT_EQ(hl::screen().find('w'), std::string::npos);
}

TEST_F(MessageBoxTest, PlacementBesideTheCursor) {
    const std::string line30(30, 'w'), line60(60, 'w');
    struct Case {
        std::int16_t cx, cy;
        std::string text;
        int want_x, want_y;
    };
    const Case cases[] = {
        {10, 5, "Hello", 10, 6},   // below the cursor, from its column
        {60, 5, "Hello", 32, 6},   // 60 + 30 > 80: right frame on column 60
        {10, 22, "Hello", 10, 15}, // 23 + 6 > 25: shadow row on row 21
        {60, 22, "Hello", 32, 15}, // both
        {50, 5, line30, 17, 6},    // a wider box moves further left
        {40, 20, "a\rb", 40, 12},  // two lines: 20 - 2 - 6
        {30, 5, line60, 1, 6},     // moved left past column 1: stays at 1
        {5, 8, "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13\r14\r15", 5, 1}, // past row 1
        {79, 10, "Hello", 50, 11}, // the shadow would reach column 81: against the edge
        {80, 10, "Hello", 50, 11},
    };
    for (const Case &c : cases) {
        reset();
        con_set_cursor_position(c.cx, c.cy);
        Frame got;
        look([&got] { got = find_frame(); });
        hl::key(' ');
        msg_box('U', 'A', "", c.text.c_str());
        const std::string where = "cursor " + std::to_string(c.cx) + "," + std::to_string(c.cy);
        EXPECT_EQ(got.x, c.want_x) << where;
        EXPECT_EQ(got.y, c.want_y) << where;
        EXPECT_LE(got.x + got.w + 1, 80) << where << ": the shadow stays on the screen";
        // A 'U' box leaves the cursor alone: the one event is the test's own.
        EXPECT_EQ(hl::cursor_events().size(), 1u) << where;
    }
}

TEST_F(MessageBoxTest, AnyKeyPromptTakesTheKeyOutOfTheQueue) {
    watch(25, 10, 27, 3);
    kbd_set_idle(count_idle_run); // run at each empty check of the wait
    hl::idle(2);
    look();
    hl::key(KEY_UP);
    EXPECT_EQ(msg_box('C', 'A', "", "Pilot Not Found"), 1);
    EXPECT_EQ(idle_runs, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, R"(      Pilot Not Found      
                           
 Press any key to continue )");
    EXPECT_EQ(last_key, KEY_UP);
    EXPECT_EQ(con_keys_waiting(), 0);
}

TEST_F(MessageBoxTest, WaitForKeyLeavesItQueuedAndShowsNoPrompt) {
    watch(24, 8, 29, 6);
    look_and_key('Q');
    EXPECT_EQ(msg_box('C', 'T', " Entry Error ", "Invalid Key Pressed"), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, R"(┌─────── Entry Error ───────┐
│                           │
│    Invalid Key Pressed    │
│                           │
│                           │
└───────────────────────────┘)");
    EXPECT_EQ(last_key, 'Q');
    EXPECT_EQ(con_keys_waiting(), 1);
    EXPECT_EQ(kbd_wait(), 'Q');
    EXPECT_EQ(hl::tones().size(), 1u);
}

TEST_F(MessageBoxTest, WaitForKeyDoesNotRunTheIdleRoutine) {
    kbd_set_idle(count_idle_run);
    hl::idle(3);
    hl::key('Q');
    msg_box('U', 'T', " Entry Error ", "x");
    EXPECT_EQ(idle_runs, 0);
    EXPECT_EQ(hl::empty_checks(), 4);
    EXPECT_EQ(kbd_wait(), 'Q');
}

TEST_F(MessageBoxTest, YesNoQuestionTakesOnlyYOrN) {
    struct Case {
        int key;
        std::int16_t want;
    };
    constexpr Case answers[] = {{'Y', 1}, {'y', 1}, {'N', 0}, {'n', 0}};
    for (const Case &c : answers) {
        reset();
        hl::key(c.key);
        EXPECT_EQ(msg_box('C', 'Y', "", "Save Changes To Pilot?"), c.want) << char(c.key);
    }

    reset();
    for (int refused : {int(KEY_ESC), int(KEY_ENTER), int('x'), int(KEY_UP), int('1')})
        hl::key(refused);
    hl::key('n');
    EXPECT_EQ(msg_box('C', 'Y', "", "Save Changes To Pilot?"), 0);
    EXPECT_EQ(hl::tones().size(), 6u); // the opening beep and one per refused key
    EXPECT_EQ(hl::script_left(), 0u);
}

TEST_F(MessageBoxTest, OtherModeLettersDoNotWait) {
    scr_fill(1, 1, 80, 25, 0x1E, '.');
    const std::string before = hl::screen();
    for (char mode : {'X', 'a', 't', 'y', '\0'}) {
        EXPECT_EQ(msg_box('C', mode, "Title", "Text"), 1) << "mode " << int(mode);
        EXPECT_EQ(hl::screen(), before) << "mode " << int(mode);
    }
    EXPECT_EQ(hl::tones().size(), 5u);
}

TEST_F(MessageBoxTest, LowerCasePlaceLetterCentresAndHidesTheCursor) {
    con_set_cursor_position(60, 22);
    Frame got;
    look([&got] { got = find_frame(); });
    hl::key(' ');
    msg_box('u', 'A', "", "Save Changes To Pilot?");
    EXPECT_EQ(got.x, 24);
    EXPECT_EQ(got.y, 8);
    ASSERT_EQ(hl::cursor_events().size(), 3u); // the position set above, hide, restore
    EXPECT_EQ(hl::cursor_events()[1].shape, CON_CURSOR_HIDDEN);
    EXPECT_EQ(hl::cursor_events()[2].shape, CON_CURSOR_DEFAULT);
}

TEST_F(MessageBoxTest, WithoutASaveBufferTheBoxOnlyBeeps) {
    scr_fill(1, 1, 80, 25, 0x1E, '.');
    const std::string before = hl::screen();
    heap_refuses = true;
    // No key is scripted: a box that waited would end the test with
    // ScriptExhausted.
    const std::int16_t question = msg_box('C', 'Y', "", "Save Changes To Pilot?");
    const std::int16_t message = msg_box('C', 'A', "", "Pilot Not Found");
    heap_refuses = false;
    EXPECT_EQ(question, 0) << "an unseen question must not be taken for a yes";
    EXPECT_EQ(message, 1);
    EXPECT_EQ(hl::screen(), before);
    EXPECT_EQ(hl::tones().size(), 2u);
    EXPECT_EQ(con_cursor_shape(), CON_CURSOR_DEFAULT);
}

} // namespace
