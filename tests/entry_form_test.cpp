// Forms: the paint pass, the step from field to field by the key that
// ended the edit, and whole forms run the way the editing screens run them.
#include "entry/form.h"

#include "support/entry_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vantorel;
using namespace vantorel::test;
namespace hl = vantorel::headless;

class FormTest : public EntryTest {};

TEST_F(FormTest, NextFieldByKey) {
    struct Case {
        std::uint16_t active;
        std::int16_t count, flag;
        KeyCode key;
        std::int16_t want;
        std::uint16_t want_active;
    };
    constexpr Case cases[] = {
        // After the paint pass: field 1, and the key left from before is gone.
        {0, 3, 0, KEY_ENTER, 1, 1},
        {0, 3, 0, KEY_ESC, 1, 1},
        {0, 3, 1, KEY_PGUP, 1, 1},
        {0, 1, 0, KEY_ENTER, 1, 1},
        {1, 3, 0, KEY_ENTER, 1, 2},
        {3, 3, 0, KEY_ENTER, 0, 3}, // Enter on the last field ends the form
        {1, 1, 0, KEY_ENTER, 0, 1},
        {2, 3, 0, KEY_DOWN, 1, 3},
        {3, 3, 0, KEY_DOWN, 1, 3}, // Down never ends it
        {2, 3, 0, KEY_UP, 1, 1},
        {1, 3, 0, KEY_UP, 1, 1},
        {2, 3, 0, KEY_CTRL_HOME, 1, 1},
        {2, 3, 0, KEY_CTRL_END, 1, 3},
        {2, 3, 0, KEY_ESC, 0, 2},
        {2, 3, 0, KEY_PGUP, 1, 2},
        {2, 3, 0, -59, 1, 2},
        {2, 3, 1, KEY_PGUP, 0, 2}, // with the flag, other negative keys end it
        {2, 3, 1, -59, 0, 2},
        {2, 3, 1, KEY_CTRL_HOME, 1, 1},
        {2, 3, 1, KEY_UP, 1, 1},
        {2, 3, 1, KEY_ESC, 0, 2},
        {2, 3, 0, 'a', 1, 2},
        {2, 3, 1, 'a', 1, 2},
        {2, 3, 1, 0, 1, 2},
    };
    for (const Case &c : cases) {
        form_active = c.active;
        last_key = c.key;
        const std::string where = "active " + std::to_string(c.active) + " of " +
                                  std::to_string(c.count) + " flag " + std::to_string(c.flag) +
                                  " key " + std::to_string(c.key);
        EXPECT_EQ(form_next(c.count, c.flag), c.want) << where;
        EXPECT_EQ(form_active, c.want_active) << where;
        if (c.active == 0) {
            EXPECT_EQ(last_key, 0) << where;
        }
    }
}

// Three levels and a score, as an editing screen lays them out.
struct Working {
    std::int16_t a = 3, b = 4, c = 5;
    std::int32_t score = 1200;
};

void fields(Working &w) {
    form_field(1, 5, 5, "One: ", "I1", "=0,8", &w.a);
    form_field(2, 5, 6, "Two: ", "I1", "=0,8", &w.b);
    form_field(3, 5, 7, "Three: ", "I1", "=0,8", &w.c);
    form_field(4, 5, 8, "Score: ", "L7", "=0,9999999", &w.score);
}

// Runs the form loop; gives the number of passes.
int run_form(Working &w) {
    form_active = 0;
    int passes = 0;
    do {
        fields(w);
        ++passes;
    } while (form_next(4, 0));
    return passes;
}

TEST_F(FormTest, PaintPassShowsEveryFieldAndReadsNoKey) {
    scr_fill(1, 1, 80, 25, 0x07, '.');
    Working w;
    last_key = KEY_ENTER;
    fields(w); // form_active is 0: no key is scripted, none may be read
    EXPECT_EQ(hl::text(4, 4, 16, 6), R"(................
.One: 3.........
.Two: 4.........
.Three: 5.......
.Score:    1200.
................)");
    EXPECT_EQ(hl::attrs(5, 5, 7, 1), "17 17 17 17 17 1E 07");
    EXPECT_EQ(hl::attrs(5, 8, 15, 1), "17 17 17 17 17 17 17 1E 1E 1E 1E 1E 1E 1E 07");
    EXPECT_EQ(last_key, KEY_ENTER);
}

TEST_F(FormTest, OnlyTheActiveFieldIsDrawnAndEdited) {
    scr_fill(1, 1, 80, 25, 0x07, '.');
    Working w;
    form_active = 3;
    hl::key('7');
    hl::key(KEY_ENTER);
    fields(w);
    EXPECT_EQ(w.c, 7);
    EXPECT_EQ(hl::text(5, 5, 10, 4), R"(..........
..........
Three: 7..
..........)");
}

TEST_F(FormTest, Scenarios) {
    struct Case {
        const char *name;
        KeyCode before; // last_key when the screen starts its loop
        std::vector<int> keys;
        Working want;
        KeyCode want_key;
        int want_passes;
    };
    const Case cases[] = {
        {"Enter through every field",
         0,
         {'1', KEY_ENTER, '2', KEY_ENTER, '6', KEY_ENTER, '9', KEY_ENTER},
         {1, 2, 6, 9},
         KEY_ENTER,
         5},
        {"Esc on field 2 ends the form",
         0,
         {'1', KEY_ENTER, '2', KEY_ESC},
         {1, 4, 5, 1200},
         KEY_ESC,
         3},
        {"Down on the last field keeps it",
         0,
         {KEY_CTRL_END, KEY_DOWN, '7', KEY_DOWN, KEY_ENTER},
         {3, 4, 5, 7},
         KEY_ENTER,
         5},
        {"Up on field 1 keeps it", 0, {KEY_UP, '6', KEY_UP, KEY_ESC}, {6, 4, 5, 1200}, KEY_ESC, 4},
        {"Up and Down move by one",
         0,
         {KEY_DOWN, KEY_DOWN, '1', KEY_UP, '2', KEY_UP, KEY_ESC},
         {3, 2, 1, 1200},
         KEY_ESC,
         6},
        {"Ctrl+End then Enter: fields between never edited",
         0,
         {KEY_CTRL_END, KEY_ENTER},
         {3, 4, 5, 1200},
         KEY_ENTER,
         3},
        {"Ctrl+Home from a changed field stores nothing",
         0,
         {KEY_ENTER, KEY_ENTER, '8', KEY_CTRL_HOME, KEY_ESC},
         {3, 4, 5, 1200},
         KEY_ESC,
         5},
        {"PgUp edits the field afresh from its stored value",
         0,
         {'8', KEY_PGUP, KEY_ENTER, KEY_ESC},
         {3, 4, 5, 1200},
         KEY_ESC,
         4},
        {"A leftover Enter does not move the form",
         KEY_ENTER,
         {KEY_ESC},
         {3, 4, 5, 1200},
         KEY_ESC,
         2},
        {"A leftover Esc does not end it",
         KEY_ESC,
         {'2', KEY_ENTER, KEY_ESC},
         {2, 4, 5, 1200},
         KEY_ESC,
         3},
    };
    for (const Case &c : cases) {
        reset();
        Working w;
        last_key = c.before;
        for (int k : c.keys) hl::key(k);
        const int passes = run_form(w);
        EXPECT_EQ(w.a, c.want.a) << c.name;
        EXPECT_EQ(w.b, c.want.b) << c.name;
        EXPECT_EQ(w.c, c.want.c) << c.name;
        EXPECT_EQ(w.score, c.want.score) << c.name;
        EXPECT_EQ(last_key, c.want_key) << c.name;
        EXPECT_EQ(passes, c.want_passes) << c.name;
        EXPECT_EQ(hl::script_left(), 0u) << c.name;
    }
}

TEST_F(FormTest, CtrlHomeLeavesTheTypedTextShown) {
    Working w;
    for (int k : {int(KEY_ENTER), int('8'), int(KEY_CTRL_HOME), int(KEY_ESC)}) hl::key(k);
    run_form(w);
    EXPECT_EQ(w.b, 4);
    EXPECT_EQ(hl::text(5, 6, 6, 1), "Two: 8");
    EXPECT_EQ(hl::attrs(10, 6, 1, 1), "1E");
}

TEST_F(FormTest, OneFieldForm) {
    std::int16_t level = 2;
    for (int k : {int(KEY_UP), int('3'), int(KEY_DOWN), int('4'), int(KEY_ENTER)}) hl::key(k);
    form_active = 0;
    int passes = 0;
    do {
        form_field(1, 5, 5, "Level: ", "I1", "=0,8", &level);
        ++passes;
    } while (form_next(1, 0));
    EXPECT_EQ(level, 4);
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(last_key, KEY_ENTER);
}

TEST_F(FormTest, ARefusedLevelIsNeverConfirmed) {
    // 9 is out of 0 to 8: refused. Ctrl+End closes the box and leaves the
    // field; Enter on the last field then accepts the form.
    for (int k : {int('9'), int(KEY_ENTER), int(KEY_CTRL_END), int(KEY_ENTER)}) look_and_key(k);
    Working w;
    run_form(w);
    EXPECT_EQ(last_key, KEY_ENTER);
    EXPECT_EQ(w.a, 3);
    EXPECT_EQ(messages_seen(), std::vector<std::string>{"Number Must Be Between\r0 and 8"});
    EXPECT_EQ(hl::text(5, 5, 6, 1), "One: 9"); // the refused text stays on screen
}

TEST_F(FormTest, ARefusedValueThenAnAcceptedOneIsKept) {
    for (int k :
         {int('9'), int(KEY_ENTER), int('6'), int(KEY_ENTER), int(KEY_CTRL_END), int(KEY_ENTER)})
        hl::key(k);
    Working w;
    run_form(w);
    EXPECT_EQ(w.a, 6);
}

} // namespace
