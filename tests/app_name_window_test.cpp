// Finding a pilot in the name window: Tab completes the name from the
// directory's pilots, several open the pilot list, none are said; the list
// scrolls, jumps by letter, opens with Enter and gives the field back with
// Esc; a saved pilot leaves a note until the next key. The directory's
// names come from a table of file calls that lists what a test says, over
// the platform's real calls for the files themselves.
#include "support/editor_test.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

// What the fake directory holds and is called.
std::vector<std::string> listed_names;
std::string directory = "/games/pilots";

const PilotFileCalls &real = platform_pilot_file_calls;

PilotFileCalls listing_calls() {
    PilotFileCalls calls = real;
    calls.list_names = [](void (*each)(const char *, void *), void *context) {
        for (const std::string &name : listed_names) each(name.c_str(), context);
        return true;
    };
    calls.directory_name = [](char *out, std::size_t size) {
        std::snprintf(out, size, "%s", directory.c_str());
        return true;
    };
    return calls;
}
const PilotFileCalls fake_directory = listing_calls();

class NameWindow : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        listed_names.clear();
        directory = "/games/pilots";
        pilot_file_calls = &fake_directory;
    }
    // A table's next case: the console afresh, the same fake directory.
    void next_case(std::vector<std::string> names) {
        reset();
        listed_names = std::move(names);
        pilot_file_calls = &fake_directory;
    }
    static std::string field() { return text(17, 7, 8, 1); }
    // The pilot list's rows of names, columns 4 to 27 (the right frame with
    // its marks), from row 14.
    static std::string list_rows(int rows) { return text(4, 14, 24, rows); }
};

TEST_F(NameWindow, TabCompletesTheOnePilotBeginningWithTheTypedText) {
    // The pilots the field can reach are one each, in capitals: twins in
    // case are one, and names it cannot hold are none.
    struct Case {
        std::vector<std::string> names;
        const char *typed;
        const char *completed;
    };
    const Case cases[] = {
        {{"DEMO.plt", "OTHER.plt"}, "de", "DEMO    "},
        {{"demo.plt", "DEMO.PLT", "Demo.plt"}, "", "DEMO    "},
        {{"TOOLONGNAME.plt", "A B.plt", "notes.txt", "\xC3\xA9t\xC3\xA9.plt", ".plt", "OK.plt"},
         "",
         "OK      "},
        {{"X1.plt", "ACE.plt"}, "x", "X1      "},
        {{"ZED.Plt", "ZEBRA.txt"}, "z e", "ZED     "}, // the field's blanks are trimmed first
    };
    for (const Case &c : cases) {
        next_case(c.names);
        type(c.typed);
        keys({KEY_TAB});
        // Nothing opened: the field shows the name, and the next edit begins
        // as every edit does.
        at([&c] {
            EXPECT_EQ(field(), c.completed) << c.typed;
            EXPECT_EQ(box_shown(), "") << c.typed;
        });
        keys({KEY_ESC});
        run_editor();
    }
}

TEST_F(NameWindow, EnterAfterTabOpensTheCompletedPilot) {
    listed_names = {"demo.plt"};
    PilotRecord record = patterned_record();
    write_pilot("demo.plt", record);
    keys({KEY_TAB, KEY_ENTER});
    at([] { EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     "); });
    keys({'S', 'K'});
    leave_and_answer('Y');
    // The note names the file written, found regardless of case (a folder
    // that ignores case opens the name typed).
    const bool case_blind = std::filesystem::exists("DEMO.plt");
    at([case_blind] {
        EXPECT_EQ(text(4, 8, 23, 1),
                  case_blind ? "    DEMO.plt saved     " : "    demo.plt saved     ");
    });
    keys({KEY_ESC});
    run_editor();
    pilot_status.set(record, 2);
    EXPECT_EQ(read_file("demo.plt"), bytes_of(record));
}

TEST_F(NameWindow, NoPilotIsSaidWithTheDirectoryAndEscThereDoesNotQuit) {
    struct Case {
        std::vector<std::string> names;
        const char *typed;
        const char *box;
    };
    const Case cases[] = {
        {{}, "", "No Pilot Files Here\r/games/pilots"},
        {{"notes.txt", "TOOLONGNAME.plt"}, "", "No Pilot Files Here\r/games/pilots"},
        {{"DEMO.plt"}, "X", "No Pilot Matches\r/games/pilots"},
    };
    for (const Case &c : cases) {
        next_case(c.names);
        type(c.typed);
        keys({KEY_TAB});
        at([&c] { EXPECT_EQ(box_shown(), std::string(c.box) + "\rPress any key to continue"); });
        keys({KEY_ESC}); // closes the box; the program goes on
        at([&c] {
            EXPECT_EQ(box_shown(), "");
            EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: ") << c.box;
        });
        keys({KEY_ESC});
        run_editor();
    }
}

TEST_F(NameWindow, ALongDirectoryNameLosesItsBeginning) {
    directory = "/" + std::string(100, 'd') + "/the/end";
    keys({KEY_TAB});
    at([] {
        const std::string shown = "..." + directory.substr(directory.size() - 69);
        EXPECT_EQ(shown.size(), 72u);
        EXPECT_EQ(box_shown(), "No Pilot Files Here\r" + shown + "\rPress any key to continue");
    });
    keys({KEY_ENTER, KEY_ESC});
    run_editor();
}

// Twelve pilots: the list shows ten, with a mark in the right frame where
// more lie below or above, and scrolls with the bar.
TEST_F(NameWindow, ThePilotListScrollsAndMarksWhatLiesBeyond) {
    for (const char *name : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF",
                             "HOTEL", "INDIA", "JULIET", "KILO", "LIMA"})
        listed_names.push_back(std::string(name) + ".plt");
    listed_names.push_back("bravo.PLT"); // a twin: still twelve
    keys({KEY_TAB});
    at([] {
        // The window: rows 11 to 24, its shadow on row 25.
        EXPECT_EQ(text(3, 11, 25, 3), "╔═══════════════════════╗\n"
                                      "║        Pilots         ║\n"
                                      "║───────────────────────║");
        EXPECT_EQ(list_rows(10), " ALPHA                 ║\n"
                                 " BRAVO                 ║\n"
                                 " CHARLIE               ║\n"
                                 " DELTA                 ║\n"
                                 " ECHO                  ║\n"
                                 " FOXTROT               ║\n"
                                 " GOLF                  ║\n"
                                 " HOTEL                 ║\n"
                                 " INDIA                 ║\n"
                                 " JULIET                ↓");
        EXPECT_EQ(attrs(4, 14, 23, 1), attr_run("70", 23)) << "the bar on the first";
        EXPECT_EQ(attrs(4, 15, 23, 1), attr_run("17", 23));
        EXPECT_EQ(text(3, 24, 25, 1), "╚═══════════════════════╝");
    });
    for (int i = 0; i < 10; ++i) keys({KEY_DOWN});
    at([] {
        EXPECT_EQ(list_rows(10), " BRAVO                 ↑\n"
                                 " CHARLIE               ║\n"
                                 " DELTA                 ║\n"
                                 " ECHO                  ║\n"
                                 " FOXTROT               ║\n"
                                 " GOLF                  ║\n"
                                 " HOTEL                 ║\n"
                                 " INDIA                 ║\n"
                                 " JULIET                ║\n"
                                 " KILO                  ↓");
        EXPECT_EQ(attrs(4, 23, 23, 1), attr_run("70", 23)) << "the bar on KILO";
    });
    keys({KEY_END});
    at([] {
        EXPECT_EQ(text(4, 14, 24, 1), " CHARLIE               ↑");
        EXPECT_EQ(text(4, 23, 24, 1), " LIMA                  ║");
        EXPECT_EQ(attrs(4, 23, 23, 1), attr_run("70", 23));
    });
    keys({KEY_PGUP});
    at([] {
        EXPECT_EQ(text(4, 14, 24, 1), " BRAVO                 ↑") << "ten up: BRAVO, on top";
        EXPECT_EQ(attrs(4, 14, 23, 1), attr_run("70", 23));
    });
    keys({KEY_HOME});
    at([] {
        EXPECT_EQ(text(4, 14, 24, 1), " ALPHA                 ║");
        EXPECT_EQ(attrs(4, 14, 23, 1), attr_run("70", 23));
    });
    keys({KEY_PGDN});
    at([] { EXPECT_EQ(text(4, 23, 24, 1), " KILO                  ↓"); });
    keys({KEY_ESC});
    // Esc gives the field back as it was, and the screen under the list.
    at([] {
        EXPECT_EQ(field(), "        ");
        EXPECT_EQ(box_shown(), "");
        std::string desk;
        for (int i = 0; i < 25; ++i) desk += "▒";
        EXPECT_EQ(text(3, 11, 25, 1), desk);
    });
    keys({KEY_ESC});
    run_editor();
}

TEST_F(NameWindow, ALetterMovesTheBarToTheNextNameBeginningWithIt) {
    listed_names = {"ACE.plt", "BOB.plt", "BILL.plt", "CAT.plt", "B2.plt", "9LIVES.plt"};
    // Sorted by their bytes: 9LIVES, ACE, B2, BILL, BOB, CAT.
    type("");
    keys({KEY_TAB});
    struct Step {
        int key;
        int row; // of the bar afterwards
    };
    constexpr Step steps[] = {{'b', 16}, {'B', 17}, {'b', 18}, {'b', 16},    {'9', 14},
                              {'c', 19}, {'x', 19}, {'-', 19}, {KEY_TAB, 19}};
    for (const Step &s : steps) {
        keys({s.key});
        at([s] { EXPECT_EQ(attrs(4, s.row, 23, 1), attr_run("70", 23)) << "after " << s.key; });
    }
    keys({KEY_ESC, KEY_ESC});
    run_editor();
    // A key that moves nothing beeps once: x, - and Tab.
    EXPECT_EQ(headless::tones().size(), 3u);
}

TEST_F(NameWindow, EnterInTheListOpensTheBarredPilotAndTheFieldShowsIt) {
    listed_names = {"CAT.plt", "COW.plt", "DOG.plt"};
    PilotRecord record = patterned_record();
    write_pilot("COW.plt", record);
    type("c");
    keys({KEY_TAB});
    at([] {
        EXPECT_EQ(list_rows(2), " CAT                   ║\n"
                                " COW                   ║");
        EXPECT_EQ(text(3, 16, 25, 1), "╚═══════════════════════╝") << "two names: six rows";
    });
    keys({KEY_DOWN, KEY_ENTER});
    at([] {
        EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     ");
        EXPECT_EQ(field(), "COW     ");
    });
    keys({'S', 'K'});
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    pilot_status.set(record, 2);
    EXPECT_EQ(read_file("COW.plt"), bytes_of(record));
}

TEST_F(NameWindow, APilotOfTheListThatWillNotOpenIsSaidAndEscThereDoesNotQuit) {
    listed_names = {"GONE.plt", "GHOST.plt"};
    keys({KEY_TAB, KEY_ENTER});
    at([] { expect_not_found("GHOST.plt"); });
    keys({KEY_ESC});
    at([] { EXPECT_EQ(field(), "GHOST   "); });
    keys({KEY_ESC});
    run_editor();
}

TEST_F(NameWindow, ASavedPilotLeavesANoteUntilTheNextKey) {
    write_pilot("DEMO.plt", patterned_record());
    open_pilot("demo");
    leave_and_answer('Y');
    at([] {
        EXPECT_EQ(text(4, 8, 23, 1), "    DEMO.plt saved     ");
        char label[3];
        std::snprintf(label, sizeof label, "%02X", clr_label);
        EXPECT_EQ(attrs(4, 8, 23, 1), attr_run(label, 23));
    });
    keys({'X'});
    at([] {
        EXPECT_EQ(text(4, 8, 23, 1), std::string(23, ' '));
        EXPECT_EQ(field(), "X       ");
    });
    // An N answer leaves no note.
    keys({KEY_BACKSPACE});
    open_pilot("DEMO");
    leave_and_answer('N');
    at([] { EXPECT_EQ(text(4, 8, 23, 1), std::string(23, ' ')); });
    keys({KEY_ESC});
    run_editor();
}

} // namespace
} // namespace vantorel::test
