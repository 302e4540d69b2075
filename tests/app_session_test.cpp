// Whole sessions of the editor: opening pilots by name, the save question,
// and what reaches the file.
#include "support/editor_test.h"

namespace vantorel::test {
namespace {

using Session = EditorTest;

// The save question's box stands centred at (24, 8); its text row is 10.
std::string box_line(int row) {
    return headless::text(25, row, 27, 1);
}

TEST_F(Session, RoundTripWithoutEditsRewritesTheSameBytes) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    keys({KEY_ESC});
    at([] {
        EXPECT_EQ(box_line(10), "  Save Changes To Pilot?   ");
        EXPECT_EQ(box_line(12), "       <Yes>    <No>       ");
    });
    keys({'Y', KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

TEST_F(Session, AnsweringNLeavesTheFileAsItWas) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    keys({'S', 'K'}); // Status Change, Killed
    leave_and_answer('n');
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

TEST_F(Session, SavedEditChangesOnlyItsByte) {
    PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    keys({'S', 'K'});
    leave_and_answer('y');
    keys({KEY_ESC});
    run_editor();
    pilot_status.set(record, 2);
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

TEST_F(Session, MissingPilotIsReportedAndEscThereDoesNotQuit) {
    open_pilot("NOPE");
    at([] { expect_not_found("NOPE.plt"); });
    keys({KEY_ESC});
    // Back in the name field, with the name still in it.
    at([] { EXPECT_EQ(text(17, 7, 8, 1), "NOPE    "); });
    keys({KEY_ESC});
    run_editor();
    EXPECT_FALSE(std::filesystem::exists("NOPE.plt"));
}

TEST_F(Session, BlanksInsideTheNameAreRemovedAndLettersAreCapitals) {
    PilotRecord record = patterned_record();
    write_pilot("ABCD.plt", record);
    type("ab cd");
    keys({KEY_ENTER});
    at([] { EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     "); });
    keys({'R', 'G'}); // Rank Change, General
    leave_and_answer('Y');
    at([] { EXPECT_EQ(text(17, 7, 8, 1), "ABCD    "); });
    keys({KEY_ESC});
    run_editor();
    pilot_rank.set(record, 5);
    EXPECT_EQ(read_file("ABCD.plt"), bytes_of(record));
}

TEST_F(Session, PilotFileIsFoundRegardlessOfCase) {
    PilotRecord record = patterned_record();
    write_pilot("demo.PLT", record);
    open_pilot("DEMO");
    keys({'S', 'C'}); // Captured
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    pilot_status.set(record, 1);
    EXPECT_EQ(read_file("demo.PLT"), bytes_of(record));
    // No file was made under the typed name (a folder that ignores case
    // would take DEMO.plt for demo.PLT, so the names are listed).
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"demo.PLT"});
}

TEST_F(Session, UpAndDownInTheNameFieldOpenNothing) {
    write_pilot("DEMO.plt", patterned_record());
    type("DEMO");
    keys({KEY_UP, KEY_DOWN});
    // Still the name field: Esc ends the program without a save question.
    keys({KEY_ESC});
    run_editor();
}

TEST_F(Session, PilotsOneAfterAnother) {
    PilotRecord first = patterned_record();
    PilotRecord second{};
    for (std::size_t i = 0; i < PILOT_RECORD_SIZE; ++i)
        second.bytes[i] = static_cast<std::uint8_t>(255 - i % 251);
    write_pilot("ONE.plt", first);
    write_pilot("TWO.plt", second);
    open_pilot("ONE");
    keys({'S', 'K'});
    leave_and_answer('Y');
    open_pilot("TWO");
    keys({'R', 'F'}); // Flt. Cadet
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    pilot_status.set(first, 2);
    pilot_rank.set(second, 0);
    EXPECT_EQ(read_file("ONE.plt"), bytes_of(first));
    EXPECT_EQ(read_file("TWO.plt"), bytes_of(second));
}

TEST_F(Session, ShortFileGrowsToARecordAndGetsNoBytesOfTheLastPilot) {
    const PilotRecord full = patterned_record();
    write_pilot("FULL.plt", full);
    Bytes short_file(100);
    for (std::size_t i = 0; i < short_file.size(); ++i)
        short_file[i] = static_cast<std::uint8_t>(i + 1);
    write_file("SHORT.plt", short_file);
    open_pilot("FULL");
    leave_and_answer('N');
    open_pilot("SHORT");
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    Bytes want = short_file;
    want.resize(PILOT_RECORD_SIZE, 0);
    EXPECT_EQ(read_file("SHORT.plt"), want);
}

TEST_F(Session, LongerFileKeepsItsTail) {
    Bytes file(2000);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 13 + 5);
    write_file("LONG.plt", file);
    open_pilot("LONG");
    keys({'S', 'A'}); // Active
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    file[2] = 0;
    EXPECT_EQ(read_file("LONG.plt"), file);
}

// A paste reaches only a field being edited: in the main menu, a message
// box and the save question it is dropped whole, so a pasted y never
// answers a question; into the name field it is typed.
TEST_F(Session, APasteIsDroppedEverywhereButInAField) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    headless::paste("de\rmo");
    keys({KEY_ENTER});
    at([] { EXPECT_EQ(text(17, 7, 8, 1), "DEMO    "); });
    headless::paste("sk"); // in the main menu: Status Change, Killed, if it were typed
    keys({KEY_ESC});
    at([] { EXPECT_EQ(box_line(10), "  Save Changes To Pilot?   "); });
    headless::paste("y");
    at([] { EXPECT_EQ(box_line(10), "  Save Changes To Pilot?   ") << "still asked"; });
    keys({'N'});
    open_pilot("NONE");
    headless::paste("x");
    at([] { expect_not_found("NONE.plt"); });
    keys({KEY_ENTER, KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

} // namespace
} // namespace vantorel::test
