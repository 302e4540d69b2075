// The editor in terminals as people have them, in tmux: a C locale, a
// window of 80x24, one too small, 256 colours, an Esc typed during a beep,
// pilots that will not open and why, numbers too wide for their fields,
// and the command line.
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace vantorel::test;
using namespace std::chrono_literals;

// Writes the sample pilot, with fields set as make_pilot takes them, into
// the test's directory; its bytes.
std::string make_pilot(const std::string &dir, const std::string &name,
                       const std::string &fields = "") {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + path + "' " + fields).c_str()), 0);
    return read_file(path);
}

TEST_F(Tmux, InACLocaleTheTerminalGetsOnlyAsciiAndTheLinesComeThroughTheDecGraphicsSet) {
    hold_ = true;
    start("vantorel", "LC_ALL=C LANG=C");
    record_output();
    release();
    ASSERT_TRUE(wait_for("Pilot Name Entry")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("ENDED")) << screen();
    const std::string out = output();
    ASSERT_FALSE(out.empty());
    for (const char byte : out)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80)
            << "a byte above 7Fh reached the terminal";
    // The window's corner and line through the graphics set, then text again.
    EXPECT_NE(out.find("\x1b(0"), std::string::npos);
    EXPECT_NE(out.find("lqqqqqqqqqqqqqqqqqqqqqqqk"), std::string::npos);
    EXPECT_NE(out.find("\x1b(B Shameless Plug "), std::string::npos);
}

// At 80x24, the commonest size, the title bar is left out and the key-help
// line stays, under the name window, the main menu and Historical Combat,
// each whole.
TEST_F(Tmux, AnEightyByTwentyFourWindowShowsTheKeyLineAndEveryWindowWhole) {
    make_pilot(dir_, "DEMO.plt");
    rows_ = 24;
    start("vantorel");
    const auto lines = [this] {
        std::istringstream rows(screen());
        std::vector<std::string> out;
        for (std::string row; std::getline(rows, row);) out.push_back(row);
        return out;
    };
    const std::string key_line = " <Enter>-Select   <Esc>-Exit";
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(screen().find("too small"), std::string::npos);
    EXPECT_EQ(screen().find("Vantorel"), std::string::npos) << "the title bar left out";
    ASSERT_EQ(lines().size(), 24u);
    EXPECT_TRUE(lines()[23].starts_with(key_line)) << lines()[23];
    EXPECT_NE(lines()[2].find("Pilot Name Entry"), std::string::npos) << lines()[2];
    keys("D E M O Enter");
    ASSERT_TRUE(wait_for("Tour Of Duty")) << screen();
    EXPECT_NE(screen().find("Main Menu"), std::string::npos);
    EXPECT_TRUE(lines()[23].starts_with(key_line)) << lines()[23];
    keys("h");
    ASSERT_TRUE(wait_for("Ship    Mission    Score   Patch")) << screen();
    // The window's last list row, its frame and its shadow, screen rows 21
    // to 23, on the terminal's rows 20 to 22; the key line on the last.
    const std::vector<std::string> shown = lines();
    ASSERT_EQ(shown.size(), 24u);
    EXPECT_NE(shown[19].find("X-Wing     5"), std::string::npos) << shown[19];
    EXPECT_NE(shown[20].find("╚══════"), std::string::npos) << shown[20];
    EXPECT_TRUE(shown[23].starts_with(key_line)) << shown[23];
    keys("Escape");
    ASSERT_TRUE(wait_gone("Ship    Mission")) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("n"));
    keys("Escape");
    expect_terminal_given_back("1");
}

// Each key dropped rings the bell: once the bells have rung, the keys were
// read under the notice.
TEST_F(Tmux, KeysTypedWhileTheTerminalIsTooSmallChangeNothing) {
    const std::string pilot = make_pilot(dir_, "DEMO.plt");
    start("vantorel");
    record_output();
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("D E M O Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    tmux("resize-window -t 0 -x 60 -y 20");
    ASSERT_TRUE(wait_for("Terminal too small: 60x20")) << screen();
    const long rung = bells();
    keys("Down Down");
    ASSERT_TRUE(wait_until([&] { return bells() >= rung + 2; })) << "no bell for each key";
    tmux("resize-window -t 0 -x 80 -y 25");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    // The bar did not move: Enter opens the first entry.
    keys("Enter");
    ASSERT_TRUE(wait_for("Captured")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_gone("Captured")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
    // A blind Y at the save question saves nothing.
    tmux("resize-window -t 0 -x 60 -y 20");
    ASSERT_TRUE(wait_for("Terminal too small")) << screen();
    const long before_y = bells();
    keys("y");
    ASSERT_TRUE(wait_until([&] { return bells() > before_y; })) << "no bell for the key";
    tmux("resize-window -t 0 -x 80 -y 25");
    ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
    keys("n");
    ASSERT_TRUE(wait_gone("Save Changes To Pilot?")) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), pilot);
}

// The key tester shows the 16 PC colours as foregrounds on black (row 5)
// and as backgrounds under white (row 6).
TEST_F(Tmux, InA256ColourTerminalEachPcColourIsItsNearestXtermEntry) {
    constexpr int nearest[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};
    start("keytest", "TERM=xterm-256color");
    ASSERT_TRUE(wait_for("Press a key.")) << screen();
    std::istringstream rows(colours());
    std::string row, row5, row6;
    for (int y = 1; y <= 6 && std::getline(rows, row); ++y) {
        if (y == 5) row5 = row;
        if (y == 6) row6 = row;
    }
    std::size_t at5 = 0, at6 = 0;
    for (int colour = 0; colour < 16; ++colour) {
        char label[8];
        std::snprintf(label, sizeof label, " %X ", colour);
        const std::string fg = "\x1b[38;5;" + std::to_string(nearest[colour]) + "m";
        const std::string bg = "48;5;" + std::to_string(nearest[colour & 7]) + "m";
        at5 = row5.find(fg, at5);
        EXPECT_NE(at5, std::string::npos) << "colour " << colour << " as a foreground: " << row5;
        at6 = row6.find(bg, at6);
        EXPECT_NE(at6, std::string::npos) << "colour " << (colour & 7) << " as a background";
        if (at5 == std::string::npos || at6 == std::string::npos) break;
    }
    keys("Escape");
    ASSERT_TRUE(wait_for("ascii 1B  scan 01")) << screen();
    keys("Escape");
    expect_terminal_given_back("0");
}

// The bytes the program has read so far, from its own count; -1 where the
// system keeps none.
long bytes_read(pid_t pid) {
    std::istringstream io(read_file("/proc/" + std::to_string(pid) + "/io"));
    for (std::string name, value; io >> name >> value;)
        if (name == "rchar:") return std::atol(value.c_str());
    return -1;
}

// A refused key beeps for 150 ms, and the editor is held meanwhile; five of
// them hold it for 750 ms. An Esc typed during the beeps, and Up well past
// the Esc delay after the editor read it, are two keys: the form closes,
// then the bar moves up. Each key is sent once the one before it is seen:
// the beep in the bells rung, the Esc in the bytes the editor has read. That
// both came while the editor was held shows on the screen, which it leaves
// alone while it beeps: the form still open once Up was read. Where the
// machine was too slow for that, it tries again.
TEST_F(Tmux, AnEscTypedDuringABeepStaysAnEsc) {
    make_pilot(dir_, "DEMO.plt");
    start("vantorel");
    record_output();
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    const pid_t editor = program_pid();
    if (bytes_read(editor) < 0) GTEST_SKIP() << "no /proc/PID/io to tell what the editor read";
    keys("D E M O Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    bool while_held = false;
    for (int attempt = 0; attempt < 5 && !while_held; ++attempt) {
        keys("p");
        ASSERT_TRUE(wait_for("X-Wing - Level:")) << screen();
        const long rung = bells(), typed = bytes_read(editor);
        keys("x x x x x");
        ASSERT_TRUE(wait_until([&] { return bells() > rung; })) << "no beep";
        ASSERT_TRUE(wait_until([&] { return bytes_read(editor) >= typed + 5; }));
        const long read = bytes_read(editor);
        keys("Escape");
        ASSERT_TRUE(wait_until([&] { return bytes_read(editor) > read; })) << "Esc never read";
        // Four times the Esc delay after the read at the least; later only
        // makes the two keys further apart.
        std::this_thread::sleep_for(100ms);
        keys("Up");
        ASSERT_TRUE(wait_until([&] { return bytes_read(editor) >= read + 4; })) << "Up never read";
        while_held = screen().find("X-Wing - Level:") != std::string::npos;
        ASSERT_TRUE(wait_gone("X-Wing - Level:")) << "the form is still open\n" << screen();
        // The bar stands on Medals Awarded, above Proving Grounds.
        keys("Enter");
        ASSERT_TRUE(wait_for("Corellian Cross")) << screen();
        keys("Escape");
        ASSERT_TRUE(wait_gone("Corellian Cross")) << screen();
    }
    EXPECT_TRUE(while_held) << "in five tries the Esc and Up never both came during the beeps";
    ASSERT_NO_FATAL_FAILURE(leave_answering("n"));
    keys("Escape");
    expect_terminal_given_back("1");
}

TEST_F(Tmux, APilotThatWillNotOpenIsNamedWithItsReason) {
    make_pilot(dir_, "demo.plt");
    make_pilot(dir_, "Demo.plt");
    make_pilot(dir_, "LOCKED.plt");
    shell("chmod 0444 '" + dir_ + "/LOCKED.plt'; chmod 0777 '" + dir_ + "'; mkdir '" + dir_ +
          "/ROOM.plt'; mkfifo -m 0666 '" + dir_ + "/PIPE.plt'");
    // Root may write any file: the read-only pilot needs another user, who
    // runs a copy of the editor from the test's own directory.
    const bool root = geteuid() == 0;
    if (root && std::system("command -v setpriv >/dev/null 2>&1") == 0) {
        own_copy("vantorel");
        start("vantorel", "", "setpriv --reuid=nobody --regid=nogroup --clear-groups");
    } else {
        start("vantorel");
    }
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    // Each cause under its own headline, the system's reason under it.
    struct Case {
        const char *keys, *headline, *line;
    };
    const Case cases[] = {
        {"N O N E Enter", "Pilot Not Found", "NONE.plt: No such file or directory"},
        {"R O O M Enter", "Not A Pilot File", "ROOM.plt: Is a directory"},
        {"P I P E Enter", "Not A Pilot File", "PIPE.plt: Not a regular file"},
        {"D E M O Enter", "Several Pilots Match",
         "DEMO.plt: Several files match regardless of case"},
        {"L O C K E D Enter", "Pilot Is Read-Only", "LOCKED.plt: Permission denied"},
    };
    for (const Case &c : cases) {
        keys(c.keys);
        EXPECT_TRUE(wait_for(c.line)) << c.keys << "\n" << screen();
        EXPECT_NE(screen().find(c.headline), std::string::npos) << c.keys << "\n" << screen();
        keys("Enter");
        ASSERT_TRUE(wait_gone(c.line)) << c.keys << "\n" << screen();
    }
    keys("Escape");
    expect_terminal_given_back("1");
}

TEST_F(Tmux, ANumberTooWideForItsFieldStaysInsideItAndIsKept) {
    const std::string pilot =
        make_pilot(dir_, "WIDE.plt", "proving_score[0]=-2147483648 proving_level[1]=-128");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("W I D E Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    keys("p");
    ASSERT_TRUE(wait_for("X-Wing - Level:")) << screen();
    std::istringstream rows(screen());
    std::string row;
    for (int y = 1; y <= 17 && std::getline(rows, row); ++y) {
        if (y == 16) {
            EXPECT_NE(row.find("Score: ******* ║"), std::string::npos) << "frame whole: " << row;
        }
        if (y == 17) {
            EXPECT_NE(row.find("Y-Wing - Level: *   Score:   97310 ║"), std::string::npos) << row;
        }
    }
    // Enter through every field confirms the form; the file is as it was.
    keys("Enter Enter Enter Enter Enter Enter Enter Enter");
    ASSERT_TRUE(wait_gone("X-Wing - Level:")) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("y", "WIDE.plt saved"));
    keys("Escape");
    expect_terminal_given_back("1");
    EXPECT_EQ(read_file(dir_ + "/WIDE.plt"), pilot);
}

TEST_F(Tmux, ADirectoryOnTheCommandLineIsWherePilotsAreLookedFor) {
    shell("mkdir '" + dir_ + "/game'");
    make_pilot(dir_ + "/game", "DEMO.plt");
    arguments_ = "'" + dir_ + "/game'";
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("D E M O Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("n"));
    keys("Escape");
    expect_terminal_given_back("1");
}

// --help and --version answer on standard output without a terminal at
// all; mistakes get one line on standard error and status 2.
TEST(CommandLine, HelpVersionAndMistakesNeedNoTerminal) {
    if (auto why = missing_programs({"setsid"})) GTEST_SKIP() << *why;
    struct Case {
        const char *arguments;
        const char *out_starts, *err_starts;
        int status;
    };
    char dir[] = "/tmp/vantorel-cli-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    // Files that are there but cannot be opened by name.
    shell("cd '" + d +
          "' && : >TOOLONGNAME.plt && : >'A B.plt' && : >notes.txt && mkfifo PIPE.plt");
    const std::string too_long = "vantorel: " + d + "/TOOLONGNAME.plt: cannot be opened by name: " +
                                 "a pilot name is at most 8 characters long\n";
    const std::string blank =
        "vantorel: " + d + "/A B.plt: cannot be opened by name: a pilot name holds no blank\n";
    const std::string notes = "vantorel: " + d +
                              "/notes.txt: neither a directory nor a pilot file (the name of a " +
                              "pilot file ends in .plt)\n";
    const std::string pipe = "vantorel: " + d + "/PIPE.plt: neither a directory nor a pilot file\n";
    const Case cases[] = {
        {"--help", "Usage: vantorel [DIRECTORY | FILE.plt]\n", "", 0},
        {"-h", "Usage: vantorel [DIRECTORY | FILE.plt]\n", "", 0},
        {"--version", "vantorel 2.0\n", "", 0},
        {"-V", "vantorel 2.0\n", "", 0},
        {"--version extra", "", "vantorel: '--version' takes nothing else (usage:", 2},
        {"--colour", "", "vantorel: unknown option '--colour' (usage: vantorel [--help", 2},
        {"one two", "", "vantorel: one directory or pilot file at most (usage:", 2},
        {"/no/such/place", "", "vantorel: /no/such/place: No such file or directory\n", 2},
        {"/no/such/DEMO.plt", "", "vantorel: /no/such/DEMO.plt: No such file or directory\n", 2},
        {"TOOLONGNAME.plt", "", too_long.c_str(), 2},
        {"'A B.plt'", "", blank.c_str(), 2},
        {"notes.txt", "", notes.c_str(), 2},
        {"PIPE.plt", "", pipe.c_str(), 2},
    };
    for (const Case &c : cases) {
        // The files are named by their full paths, from /tmp.
        std::string arguments = c.arguments;
        if (std::string(c.err_starts).find(d) != std::string::npos)
            arguments = arguments[0] == '\'' ? "'" + d + "/" + arguments.substr(1)
                                             : "'" + d + "/" + arguments + "'";
        const std::string status =
            shell("cd /tmp && setsid -w '" + binary_dir + "/vantorel' " + arguments +
                  " </dev/null >'" + d + "/out' 2>'" + d + "/err'; echo $?");
        const std::string out = read_file(d + "/out"), err = read_file(d + "/err");
        EXPECT_EQ(status, std::to_string(c.status) + "\n") << c.arguments;
        EXPECT_TRUE(out.starts_with(c.out_starts)) << c.arguments << ": " << out;
        EXPECT_TRUE(err.starts_with(c.err_starts)) << c.arguments << ": " << err;
        if (!err.empty()) {
            EXPECT_EQ(err.find('\n'), err.size() - 1) << c.arguments << ": one line";
        }
        if (*c.out_starts == '\0') {
            EXPECT_TRUE(out.empty()) << c.arguments << ": " << out;
        }
    }
    shell("rm -rf '" + d + "'");
}

// A default 80x24 window with tmux's status line is a pane of 80x23: every
// screen is whole there.
TEST_F(Tmux, AtEightyByTwentyThreeTheListTheMenusAndTheQuestionAreWhole) {
    make_pilot(dir_, "DEMO.plt");
    for (const char *name : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF",
                             "HOTEL", "INDIA", "JULIET"})
        make_pilot(dir_, std::string(name) + ".plt");
    rows_ = 23;
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    EXPECT_EQ(screen().find("too small"), std::string::npos) << screen();
    keys("Tab");
    ASSERT_TRUE(wait_for("Pilots")) << screen();
    for (const char *whole : {"Pilot Name Entry", "║ ALPHA", "║ INDIA", "╚═══════════════"})
        EXPECT_NE(screen().find(whole), std::string::npos) << whole << "\n" << screen();
    keys("Escape");
    ASSERT_TRUE(wait_gone("║ ALPHA")) << screen();
    keys("D E M O Enter");
    ASSERT_TRUE(wait_for("Tour Of Duty")) << screen();
    EXPECT_NE(screen().find("Main Menu"), std::string::npos) << screen();
    keys("h");
    ASSERT_TRUE(wait_for("Ship    Mission    Score   Patch")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_gone("Ship    Mission")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
    EXPECT_NE(screen().find("<Yes>    <No>"), std::string::npos) << screen();
    keys("n");
    ASSERT_TRUE(wait_gone("Save Changes To Pilot?")) << screen();
    keys("Escape");
    expect_terminal_given_back("1");
}

// Under the notice Ctrl+C is the way out: the terminal comes back, nothing
// is written, and the status is an interrupt's.
TEST_F(Tmux, CtrlCUnderTheNoticeQuitsWithoutSaving) {
    const std::string pilot = make_pilot(dir_, "DEMO.plt");
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    keys("D E M O Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    keys("s");
    ASSERT_TRUE(wait_for("Captured")) << screen();
    keys("k");
    ASSERT_TRUE(wait_gone("Captured")) << screen();
    tmux("resize-window -t 0 -x 70 -y 20");
    ASSERT_TRUE(wait_for("Ctrl+C quits without saving.")) << screen();
    keys("y");
    keys("C-c");
    expect_terminal_given_back("130");
    EXPECT_EQ(read_file(dir_ + "/DEMO.plt"), pilot);
}

TEST_F(Tmux, ALargeWindowShowsTheScreenInItsMiddle) {
    columns_ = 200;
    rows_ = 60;
    start("vantorel");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    std::istringstream rows(screen());
    std::string row;
    for (int y = 1; y <= 18 && std::getline(rows, row); ++y) {
        if (y <= 17) {
            EXPECT_EQ(row.find_first_not_of(' '), std::string::npos) << "row " << y << ": " << row;
        } else {
            EXPECT_EQ(row.find("Vantorel"), 60u + 36u) << row;
        }
    }
    // The margin is attribute 0, black on black, not the terminal's own:
    // the title bar's row begins with a background of its own.
    std::istringstream coloured(colours());
    for (int y = 1; y <= 18; ++y) std::getline(coloured, row);
    EXPECT_TRUE(row.starts_with("\x1b[48;")) << row.substr(0, 40);
    keys("Escape");
    expect_terminal_given_back("1");
}

// Debian's xterm says TERM=xterm; its XTERM_VERSION tells its 256 colours,
// which keep the credit line readable. Outside tmux, as a user's xterm.
TEST_F(Tmux, XtermByItsVersionGetsTwoHundredFiftySixColours) {
    hold_ = true;
    start("vantorel", "-u TMUX -u STY TERM=xterm 'XTERM_VERSION=XTerm(379)'");
    record_output();
    release();
    ASSERT_TRUE(wait_for("Pilot Name Entry")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("ENDED")) << screen();
    const std::string out = output();
    EXPECT_NE(out.find("38;5;"), std::string::npos) << "256-colour foregrounds";
    EXPECT_NE(out.find("48;5;"), std::string::npos) << "256-colour backgrounds";
}

// An xterm over ssh says TERM=xterm and nothing more: the editor asks the
// terminal, here the terminal in the middle, which answers colors=256, or
// only the fence, or nothing. A key typed before the editor started, and so
// read during its wait, is kept.
TEST_F(Tmux, AnXtermThatSaysNothingIsAskedForItsColours) {
    struct Case {
        const char *answer;
        const char *title_bar; // the colours of the first row
    };
    constexpr Case cases[] = {
        {"256", "\x1b[38;5;16m\x1b[48;5;37m"},
        {"fence", "\x1b[30m\x1b[46m"},
        {"none", "\x1b[30m\x1b[46m"},
    };
    const std::string socket = socket_;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        use_socket(socket + "-" + c.answer);
        hold_ = true;
        start("vantorel", "-u TMUX TERM=xterm",
              binary_dir + "/tests/test_terminal --answer " + c.answer);
        keys("x");
        release();
        ASSERT_TRUE(wait_for("Pilot Name: X ")) << screen();
        std::istringstream rows(colours());
        std::string title;
        std::getline(rows, title);
        EXPECT_TRUE(title.starts_with(c.title_bar)) << title.substr(0, 40);
        keys("BSpace Escape");
        expect_terminal_given_back("1");
    }
}

// Over a slow link the answers come after the wait, in pieces, each ESC
// on its own: the colours change to 256 then, nothing of the answers is
// typed, and Esc is Esc again once they are in.
TEST_F(Tmux, LateAnswersInPiecesChangeTheColoursAndTypeNothing) {
    start("vantorel", "-u TMUX TERM=xterm",
          binary_dir + "/tests/test_terminal --answer late --done '" + dir_ + "/answered'");
    ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
    ASSERT_TRUE(wait_until([this] { return !read_file(dir_ + "/answered").empty(); }))
        << "the answers were not all sent";
    EXPECT_TRUE(wait_for("\x1b[38;5;16m\x1b[48;5;37m", [this] { return colours(); }))
        << colours().substr(0, 60);
    keys("y");
    ASSERT_TRUE(wait_for("Pilot Name: Y ")) << screen();
    EXPECT_NE(screen().find("Pilot Name: Y         ║"), std::string::npos) << screen();
    EXPECT_EQ(screen().find("Entry Error"), std::string::npos) << screen();
    keys("BSpace Escape");
    expect_terminal_given_back("1");
}

TEST_F(Tmux, ADumbTerminalIsRefusedWithNothingWrittenToIt) {
    hold_ = true;
    start("vantorel", "TERM=dumb");
    record_output();
    release();
    ASSERT_TRUE(wait_for("ENDED")) << screen();
    EXPECT_EQ(read_file(dir_ + "/status"), "2\n");
    const std::string out = output();
    EXPECT_NE(out.find("vantorel: this terminal cannot show a full screen (TERM=dumb)"),
              std::string::npos)
        << out;
    const std::size_t ended = out.find("ENDED");
    EXPECT_EQ(out.substr(0, ended).find('\x1b'), std::string::npos)
        << "no escape sequence reached the terminal";
}

} // namespace
