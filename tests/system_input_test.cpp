// What a terminal sends besides keys, in tmux: pasted text (bracketed paste,
// on while the editor runs and off after), typed into the field being
// edited and nothing else however long it is; mouse reports another program
// left switched on, which must type nothing; and the editor's own mouse,
// asked for while it runs, given back after, clicks answered.
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using namespace vantorel::test;

TEST_F(Tmux, APasteIsTypedIntoTheFieldAndALongOneTakesNoTime) {
    hold_ = true;
    start("vantorel");
    record_output();
    release();
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    std::ofstream(dir_ + "/short.txt") << "de\nmo";
    tmux("load-buffer '" + dir_ + "/short.txt'");
    tmux("paste-buffer -p -t 0");
    ASSERT_TRUE(wait_for("Pilot Name: DEMO ")) << screen();
    // 100 KB with 3,058 line ends: no box for any of them, and the Esc after
    // it is read at once.
    std::string text;
    for (int line = 0; line < 3058; ++line) text += std::string(32, 'a' + line % 26) + "\n";
    std::ofstream(dir_ + "/long.txt") << text;
    tmux("load-buffer '" + dir_ + "/long.txt'");
    tmux("paste-buffer -p -t 0");
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(screen().find("Entry Error"), std::string::npos) << screen();
    const std::string out = output();
    EXPECT_NE(out.find("\x1b[?2004h"), std::string::npos) << "bracketed paste on";
    EXPECT_NE(out.rfind("\x1b[?2004l"), std::string::npos) << "and off again";
    EXPECT_LT(out.find("\x1b[?2004h"), out.rfind("\x1b[?2004l"));
}

// A paste past a field's end stops there: 123456789 pasted into the
// Proving Grounds score, seven wide, stores 1234567.
TEST_F(Tmux, APasteStopsAtTheFieldsEnd) {
    std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/DEMO.plt'").c_str());
    const std::string before = read_file(dir_ + "/DEMO.plt");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("d e m o Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    keys("p");
    ASSERT_TRUE(wait_for("X-Wing - Level:")) << screen();
    keys("Enter"); // to the X-Wing's score
    std::ofstream(dir_ + "/digits.txt") << "123456789";
    tmux("load-buffer '" + dir_ + "/digits.txt'");
    tmux("paste-buffer -p -t 0");
    ASSERT_TRUE(wait_for("Score: 1234567")) << screen();
    keys("Enter C-End Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("y", "Pilot Name: DEMO"));
    keys("Escape");
    expect_terminal_given_back("1");
    std::string want = before;
    const std::uint32_t score = 1234567; // the X-Wing's score, little-endian at 38
    for (int i = 0; i < 4; ++i) want[38 + i] = static_cast<char>(score >> (8 * i) & 0xFF);
    EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), want);
}

// Mouse reports of every form, as a terminal sends them when a program
// before left mouse reporting on: they type nothing into the field.
TEST_F(Tmux, StrayMouseReportsTypeNothing) {
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("a");
    ASSERT_TRUE(wait_for("Pilot Name: A ")) << screen();
    tmux("send-keys -t 0 -H 1b 5b 4d 20 21 21");             // X10
    tmux("send-keys -t 0 -H 1b 5b 4d 23 7e 7e");             // X10, a release
    tmux("send-keys -t 0 -H 1b 5b 3c 30 3b 31 30 3b 35 4d"); // SGR press
    tmux("send-keys -t 0 -H 1b 5b 3c 30 3b 31 30 3b 35 6d"); // SGR release
    tmux("send-keys -t 0 -H 1b 5b 33 32 3b 31 30 3b 35 4d"); // urxvt
    keys("b");
    ASSERT_TRUE(wait_for("Pilot Name: AB ")) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
}

// A click of the left button as a terminal reports it in SGR form, at the
// pane's column x, row y: its press and its release, in hex for tmux.
std::string sgr_click(int x, int y) {
    std::string hex;
    char byte[4];
    const std::string press = "\x1b[<0;" + std::to_string(x) + ";" + std::to_string(y);
    for (const std::string &report : {press + "M", press + "m"})
        for (unsigned char c : report) {
            std::snprintf(byte, sizeof byte, "%02x ", c);
            hex += byte;
        }
    return hex;
}

// The mouse modes are on while the editor runs and off after; clicks
// choose the menu's item and answer the question.
TEST_F(Tmux, ClicksReachTheEditorAndTheMouseIsGivenBack) {
    std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/DEMO.plt'").c_str());
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(pane("#{mouse_standard_flag} #{mouse_sgr_flag}"), "1 1\n");
    keys("d e m o Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    tmux("send-keys -t 0 -H " + sgr_click(20, 11)); // Status Change
    ASSERT_TRUE(wait_for("Captured")) << screen();
    tmux("send-keys -t 0 -H " + sgr_click(20, 18)); // Killed
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    EXPECT_EQ(screen().find("Captured"), std::string::npos) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
    tmux("send-keys -t 0 -H " + sgr_click(41, 12)); // <No>
    ASSERT_TRUE(wait_for("Pilot Name: DEMO")) << screen();
    EXPECT_EQ(screen().find("Save Changes"), std::string::npos) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(pane("#{mouse_standard_flag} #{mouse_sgr_flag}"), "0 0\n");
}

TEST_F(Tmux, WithVantorelMouseZeroTheMouseStaysTheTerminals) {
    start("vantorel", "VANTOREL_MOUSE=0");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(pane("#{mouse_standard_flag} #{mouse_sgr_flag}"), "0 0\n");
    keys("Escape");
    expect_terminal_given_back("1");
    arguments_ = "--no-mouse";
    use_socket(socket_ + "-option");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(pane("#{mouse_standard_flag} #{mouse_sgr_flag}"), "0 0\n");
    keys("Escape");
    expect_terminal_given_back("1");
}

} // namespace
