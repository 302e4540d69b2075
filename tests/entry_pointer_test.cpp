// The pointer in fields and forms: a click in the field being edited moves
// the cursor there; a click on another field of the form leaves this one
// as Down does (its entry checked and stored, a refused one keeping the
// user there and the click forgotten) and makes the other the active one;
// a click anywhere else does nothing.
#include "entry/field.h"
#include "entry/form.h"

#include "support/entry_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

namespace hl = vantorel::headless;

class PointerFields : public EntryTest {};

TEST_F(PointerFields, AClickInTheFieldMovesTheCursorAndElsewhereDoesNothing) {
    struct Case {
        int x, y;
        const char *want; // after the click, X and Enter
    };
    constexpr Case cases[] = {
        {13, 5, "ABCXEFGH"}, // the fourth character
        {10, 5, "XBCDEFGH"}, // the first, no longer in replace state
        {17, 5, "ABCDEFGX"}, // the last
        {18, 5, "X       "}, // beside the field: nothing, still replace state
        {12, 6, "X       "}, {1, 1, "X       "},
    };
    for (const Case &c : cases) {
        reset();
        seen.clear();
        char value[9] = "ABCDEFGH";
        hl::click(c.x, c.y);
        hl::key('X');
        hl::key(KEY_ENTER);
        fld_edit(10, 5, "S8", "", value);
        EXPECT_STREQ(value, c.want) << c.x << "," << c.y;
        EXPECT_EQ(last_key, KEY_ENTER) << c.x << "," << c.y;
        EXPECT_TRUE(hl::tones().empty()) << c.x << "," << c.y;
    }
}

// A form of two fields on row 16, as Proving Grounds has them: a level of
// 0 to 8 at column 24 after its label, a score at column 44 after its own.
struct TwoFields {
    std::int16_t level = 3;
    std::int32_t score = 100;
    std::vector<int> active; // form_active after each step
};

void run_form(TwoFields &f) {
    form_active = 0;
    do {
        form_field(1, 17, 16, "Level: ", "I1", "=0,8", &f.level);
        form_field(2, 37, 16, "Score: ", "L7", "=0,9999999", &f.score);
        f.active.push_back(form_active);
    } while (form_next(2, 0));
}

TEST_F(PointerFields, AClickOnAnotherFieldLeavesThisOneAsDownDoes) {
    struct Case {
        const char *what;
        std::vector<int> typed; // into the level field first
        int x, y;               // then a click
        std::int16_t level;
        std::vector<int> active; // the field edited in each pass, 0 for the paint
    };
    const Case cases[] = {
        {"on the score's label", {'5'}, 37, 16, 5, {0, 1, 2}},
        {"on the score's cells", {'6'}, 48, 16, 6, {0, 1, 2}},
        {"on its own label", {'7'}, 18, 16, 3, {0, 1}},
        {"beside both", {'7'}, 30, 16, 3, {0, 1}},
    };
    for (const Case &c : cases) {
        reset();
        seen.clear();
        TwoFields f;
        for (int key : c.typed) hl::key(key);
        hl::click(c.x, c.y);
        // Then Esc ends the form wherever it is.
        hl::key(KEY_ESC);
        run_form(f);
        EXPECT_EQ(f.level, c.level) << c.what;
        EXPECT_EQ(f.active, c.active) << c.what;
        EXPECT_TRUE(messages_seen().empty()) << c.what;
    }
}

TEST_F(PointerFields, ARefusedEntryKeepsTheUserThereAndTheClickIsForgotten) {
    TwoFields f;
    look_and_key('9'); // out of the level's range
    hl::click(40, 16);
    look_and_key('4'); // closes the box and is typed, in the level field still
    look_and_key(KEY_ENTER);
    look_and_key(KEY_ESC); // in the score field
    run_form(f);
    EXPECT_EQ(messages_seen(), std::vector<std::string>{"Number Must Be Between\r0 and 8"});
    EXPECT_EQ(f.level, 4);
    EXPECT_EQ(f.active, (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace vantorel::test
