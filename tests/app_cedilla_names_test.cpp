// Pilot names beyond ASCII, on the platform's real files: Ç, code 128 of
// code page 437 and the one such character the name field takes, names a
// file Ç.plt or ç.plt in UTF-8. Typed, it opens that file and the save goes
// into that very file; Tab's list shows it once for both cases; a file
// named on the command line opens at once; twins in case are several
// where the folder tells case apart.
#include "app/pilot_names.h"
#include "support/editor_test.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

constexpr int C_CEDILLA = 0x80; // the key code of Ç
constexpr const char *CAPITAL = "Ç.plt";
constexpr const char *SMALL = "ç.plt";

class CedillaNames : public EditorTest {
  protected:
    // The field of the name window, as the screen shows it (in UTF-8).
    static std::string field() { return text(17, 7, 8, 1); }

    // The files of the current directory by their names in UTF-8.
    static std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator("."))
            names.push_back(
                reinterpret_cast<const char *>(entry.path().filename().u8string().c_str()));
        std::sort(names.begin(), names.end());
        return names;
    }

    // The sample record with the status Killed, as S K saves it.
    static Bytes killed(PilotRecord record) {
        pilot_status.set(record, 2);
        return bytes_of(record);
    }
};

TEST_F(CedillaNames, TypedCCedillaOpensThePilotInEitherCaseAndSavesIntoThatFile) {
    for (const char *name : {CAPITAL, SMALL}) {
        SCOPED_TRACE(name);
        reset();
        const PilotRecord record = patterned_record();
        write_pilot(utf8_path(name), record);
        keys({C_CEDILLA});
        at([] { EXPECT_EQ(field(), "Ç       "); });
        keys({KEY_ENTER});
        at([] {
            EXPECT_EQ(box_shown(), "");
            EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     ");
        });
        keys({'S', 'K'});
        leave_and_answer('Y');
        // The note names the file written: the one found regardless of
        // case, unless the folder ignores case and opened the name typed.
        const std::string written = std::filesystem::exists(utf8_path(CAPITAL)) ? CAPITAL : name;
        at([written] { EXPECT_EQ(text(4, 8, 23, 1), "      " + written + " saved      "); });
        keys({KEY_ESC});
        run_editor();
        EXPECT_EQ(read_file(utf8_path(name)), killed(record));
        EXPECT_EQ(files(), std::vector<std::string>{name}) << "no file made";
        std::filesystem::remove(utf8_path(name));
    }
}

// The names the field cannot type stay out: é (82h, and É 90h) is past
// 128, as is every character the code page lacks.
TEST_F(CedillaNames, TabListsCCedillaOnceAndOpensIt) {
    const PilotRecord record = patterned_record();
    for (const char *name : {SMALL, "DEMO.plt", "é.plt", "€.plt"})
        write_pilot(utf8_path(name), record);
    auto listed = std::make_unique<PilotNames>();
    scan_pilot_names(listed.get());
    EXPECT_EQ(std::vector<std::string>(listed->names, listed->names + listed->count),
              (std::vector<std::string>{"DEMO", "\x80"}));
    keys({KEY_TAB});
    at([] {
        EXPECT_EQ(text(4, 14, 24, 2), " DEMO                  ║\n"
                                      " Ç                     ║");
    });
    keys({KEY_DOWN, KEY_ENTER});
    at([] { EXPECT_EQ(field(), "Ç       "); });
    keys({'S', 'K'});
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file(utf8_path(SMALL)), killed(record));
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
}

TEST_F(CedillaNames, AFileNamedOnTheCommandLineOpensAtOnce) {
    const PilotRecord record = patterned_record();
    write_pilot(utf8_path(SMALL), record);
    at([] {
        EXPECT_EQ(field(), "Ç       ");
        EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     ");
    });
    keys({'S', 'K'});
    leave_and_answer('Y');
    keys({KEY_ESC});
    try {
        EXPECT_EQ(editor_main(SMALL), 1);
    } catch (const headless::ScriptExhausted &e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(read_file(utf8_path(SMALL)), killed(record));
}

// Where the folder tells case apart (a folder that ignores case holds only
// one of them): Ç.plt is the name typed, exactly, as DEMO.plt is for DEMO;
// without it, two names that match regardless of case are several.
TEST_F(CedillaNames, TwinsInCaseAreSeveralUnlessOneIsTheNameTyped) {
    write_pilot(utf8_path("Ç.PLT"), patterned_record());
    write_pilot(utf8_path(SMALL), patterned_record());
    if (files().size() == 1) GTEST_SKIP() << "this folder ignores case";
    keys({C_CEDILLA, KEY_ENTER});
    at([] {
        expect_refused("Several Pilots Match", "Ç.plt", "Several files match regardless of case");
    });
    keys({KEY_ENTER});
    at([] { write_pilot(utf8_path(CAPITAL), patterned_record()); });
    keys({C_CEDILLA, KEY_ENTER});
    at([] { EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     "); });
    keys({'S', 'K'});
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file(utf8_path(CAPITAL)), killed(patterned_record()));
    EXPECT_EQ(read_file(utf8_path(SMALL)), bytes_of(patterned_record()));
}

} // namespace
} // namespace vantorel::test
