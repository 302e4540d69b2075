// The terminal driver against a real terminal: the built programs run in a
// tmux pane of 80x25, keys are sent with tmux's own key names, and the
// screen, its colours, the cursor and the tty modes are read back from tmux.
// GNU screen, run in such a pane, stands for the terminals without an
// alternate screen or 24-bit colour. Skipped where tmux (or screen) is not
// installed, and failed for it under CI.
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace vantorel::test;

TEST_F(Tmux, KeysArriveAsPcKeystrokes) {
    start("keytest");
    ASSERT_TRUE(wait_for("Press a key.")) << screen();
    struct Case {
        const char *key;
        const char *want;
    };
    const Case cases[] = {
        {"Up", "ascii 00  scan 48  code -72"},      {"Down", "ascii 00  scan 50  code -80"},
        {"Left", "ascii 00  scan 4B  code -75"},    {"Right", "ascii 00  scan 4D  code -77"},
        {"Home", "ascii 00  scan 47  code -71"},    {"End", "ascii 00  scan 4F  code -79"},
        {"C-Home", "ascii 00  scan 77  code -119"}, {"C-End", "ascii 00  scan 75  code -117"},
        {"IC", "ascii 00  scan 52  code -82"},      {"DC", "ascii 00  scan 53  code -83"},
        {"PPage", "ascii 00  scan 49  code -73"},   {"NPage", "ascii 00  scan 51  code -81"},
        {"BSpace", "ascii 08  scan 0E  code 8"},    {"Enter", "ascii 0D  scan 1C  code 13"},
        {"Tab", "ascii 09  scan 0F  code 9"},       {"F1", "ascii 00  scan 3B  code -59"},
        {"F5", "ascii 00  scan 3F  code -63"},      {"F10", "ascii 00  scan 44  code -68"},
        {"C-c", "ascii 03  scan 2E  code 3"},       {"C-z", "ascii 1A  scan 2C  code 26"},
        {"M-x", "ascii 00  scan 2D  code -45"},     {"y", "ascii 79  scan 15  code 121"},
        {"-l 'Ç'", "ascii 80  scan 00  code 128"},  {"Escape", "ascii 1B  scan 01  code 27"},
    };
    int count = 0;
    for (const Case &c : cases) {
        keys(c.key);
        char line[80];
        std::snprintf(line, sizeof line, "#%-3d %s", ++count, c.want);
        EXPECT_TRUE(wait_for(line)) << "key " << c.key << " wanted " << c.want << "\n" << screen();
    }
    keys("Escape");
    expect_terminal_given_back("0");
}

TEST_F(Tmux, ColoursAreThePcColoursOrTheMonochromeLook) {
    struct Case {
        const char *env;
        const char *title_bar;    // black on cyan, or reverse video in mono
        const char *credit_frame; // magenta on light grey, or bold in mono
    };
    const Case cases[] = {
        {"TERM=xterm-256color", "\x1b[38;5;16m\x1b[48;5;37m", "\x1b[38;5;127m\x1b[48;5;248m"},
        {"TERM=xterm TMUX=", "\x1b[30m\x1b[46m", "\x1b[35m\x1b[47m"}, // 16 colours only
        {"TERM=xterm-256color COLORTERM=truecolor", "\x1b[38;2;0;0;0m\x1b[48;2;0;170;170m",
         "\x1b[38;2;170;0;170m\x1b[48;2;170;170;170m"},
        {"TERM=xterm-256color NO_COLOR=1", "\x1b[7m", "\x1b[1m"},
        {"TERM=vt100", "\x1b[7m", "\x1b[1m"},
    };
    const std::string socket = socket_;
    for (const Case &c : cases) {
        use_socket(socket + "-" + std::to_string(&c - cases));
        start("vantorel", c.env);
        ASSERT_TRUE(wait_for("Shameless Plug")) << c.env << "\n" << screen();
        std::istringstream rows(colours());
        std::string title, row3;
        std::getline(rows, title);
        std::getline(rows, row3);
        std::getline(rows, row3);
        EXPECT_TRUE(title.starts_with(c.title_bar)) << c.env << ": " << title.substr(0, 40);
        EXPECT_NE(row3.find(std::string(c.credit_frame) + "╔"), std::string::npos)
            << c.env << ": " << row3;
    }
}

TEST_F(Tmux, TheEditorEndsWithTheTerminalAsItWas) {
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(pane("#{alternate_on}"), "1\n");
    keys("Escape");
    expect_terminal_given_back("1");
}

TEST_F(Tmux, SigtermEndsTheEditorWithTheTerminalAsItWas) {
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    const pid_t pid = program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    expect_terminal_given_back(std::to_string(128 + SIGTERM));
}

TEST_F(Tmux, ASmallTerminalShowsANoticeAndTheScreenComesBackWhole) {
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("D E");
    ASSERT_TRUE(wait_for("Pilot Name: DE")) << screen();
    tmux("resize-window -t 0 -x 60 -y 20");
    EXPECT_TRUE(wait_for("Terminal too small: 60x20")) << screen();
    EXPECT_EQ(screen().find("Pilot Name"), std::string::npos);
    EXPECT_NE(screen().find("Ctrl+C quits without saving."), std::string::npos) << screen();
    tmux("resize-window -t 0 -x 100 -y 30");
    EXPECT_TRUE(wait_for("Pilot Name: DE")) << screen();
    EXPECT_NE(screen().find("Shameless Plug"), std::string::npos);
    // A larger terminal shows the screen in its middle: 10 columns and 2
    // rows of margin before it.
    std::istringstream rows(screen());
    std::string row;
    for (int y = 1; y <= 3 && std::getline(rows, row); ++y) {
        if (y < 3) {
            EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << "row " << y << ": " << row;
        } else {
            EXPECT_EQ(row.find("Vantorel"), 10u + 36u) << row;
        }
    }
    keys("Escape");
    expect_terminal_given_back("1");
}

TEST_F(Tmux, ClosingTheTerminalEndsTheEditor) {
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    const pid_t pid = program_pid();
    ASSERT_GT(pid, 0);
    stop_server();
    EXPECT_TRUE(wait_until([pid] { return !running(pid); }))
        << "the editor is still running without its terminal";
}

TEST_F(Tmux, TheSamplePilotIsEditedAndSavedThroughARealTerminal) {
    ASSERT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/DEMO.plt'").c_str()), 0);
    const std::string before = read_file(dir_ + "/DEMO.plt");
    ASSERT_EQ(before.size(), 1706u);
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("d e m o Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    // Proving Grounds: the X-Wing level becomes 8, then Ctrl+End and Enter
    // on the last field confirm the form.
    keys("p");
    ASSERT_TRUE(wait_for("X-Wing - Level: 6")) << screen();
    keys("8 Enter C-End Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("y", "Pilot Name: DEMO"));
    keys("Escape");
    expect_terminal_given_back("1");
    std::string want = before;
    want[134] = 8; // the X-Wing's training level
    EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), want);
}

// GNU screen in the tmux pane, with its own settings only: no alternate
// screen, no 24-bit colour, TERM=screen and no TMUX inside.
class GnuScreen : public Tmux {
  protected:
    void SetUp() override {
        Tmux::SetUp();
        if (IsSkipped()) return;
        if (auto why = vantorel::test::missing_programs({"screen"})) GTEST_SKIP() << *why;
    }

    void TearDown() override {
        if (!inner_.empty()) inner_tmux("kill-server");
        if (!dir_.empty()) shell("screen -S '" + socket_ + "' -X quit >/dev/null 2>&1");
        Tmux::TearDown();
    }

    // The tmux a test starts inside screen, on a server of its own.
    std::string inner_tmux(const std::string &args) {
        return shell("tmux -L '" + inner_ + "' " + args + " 2>/dev/null");
    }

    // A session that ends with its terminal instead of detaching. Screen's
    // own terminal is an xterm of 16 colours.
    void start_in_screen(const std::string &program, const std::string &env = "") {
        std::ofstream(dir_ + "/screenrc") << "autodetach off\n";
        start(program, env,
              "env -u TMUX -u STY TERM=xterm screen -c " + dir_ + "/screenrc -q -S '" + socket_ +
                  "'");
    }

    std::string inner_; // the socket of a tmux started inside screen
};

TEST_F(GnuScreen, WithoutAnAlternateScreenTheEditorLeavesTheScreenClear) {
    start_in_screen("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("ENDED")) << screen();
    EXPECT_EQ(read_file(dir_ + "/status"), "1\n");
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
    // What the shell writes next starts at the top left of a blank screen
    // in the terminal's own colours.
    std::istringstream rows(colours());
    std::string row;
    std::getline(rows, row);
    EXPECT_EQ(row, "ENDED") << colours();
    int blank = 0;
    while (std::getline(rows, row)) blank += row.empty();
    EXPECT_EQ(blank, 24) << colours();
}

// The editor sends screen 256 colours (COLORTERM's 24 bits it would not
// show); screen gives its 16-colour terminal the nearest of its own.
TEST_F(GnuScreen, InASixteenColourTerminalThePcColoursComeOutRight) {
    start_in_screen("vantorel", "COLORTERM=truecolor");
    ASSERT_TRUE(wait_for("Shameless Plug")) << screen();
    std::istringstream rows(colours());
    std::string title, row2, row3;
    std::getline(rows, title);
    std::getline(rows, row2);
    std::getline(rows, row3);
    EXPECT_TRUE(title.starts_with("\x1b[30m\x1b[46m")) << title.substr(0, 40);
    EXPECT_NE(row3.find("\x1b[97m\x1b[44m╔"), std::string::npos) << row3;
    EXPECT_NE(row3.find("\x1b[35m\x1b[47m╔"), std::string::npos) << row3;
    keys("Escape");
    EXPECT_TRUE(wait_for("ENDED")) << screen();
}

// GNU screen started in a tmux pane inherits TMUX: the editor must still
// take it for GNU screen, the innermost, and ask for no mouse (with mouse
// reports on, screen holds a lone Esc back) and no 24-bit colour. What the
// editor writes is recorded by the terminal in the middle, inside screen.
TEST_F(GnuScreen, InsideTmuxGnuScreenIsTakenForItselfAndGetsNoMouse) {
    std::ofstream(dir_ + "/screenrc") << "autodetach off\n";
    const std::string recorder = binary_dir + "/tests/test_terminal --record '" + dir_ + "/output'";
    start("vantorel", "COLORTERM=truecolor",
          "screen -c " + dir_ + "/screenrc -q -S '" + socket_ + "' " + recorder);
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("ENDED")) << screen();
    EXPECT_EQ(read_file(dir_ + "/status"), "1\n");
    const std::string output = read_file(dir_ + "/output");
    ASSERT_NE(output.find("Pilot Name"), std::string::npos) << "the editor's bytes recorded";
    EXPECT_EQ(output.find("\x1b[?1000h"), std::string::npos) << "a mouse mode asked for";
    EXPECT_EQ(output.find("\x1b[?1006h"), std::string::npos) << "a mouse mode asked for";
    EXPECT_NE(output.find("38;5;"), std::string::npos) << "GNU screen's 256 colours";
    EXPECT_EQ(output.find("38;2;"), std::string::npos) << "24-bit colour, which screen drops";
}

// tmux started inside GNU screen inherits STY and WINDOW: the editor takes
// it for tmux, the innermost (24-bit colour, which tmux turns into what
// screen shows), but asks for no mouse: tmux would switch the mouse modes
// on in screen too, and screen would then hold Esc back. Esc alone ends the
// editor there.
TEST_F(GnuScreen, InsideGnuScreenTmuxIsTakenForItselfButGetsNoMouse) {
    std::ofstream(dir_ + "/screenrc") << "autodetach off\n";
    inner_ = socket_ + "-inner";
    start("vantorel", "COLORTERM=truecolor",
          "env -u TMUX -u TMUX_PANE TERM=xterm screen -c " + dir_ + "/screenrc -q -S '" + socket_ +
              "' tmux -L '" + inner_ + "' -f /dev/null new-session " + binary_dir +
              "/tests/test_terminal --record '" + dir_ + "/output'");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(inner_tmux("display -p -t 0 '#{mouse_standard_flag} #{mouse_sgr_flag}'"), "0 0\n");
    keys("Escape");
    ASSERT_TRUE(wait_for("ENDED")) << screen();
    EXPECT_EQ(read_file(dir_ + "/status"), "1\n");
    const std::string output = read_file(dir_ + "/output");
    EXPECT_NE(output.find("38;2;"), std::string::npos) << "tmux's 24-bit colour";
    EXPECT_EQ(output.find("\x1b[?1000h"), std::string::npos) << "a mouse mode asked for";
}

TEST_F(Tmux, EverySignalThatEndsTheEditorGivesTheTerminalBackAndTouchesNoPilot) {
    ASSERT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/DEMO.plt'").c_str()), 0);
    const std::string pilot = read_file(dir_ + "/DEMO.plt");
    const std::string socket = socket_;
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(strsignal(signal));
        use_socket(socket + "-" + std::to_string(signal));
        start("vantorel");
        ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
        // A pilot open with a change in memory only: the signal must not save it.
        keys("D E M O Enter");
        ASSERT_TRUE(wait_for("Main Menu")) << screen();
        keys("s");
        ASSERT_TRUE(wait_for("Captured")) << screen();
        keys("k");
        ASSERT_TRUE(wait_gone("Captured")) << screen();
        const pid_t pid = program_pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, signal), 0);
        expect_terminal_given_back(std::to_string(128 + signal));
        EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), pilot);
    }
}

TEST(TerminalDriver, WithoutATerminalTheEditorSaysSoAndEndsWithStatus2) {
    if (auto why = vantorel::test::missing_programs({"setsid"})) GTEST_SKIP() << *why;
    // No controlling terminal, and standard input from /dev/null or a file.
    for (const std::string &input : {std::string("/dev/null"), binary_dir + "/make_pilot"}) {
        const std::string out = shell("cd /tmp && setsid -w '" + binary_dir + "/vantorel' <'" +
                                      input + "' 2>&1 >/dev/null; echo status $?");
        const auto first_newline = out.find('\n');
        ASSERT_NE(first_newline, std::string::npos) << out;
        EXPECT_TRUE(out.starts_with("vantorel: no terminal")) << input << ": " << out;
        EXPECT_EQ(out.substr(first_newline + 1), "status 2\n")
            << input << ": one line, then status 2";
    }
}

} // namespace
