// Finding a pilot in a real terminal, on real files: Tab completes a name
// and opens the pilot list (of files only), and a pilot file named on the
// command line opens at once, that very file, saved into its own
// directory; a name with Ç, typed or named, opens its UTF-8 file.
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vantorel::test;

std::string make_pilot(const std::string &path, const std::string &fields = "") {
    EXPECT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + path + "' " + fields).c_str()), 0);
    return read_file(path);
}

TEST_F(Tmux, TabCompletesANameAndThePilotListOpensAPilot) {
    make_pilot(dir_ + "/ALPHA.plt");
    make_pilot(dir_ + "/albert.PLT");
    make_pilot(dir_ + "/BRAVO.plt");
    make_pilot(dir_ + "/notes.txt");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("b Tab");
    ASSERT_TRUE(wait_for("Pilot Name: BRAVO")) << screen();
    // Typing replaces the completed name, as in every edit.
    keys("a l Tab");
    ASSERT_TRUE(wait_for("Pilots")) << screen();
    EXPECT_NE(screen().find("║ ALBERT                ║"), std::string::npos) << screen();
    EXPECT_NE(screen().find("║ ALPHA                 ║"), std::string::npos) << screen();
    EXPECT_EQ(screen().find("NOTES"), std::string::npos) << screen();
    keys("Down Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    EXPECT_NE(screen().find("Pilot Name: ALPHA"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("n"));
    keys("Escape");
    expect_terminal_given_back("1");
}

// A directory named like a pilot is no pilot: Tab in the empty field finds
// the one file and completes its name, without a list.
TEST_F(Tmux, ADirectoryNamedLikeAPilotIsLeftOutOfTab) {
    make_pilot(dir_ + "/DEMO.plt");
    shell("mkdir '" + dir_ + "/DIR.plt'");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("Tab");
    ASSERT_TRUE(wait_for("Pilot Name: DEMO")) << screen();
    keys("d i Tab");
    ASSERT_TRUE(wait_for("No Pilot Matches")) << screen();
    keys("Enter");
    ASSERT_TRUE(wait_gone("No Pilot Matches")) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
}

TEST_F(Tmux, APilotFileOnTheCommandLineOpensAtOnceAndIsSavedInItsDirectory) {
    shell("mkdir '" + dir_ + "/game'");
    make_pilot(dir_ + "/game/DEMO.plt");
    const std::string want = make_pilot(dir_ + "/want.bin", "pilot_status=2");
    arguments_ = "'" + dir_ + "/game/DEMO.plt'";
    start("vantorel");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    EXPECT_NE(screen().find("Pilot Name: DEMO"), std::string::npos) << screen();
    keys("s k Escape");
    ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
    keys("y");
    ASSERT_TRUE(wait_for("DEMO.plt saved")) << screen();
    // The name window asks for the next pilot in that directory.
    keys("Tab");
    ASSERT_TRUE(wait_for("Pilot Name: DEMO")) << screen();
    EXPECT_EQ(screen().find("DEMO.plt saved"), std::string::npos) << "the note went at the key";
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(read_file(dir_ + "/game/DEMO.plt"), want);
}

// With demo.plt and DEMO.plt both there, the file named is the one opened.
TEST_F(Tmux, ThePilotFileNamedIsThatFileNotItsTwinInAnotherCase) {
    const std::string twin = make_pilot(dir_ + "/DEMO.plt", "pilot_rank=3");
    make_pilot(dir_ + "/demo.plt");
    const std::string want = make_pilot(dir_ + "/want.bin", "pilot_status=2");
    arguments_ = "demo.plt";
    start("vantorel");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    keys("s k Escape");
    ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
    keys("y");
    ASSERT_TRUE(wait_gone("Save Changes To Pilot?")) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(read_file(dir_ + "/demo.plt"), want);
    EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), twin);
}

// Ç typed in a UTF-8 terminal opens ç.plt and the save goes into that
// file, which the note names; Tab's list shows it as Ç.
TEST_F(Tmux, CCedillaTypedOpensItsPilotAndTabListsIt) {
    make_pilot(dir_ + "/ç.plt");
    const std::string other = make_pilot(dir_ + "/DEMO.plt");
    const std::string want = make_pilot(dir_ + "/want.bin", "pilot_status=2");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    edit_and_save_c_cedilla("ç.plt saved");
    // A blank over the name and Tab: every pilot, in the list.
    keys("Space Tab");
    ASSERT_TRUE(wait_for("Pilots")) << screen();
    EXPECT_NE(screen().find("║ DEMO                  ║"), std::string::npos) << screen();
    EXPECT_NE(screen().find("║ Ç                     ║"), std::string::npos) << screen();
    // Esc closes the list; a second one, sent once it has, ends the editor.
    keys("Escape");
    const auto list_gone = [this] {
        return screen().find("Pilots") == std::string::npos ? std::string("gone") : "";
    };
    ASSERT_TRUE(wait_for("gone", list_gone)) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(read_file(dir_ + "/ç.plt"), want);
    EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), other);
}

TEST_F(Tmux, APilotFileNamedWithCCedillaOnTheCommandLineOpensAtOnce) {
    make_pilot(dir_ + "/ç.plt");
    arguments_ = "'ç.plt'";
    start("vantorel");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    EXPECT_NE(screen().find("Pilot Name: Ç "), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("n", "Pilot Name: Ç "));
    keys("Escape");
    expect_terminal_given_back("1");
}

} // namespace
