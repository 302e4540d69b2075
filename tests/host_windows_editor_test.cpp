// The Windows edition's vantorel.exe run under wine in a tmux pane, as a
// player runs it in a console window: wine's console draws the program's
// screen buffer into the pane and turns the keys tmux sends into console
// key records. The main screen and its colours, the keys of the field
// editor, a pilot edited and saved byte for byte as the Linux build saves
// it, a pilot named with Ç, the program's own lines beyond ASCII, and
// Windows' words. Built natively and run by the Windows edition's make
// target once the .exe is built (mk/windows.mk), with the wine prefix and
// server it made.
//
// What wine's console in a terminal cannot show is tested in the Windows
// suite on a console of its own (tests/windows_console_test.cpp): resizes
// (wine sends no size events from a terminal), the cursor's shape (wine
// shows none), the window's close (wine ends the process on SIGHUP without
// the control handler), and the user's screen coming back (wine keeps no
// copy of what the pane showed before).
#include "support/wine_tmux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace vantorel::test {
namespace {

class WineTmux : public WineInTmux {
  protected:
    // Raw bytes into the pane: wine takes unmodified Home and End only in
    // their CSI H and CSI F forms, which tmux does not send for them.
    void raw(const char *hex) { tmux(std::string("send-keys -t 0 -H ") + hex); }

    void expect_ended(const char *status) {
        ASSERT_TRUE(wait_for("ENDED")) << screen();
        EXPECT_EQ(read_file(dir_ + "/status"), std::string(status) + "\n");
    }

    // Row y (from 1) of the pane, as text or with its colours.
    static std::string row_of(const std::string &pane_rows, int y) {
        std::istringstream rows(pane_rows);
        std::string line;
        for (int i = 0; i < y && std::getline(rows, line);) ++i;
        return line;
    }
    std::string row(int y) { return row_of(colours(), y); }

    // The credit line moves while the program waits for a key: the top
    // rows change.
    bool top_rows_change() {
        const auto top = [this] {
            const std::string now = screen();
            return row_of(now, 3) + row_of(now, 4) + row_of(now, 5);
        };
        const std::string before = top();
        return wait_until([&] { return top() != before; });
    }
};

// Wine sends attribute 07 (light grey on black) as the terminal's default
// colours, not as 37 on 40, so the desktop's grey shows in the pane's own.
TEST_F(WineTmux, TheMainScreenShowsThePcColoursOrTheMonochromeLook) {
    struct Case {
        const char *env;
        const char *title_bar;   // black on cyan; in mono 70h, black on grey
        const char *name_window; // white on blue; in mono 0Fh, bright
        const char *credit_box;  // magenta on grey; in mono 0Fh
    };
    const Case cases[] = {
        {"", "\x1b[30m\x1b[46m", "\x1b[97m\x1b[44m╔", "\x1b[35m\x1b[47m╔"},
        {"NO_COLOR=1", "\x1b[30m\x1b[47m", "\x1b[97m╔═══", "\x1b[97m╔═══════════ Shameless"},
    };
    const std::string socket = socket_;
    for (const Case &c : cases) {
        SCOPED_TRACE(*c.env ? c.env : "colour");
        use_socket(socket + "-" + std::to_string(&c - cases));
        start_exe(c.env);
        ASSERT_TRUE(ready()) << screen();
        ASSERT_TRUE(wait_for("Shameless Plug")) << screen();
        EXPECT_TRUE(row(1).starts_with(c.title_bar)) << row(1).substr(0, 40);
        EXPECT_NE(row(3).find(c.name_window), std::string::npos) << row(3);
        EXPECT_NE(row(3).find(c.credit_box), std::string::npos) << row(3);
        EXPECT_NE(screen().find(" <Enter>-Select   <Esc>-Exit"), std::string::npos) << screen();
        EXPECT_TRUE(top_rows_change()) << "the credit line stands still";
        keys("Escape");
        expect_ended("1");
    }
}

// The name field through wine's console gives what it gives on the Linux
// build for the same keys: overtyping, Home and End, Left and Right, Del
// and Backspace, and the cursor after them.
TEST_F(WineTmux, TheFieldEditorsKeysDoWhatTheyDoOnLinux) {
    const auto field_after_keys = [this](bool windows) {
        if (windows)
            start_exe();
        else
            start("vantorel");
        EXPECT_TRUE(windows ? ready() : wait_for("Pilot Name:")) << screen();
        keys("a b c");
        EXPECT_TRUE(wait_for("Pilot Name: ABC ")) << screen();
        raw("1b 5b 48"); // Home
        keys("x");
        raw("1b 5b 46"); // End
        keys("y Left BSpace Left DC");
        raw("1b 5b 48");
        keys("Right z");
        EXPECT_TRUE(wait_for("Pilot Name: XZ")) << screen();
        const std::string field =
            row_of(screen(), 7) + " at " + pane("#{cursor_x},#{cursor_y},#{cursor_flag}");
        keys("Escape");
        expect_ended("1");
        return field;
    };
    const std::string socket = socket_;
    use_socket(socket + "-linux");
    const std::string on_linux = field_after_keys(false);
    use_socket(socket + "-windows");
    EXPECT_EQ(field_after_keys(true), on_linux);
}

// The same keys on the Linux build and on the .exe change the sample pilot
// alike, byte for byte.
TEST_F(WineTmux, ThePilotIsSavedAsTheLinuxBuildSavesIt) {
    ASSERT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/DEMO.plt'").c_str()), 0);
    const std::string sample = read_file(dir_ + "/DEMO.plt");
    ASSERT_EQ(sample.size(), 1706u);
    const auto edit = [this](bool windows) {
        if (windows)
            start_exe();
        else
            start("vantorel");
        ASSERT_TRUE(windows ? ready() : wait_for("Pilot Name:")) << screen();
        edit_and_save_demo();
        expect_ended("1");
    };
    const std::string socket = socket_;
    use_socket(socket + "-linux");
    edit(false);
    const std::string linux_saved = read_file(dir_ + "/DEMO.plt");
    use_socket(socket + "-windows");
    std::ofstream(dir_ + "/DEMO.plt", std::ios::binary | std::ios::trunc) << sample;
    edit(true);
    const std::string windows_saved = read_file(dir_ + "/DEMO.plt");
    EXPECT_EQ(windows_saved.size(), 1706u);
    EXPECT_NE(windows_saved, sample);
    EXPECT_EQ(windows_saved, linux_saved);
}

// Finding a pilot as on Linux: Tab completes a name and opens the pilot
// list on real files, and a pilot file given as the argument (as a drop on
// the .exe gives it) opens at once, saved in its own folder.
TEST_F(WineTmux, TabTheListAndAPilotFileArgumentFindThePilot) {
    for (const char *name : {"ALPHA.plt", "albert.PLT", "BRAVO.plt"})
        ASSERT_EQ(
            std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/" + name + "'").c_str()),
            0);
    const std::string socket = socket_;
    use_socket(socket + "-tab");
    start_exe();
    ASSERT_TRUE(ready()) << screen();
    keys("b Tab");
    ASSERT_TRUE(wait_for("Pilot Name: BRAVO")) << screen();
    keys("a l Tab");
    ASSERT_TRUE(wait_for("Pilots")) << screen();
    EXPECT_NE(screen().find("║ ALBERT                ║"), std::string::npos) << screen();
    keys("Down Enter");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    EXPECT_NE(screen().find("Pilot Name: ALPHA"), std::string::npos) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("n", "Pilot Name: ALPHA"));
    keys("Escape");
    expect_ended("1");

    ASSERT_EQ(::mkdir((dir_ + "/game").c_str(), 0755), 0);
    ASSERT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/game/DEMO.plt'").c_str()),
              0);
    ASSERT_EQ(
        std::system(
            ("'" + binary_dir + "/make_pilot' '" + dir_ + "/want.bin' pilot_status=2").c_str()),
        0);
    use_socket(socket + "-file");
    start_exe("", "'game\\DEMO.plt'");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    keys("s k");
    ASSERT_TRUE(wait_for("Main Menu")) << screen();
    ASSERT_NO_FATAL_FAILURE(leave_answering("y", "DEMO.plt saved"));
    keys("Escape");
    expect_ended("1");
    EXPECT_EQ(read_file(dir_ + "/game/DEMO.plt"), read_file(dir_ + "/want.bin"));
}

// The program's own lines beyond ASCII (here the mistake of a path that is
// not there) reach the console as the characters they are, accented,
// Cyrillic and Chinese alike, whatever the console's code page; redirected
// to a file, they are UTF-8 with Windows' line ends.
TEST_F(WineTmux, LinesBeyondAsciiShowInTheConsoleAndAreUtf8InAFile) {
    const std::string here = "Z:" + dir_;
    const std::string paths[] = {
        "C:\\Games\\Été vide\\NOPE.plt",
        "ÄRGER.plt",
        here + "\\Пилоты\\飛行士.plt",
    };
    const std::string socket = socket_;
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        use_socket(socket + "-" + std::to_string(&path - paths));
        start_exe("", "'" + path + "'");
        expect_ended("2");
        EXPECT_NE(screen().find("vantorel: " + path + ": "), std::string::npos) << screen();
    }

    const std::string status = shell(
        "cd '" + dir_ + "' && WINEPREFIX='" + prefix_ + "' WINEDEBUG=-all '" + wine_ + "' '" +
        windows_build + "/vantorel.exe' 'ÄRGER.plt' </dev/null >out.txt 2>err.txt; " + "echo $?");
    EXPECT_EQ(status, "2\n");
    EXPECT_EQ(read_file(dir_ + "/out.txt"), "");
    const std::string bytes = read_file(dir_ + "/err.txt");
    EXPECT_TRUE(bytes.starts_with("vantorel: \xC3\x84RGER.plt: ")) << bytes;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << bytes;
    EXPECT_EQ(bytes.find('\n'), bytes.size() - 1) << "one line: " << bytes;
}

// Windows' words in the name window: Tab lists files only (a folder named
// like a pilot is none, so the one pilot is completed at once), and the box
// says why a folder, a device's name or a character Windows allows in no
// file name is no pilot.
TEST_F(WineTmux, TheListHoldsFilesOnlyAndTheBoxesSayWhyInWindowsWords) {
    ASSERT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + dir_ + "/DEMO.plt'").c_str()), 0);
    ASSERT_EQ(::mkdir((dir_ + "/DIR.plt").c_str(), 0755), 0);
    // Linux files that wine shows, which no Windows file could be.
    for (const char *name : {"nul.plt", "A|B.plt"}) std::ofstream(dir_ + "/" + name) << "pilot";
    start_exe();
    ASSERT_TRUE(ready()) << screen();
    keys("Tab");
    ASSERT_TRUE(wait_for("Pilot Name: DEMO")) << screen();
    struct Case {
        const char *typed, *headline, *line;
    };
    const Case cases[] = {
        {"dir", "Not A Pilot File", "DIR.plt: a folder, not a file"},
        {"nul", "Not A Pilot File", "NUL.plt: a device name, not a file"},
        {"a<b", "Pilot Not Found", "A<B.plt: Windows allows no < in a file name"},
        {"a>b", "Pilot Not Found", "A>B.plt: Windows allows no > in a file name"},
        {"a:b", "Pilot Not Found", "A:B.plt: Windows allows no : in a file name"},
        {"a\"b", "Pilot Not Found", "A\"B.plt: Windows allows no \" in a file name"},
        {"a|b", "Pilot Not Found", "A|B.plt: Windows allows no | in a file name"},
        {"a?b", "Pilot Not Found", "A?B.plt: Windows allows no ? in a file name"},
        {"a*b", "Pilot Not Found", "A*B.plt: Windows allows no * in a file name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        keys(std::string("-l '") + c.typed + "'");
        keys("Enter");
        ASSERT_TRUE(wait_for(c.line)) << screen();
        EXPECT_NE(screen().find(c.headline), std::string::npos) << screen();
        keys("Enter");
        ASSERT_TRUE(wait_for("Pilot Name: " + std::string(c.line, std::strchr(c.line, '.'))))
            << screen();
    }
    keys("Escape");
    expect_ended("1");
}

// A console window too small for the screen shows the notice, and Ctrl+C
// there quits without saving; wine's console in a terminal reports Ctrl+C
// as a signal, which the driver takes for the key. Wine sends no resize,
// so the window is small from the start.
TEST_F(WineTmux, CtrlCUnderTheNoticeQuits) {
    columns_ = 70;
    rows_ = 20;
    start_exe();
    ASSERT_TRUE(ready("Ctrl+C quits without saving.")) << screen();
    EXPECT_NE(screen().find("Console window too small: 70x20"), std::string::npos) << screen();
    keys("C-c");
    expect_ended("130");
}

// Ç typed in the pane reaches the program as wine's console makes it of
// the terminal's C3h 87h: code 128, which opens ç.plt, and the save goes
// into that file (which Windows opened by the name typed, Ç.plt).
TEST_F(WineTmux, CCedillaTypedOpensItsPilotAndTheSaveGoesIntoIt) {
    const std::string make = "'" + binary_dir + "/make_pilot' '" + dir_;
    ASSERT_EQ(std::system((make + "/ç.plt'").c_str()), 0);
    ASSERT_EQ(std::system((make + "/want.bin' pilot_status=2").c_str()), 0);
    start_exe();
    ASSERT_TRUE(ready()) << screen();
    edit_and_save_c_cedilla("Ç.plt saved");
    keys("Escape");
    expect_ended("1");
    EXPECT_EQ(read_file(dir_ + "/ç.plt"), read_file(dir_ + "/want.bin"));
}

// A folder that tells case apart, which wine itself cannot make: the
// Windows suite's case test, run here on it. Wine reads the Linux names in
// UTF-8 in a UTF-8 locale.
TEST_F(WineTmux, InAFolderThatTellsCaseApartTwoSuchNamesAreSeveral) {
    const std::string folder = dir_ + "/case";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    for (const char *name : {"DEMO.PLT", "demo.plt", "Ç.PLT", "ç.plt", "Other.plt"})
        std::ofstream(folder + "/" + name) << "pilot";
    const std::string out = shell("cd '" + dir_ + "' && VANTOREL_CASE_FOLDER='Z:" + folder +
                                  "' LANG=C.UTF-8 WINEPREFIX='" + prefix_ + "' WINEDEBUG=-all '" +
                                  wine_ + "' '" + windows_build +
                                  "/tests/windows_tests.exe' --gtest_also_run_disabled_tests "
                                  "--gtest_filter='WindowsPilotFilesCaseSensitive.*' "
                                  "</dev/null 2>&1; echo status $?");
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("status 0\n")) << out;
}

} // namespace
} // namespace vantorel::test
