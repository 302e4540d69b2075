// The pointer through the editor's screens: items chosen by a click, a
// click beside the main menu that does nothing and one beside a choice
// window that cancels it, Historical Combat's rows and wheel, the pilot
// list, the name field's cursor, and a whole session done by clicks but for
// the keys no click stands for.
#include "support/editor_test.h"

namespace vantorel::test {
namespace {

using Pointer = EditorTest;
namespace hl = vantorel::headless;

// The main menu's items stand on rows 11 to 17 from column 10; the choice
// windows' from (16, 16); the save question's <Yes> at (32, 12), <No> at
// (41, 12).
TEST_F(Pointer, MenusAndTheQuestionAreAnsweredByClicks) {
    PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    hl::click(70, 22); // beside the main menu: nothing
    at([] { EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     "); });
    hl::click(20, 11); // Status Change
    at([] { EXPECT_NE(headless::screen().find("Status Change"), std::string::npos); });
    hl::click(70, 5); // beside the status window: as Esc, nothing chosen
    at([] { EXPECT_EQ(box_shown(), ""); });
    hl::click(20, 12);                            // Rank Change
    hl::click(20, 20);                            // Commander, the fifth
    hl::pointer(PointerKind::wheel_down, 40, 12); // the bar to Experience Level
    keys({KEY_ENTER});
    hl::pointer(PointerKind::wheel_up, 40, 12); // Top Ace from Rookie, wrapping
    keys({KEY_ENTER});
    keys({KEY_ESC});
    hl::click(36, 12); // <Yes>
    at([] { EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: "); });
    keys({KEY_ESC});
    run_editor();
    pilot_rank.set(record, 4);
    experience.set(record, 65535);
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

// Historical Combat's five rows stand from (16, 17), 34 wide.
TEST_F(Pointer, HistoricalCombatRowsTheirFormAndTheWheelAtBothEnds) {
    PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    keys({'H'});
    hl::pointer(PointerKind::wheel_up, 30, 18); // at the top: nothing
    at([] { EXPECT_EQ(attrs(16, 17, 1, 1), "70"); });
    hl::click(30, 19); // the third row
    at([] {
        EXPECT_EQ(attrs(16, 19, 1, 1), "70");
        EXPECT_EQ(attrs(16, 17, 1, 1), attrs(16, 18, 1, 1)) << "the first row's bar is gone";
    });
    hl::click(30, 19); // the barred row: its form
    type("1234567");
    keys({KEY_ENTER, 'Y', KEY_ENTER});
    hl::pointer(PointerKind::double_click, 30, 21); // another row's form at once
    keys({KEY_ESC});
    for (int i = 0; i < 30; ++i) hl::pointer(PointerKind::wheel_down, 30, 18);
    at([] { EXPECT_NE(headless::screen().find("B-Wing     6"), std::string::npos); });
    keys({KEY_ESC, KEY_ESC, 'Y', KEY_ESC});
    run_editor();
    historical_score(0, 3).set(record, 1234567);
    historical_patch(0, 3).set(record, 1);
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

TEST_F(Pointer, ThePilotListTakesAClickOnANameAndOneBesideIsEsc) {
    for (const char *name : {"ALPHA", "BRAVO", "CHARLIE"})
        write_pilot(std::string(name) + ".plt", patterned_record());
    keys({KEY_TAB});
    hl::click(60, 20); // beside the list: as Esc
    at([] {
        EXPECT_EQ(box_shown(), "");
        EXPECT_EQ(headless::screen().find("Pilots"), std::string::npos);
    });
    keys({KEY_TAB});
    hl::pointer(PointerKind::wheel_down, 10, 15); // the bar to BRAVO
    at([] { EXPECT_EQ(attrs(4, 15, 23, 1), attr_run("70", 23)); });
    hl::click(10, 16); // CHARLIE
    at([] {
        EXPECT_NE(headless::screen().find("Main Menu"), std::string::npos);
        EXPECT_EQ(text(17, 7, 8, 1), "CHARLIE ");
    });
    leave_and_answer('N');
    keys({KEY_ESC});
    run_editor();
}

TEST_F(Pointer, AClickInTheNameFieldMovesTheCursorAndNothingElseAnswers) {
    type("abcd");
    hl::click(18, 7); // the second character
    type("x");
    hl::click(5, 20); // the desktop: nothing
    hl::click(50, 4); // the credit box: nothing
    at([] { EXPECT_EQ(text(17, 7, 8, 1), "AXCD    "); });
    keys({KEY_ESC});
    run_editor();
}

// A whole session by the pointer but for Tab, Enter on a form's last field
// and Esc: the file ends as the same session by keys leaves it.
TEST_F(Pointer, ASessionByThePointerSavesWhatTheKeysSave) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    // By keys: Proving Grounds, the Y-Wing's level 7, the form confirmed.
    open_pilot("DEMO");
    keys({'P', KEY_DOWN, KEY_DOWN, '7', KEY_DOWN, KEY_CTRL_END, KEY_ENTER, KEY_ESC, 'Y', KEY_ESC});
    run_editor();
    const Bytes by_keys = read_file("DEMO.plt");
    write_pilot("DEMO.plt", record);
    reset();
    keys({KEY_TAB});  // the one pilot: its name in the field
    hl::click(17, 7); // ... then Enter, which no click stands for
    keys({KEY_ENTER});
    hl::click(20, 15); // Proving Grounds
    hl::click(25, 17); // the Y-Wing's level, on row 17 after its label
    type("7");
    hl::click(45, 19); // the B-Wing's score, the last field
    keys({KEY_ENTER}); // confirms the form
    keys({KEY_ESC});
    hl::click(34, 12); // <Yes>
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), by_keys);
    EXPECT_NE(by_keys, bytes_of(record));
}

} // namespace
} // namespace vantorel::test
