// Names beyond ASCII on a POSIX file system, on real files: a UTF-8 name is
// read by its characters, so that Ç and ç (C3h 87h and C3h A7h) are one
// letter in two cases, as A and a are; a name whose bytes are no UTF-8 is
// read byte for byte, as a program of the PC's code page wrote it.
#include "app/pilot_names.h"
#include "support/editor_test.h"

#include <memory>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

const PilotFileCalls &calls = platform_pilot_file_calls;

using PosixNames = EditorTest;

// The name asked for is the one the editor forms for a typed name: Ç
// typed is C3h 87h.
TEST_F(PosixNames, LookupsRegardlessOfCaseReadUtf8ByCharactersAndOtherNamesByBytes) {
    struct Case {
        std::vector<const char *> files;
        const char *asked;
        NameMatch match;
        const char *found;
    };
    const Case cases[] = {
        {{"ç.plt"}, "Ç.plt", NameMatch::one, "ç.plt"},
        {{"Ç.PLT", "DEMO.plt"}, "Ç.plt", NameMatch::one, "Ç.PLT"},
        {{"Ç.PLT", "ç.plt"}, "Ç.plt", NameMatch::several, ""},
        {{"ça.plt", "ÇB.plt"}, "ÇA.plt", NameMatch::one, "ça.plt"},
        {{"\x80.plt"}, "Ç.plt", NameMatch::one, "\x80.plt"}, // 80h is Ç in the code page
        {{"\x87.plt"}, "Ç.plt", NameMatch::none, ""},        // 87h, ç in the code page, is a byte
        {{"C.plt", "c.plt"}, "Ç.plt", NameMatch::none, ""},
        {{"é.plt"}, "É.plt", NameMatch::none, ""}, // é and É stay apart
        {{"demo.plt", "Demo.plt"}, "DEMO.plt", NameMatch::several, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        const std::filesystem::path here = "case" + std::to_string(n++);
        std::filesystem::create_directory(here);
        for (const char *file : c.files) write_pilot(here / file, patterned_record());
        std::filesystem::current_path(here);
        char found[64] = {};
        EXPECT_EQ(calls.find_ignoring_case(c.asked, found, sizeof found), c.match);
        if (c.match == NameMatch::one) {
            EXPECT_STREQ(found, c.found);
        }
        std::filesystem::current_path(dir_);
    }
}

// Names of files only, each once in capitals; what the field cannot type
// (é is 82h, past 128; the euro is none of the code page's; 87h alone is no
// UTF-8, and ç only in UTF-8) is left out, and so is a folder. The byte
// 80h alone, Ç in the code page, is the same pilot.
TEST_F(PosixNames, TheScanGivesCCedillaOnceForItsUtf8AndItsCodePageNames) {
    for (const char *file : {"ç.plt", "Ç.PLT", "\x87.plt", "é.plt", "€.plt", "DEMO.plt"})
        write_pilot(file, patterned_record());
    std::filesystem::create_directory("ÇA.plt");
    auto listed = std::make_unique<PilotNames>();
    for (const bool code_page_name : {false, true}) {
        SCOPED_TRACE(code_page_name ? "with 80h.plt" : "UTF-8");
        if (code_page_name) write_pilot("\x80.plt", patterned_record());
        scan_pilot_names(listed.get());
        EXPECT_EQ(std::vector<std::string>(listed->names, listed->names + listed->count),
                  (std::vector<std::string>{"DEMO", "\x80"}));
    }
}

// A name in no encoding, as a PC program may have written it: typed Ç
// opens the file whose name is the byte 80h, and saves into it; 87h, ç in
// the code page, is no name that Ç reaches.
TEST_F(PosixNames, TypedCCedillaOpensTheFileOfTheCodePagesByteAndSavesIntoIt) {
    write_pilot("\x80.plt", patterned_record());
    keys({0x80, KEY_ENTER});
    at([] { EXPECT_EQ(text(10, 11, 23, 1), "     Status Change     "); });
    keys({'S', 'K'});
    leave_and_answer('Y');
    at([] { std::filesystem::rename("\x80.plt", "\x87.plt"); });
    keys({0x80, KEY_ENTER});
    at([] { expect_not_found("Ç.plt", "No such file or directory"); });
    keys({KEY_ENTER, KEY_ESC});
    run_editor();
    PilotRecord want = patterned_record();
    pilot_status.set(want, 2);
    EXPECT_EQ(read_file("\x87.plt"), bytes_of(want));
}

} // namespace
} // namespace vantorel::test
