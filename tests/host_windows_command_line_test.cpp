// The .exe's command line as a player types it in cmd: a .bat run by
// wine's cmd starts vantorel with each form, from the folder it lies in,
// and echoes %ERRORLEVEL% after each; what each printed goes into files of
// its own, standard output apart from standard error. Every mistake is told
// in Windows' words, in lines an 80-column console shows whole. None of these forms
// starts the editor, and under wine the program never waits for a key, so
// the .bat ends at once; a timeout stops it should a form wait after all.
// Built natively and run by the Windows edition's make target
// (mk/windows.mk), with the wine prefix and server it made.
#include "support/tmux.h"
#include "support/windows_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

// A text's lines without their CR LF or LF.
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Where the test's folder is for a Windows program: wine's drive Z: is /.
std::string windows_path(const std::string &path) {
    std::string out = "Z:" + path;
    for (char &c : out)
        if (c == '/') c = '\\';
    return out;
}

class CommandLineInCmd : public ::testing::Test {
  protected:
    void SetUp() override {
        wine_ = wine_program();
        if (auto why = missing_programs({wine_.c_str(), "timeout"})) GTEST_SKIP() << *why;
        char dir[] = "/tmp/vantorel-cmd-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        prefix_ = from_env("WINEPREFIX", windows_build + "/wine");
    }

    void TearDown() override {
        if (!dir_.empty()) shell("rm -rf '" + dir_ + "'");
    }

    std::string dir_;
    std::string wine_;
    std::string prefix_;
};

// The columns of a line of UTF-8: one a character.
std::size_t columns_of(const std::string &line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST_F(CommandLineInCmd, EachFormEndsWithItsStatusAndItsLinesOnItsStream) {
    const std::string version = project_version();
    ASSERT_FALSE(version.empty());
    const std::string folder = windows_path(dir_);
    ASSERT_EQ(::mkdir((dir_ + "/My Game").c_str(), 0755), 0);
    for (const char *name : {"notes.txt", "LONGERNAME.plt", "A B.plt"})
        std::ofstream(dir_ + "/" + name) << "pilot";
    // A path longer than a line, which has a line of its own.
    const std::string long_path =
        folder + "\\a-folder-whose-name-is-long-enough-to-fill-a-line-of-the-console\\NONE.plt";

    enum Stream { out, err };
    // The help; one line; or a mistake's lines, which joined by blanks
    // (the usage's own line apart) are the text, or begin with it.
    enum Print { help, line, mistake, mistake_starting };
    struct Case {
        std::string arguments; // as typed after vantorel in cmd
        int status;
        Stream stream; // where it prints; nothing goes to the other
        Print print;
        std::string text;
        bool usage = false; // a mistake's last line is the usage
    };
    const std::string usage = "Usage: vantorel [FOLDER | FILE.plt]";
    const std::string version_line = "vantorel " + version;
    const std::string neither = ": neither a folder nor a pilot file (the name of a pilot file "
                                "ends in .plt)";
    const std::vector<Case> cases = {
        {"/?", 0, out, help, usage},
        {"-?", 0, out, help, usage},
        {"/h", 0, out, help, usage},
        {"/help", 0, out, help, usage},
        {"/v", 0, out, line, version_line},
        {"/version", 0, out, line, version_line},
        {"--version extra", 2, err, mistake, "'--version' takes nothing else", true},
        {"/? extra", 2, err, mistake, "'/?' takes nothing else", true},
        {"/frobnicate", 2, err, mistake, "unknown option '/frobnicate'", true},
        {"/v /?", 2, err, mistake, "one option at most", true},
        {"\"\"", 2, err, mistake, "an empty name", true},
        {"none one", 2, err, mistake, "one folder or pilot file at most", true},
        // The reason is Windows' own, in the user's language.
        {folder + "\\nothere", 2, err, mistake_starting, folder + "\\nothere: "},
        {long_path, 2, err, mistake_starting, long_path + ": "},
        {folder + "\\My Game", 2, err, mistake,
         "put a path with blanks in quotes: \"" + folder + "\\My Game\""},
        {"NUL", 2, err, mistake, "NUL" + neither},
        {folder + "\\notes.txt", 2, err, mistake, folder + "\\notes.txt" + neither},
        {folder + "\\LONGERNAME.plt", 2, err, mistake,
         folder + "\\LONGERNAME.plt: cannot be opened by name: a pilot name is at most 8 "
                  "characters long"},
        {"\"" + folder + "\\A B.plt\"", 2, err, mistake,
         folder + "\\A B.plt: cannot be opened by name: a pilot name holds no blank"},
    };

    // cmd finds vantorel.exe in the folder it is in, as in the game's folder.
    shell("cp '" + windows_build + "/vantorel.exe' '" + dir_ + "/vantorel.exe'");
    std::ofstream bat(dir_ + "/forms.bat", std::ios::binary);
    bat << "@echo off\r\n";
    for (std::size_t i = 0; i < cases.size(); ++i)
        bat << "vantorel " << cases[i].arguments << " >" << i << ".out 2>" << i << ".err\r\n"
            << "echo form " << i << " status %ERRORLEVEL%\r\n";
    // Else cmd ends with the last form's status.
    bat << "exit /b 0\r\n";
    bat.close();

    const std::string echoed =
        shell("cd '" + dir_ + "' && WINEPREFIX='" + prefix_ + "' WINEDEBUG=-all timeout -k 5 60 '" +
              wine_ + "' cmd /c forms.bat </dev/null 2>&1; echo ended $?");
    ASSERT_TRUE(echoed.ends_with("ended 0\n")) << "the .bat did not end by itself\n" << echoed;
    std::map<std::size_t, int> statuses;
    const std::regex form_line(R"(form (\d+) status (\d+))");
    for (const std::string &said : lines_of(echoed)) {
        std::smatch m;
        if (std::regex_match(said, m, form_line)) statuses[std::stoul(m[1])] = std::stoi(m[2]);
    }

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE("vantorel " + c.arguments);
        EXPECT_TRUE(statuses.contains(i) && statuses[i] == c.status) << echoed;
        const std::string printed = read_file(dir_ + "/" + std::to_string(i) + ".out");
        const std::string errors = read_file(dir_ + "/" + std::to_string(i) + ".err");
        EXPECT_EQ(c.stream == out ? errors : printed, "") << "on the other stream";
        const std::vector<std::string> lines = lines_of(c.stream == out ? printed : errors);
        if (lines.empty()) {
            ADD_FAILURE() << "printed nothing";
            continue;
        }
        switch (c.print) {
        case line:
            EXPECT_EQ(lines.size(), 1u) << printed;
            EXPECT_EQ(lines[0], c.text);
            break;
        case mistake:
        case mistake_starting: {
            // Lines an 80-column console shows whole, in Windows' words.
            for (const std::string &l : lines)
                EXPECT_TRUE(columns_of(l) <= 79 || l == long_path + ":") << l;
            EXPECT_EQ(errors.find("director"), std::string::npos) << errors;
            std::vector<std::string> told = lines;
            if (c.usage) {
                EXPECT_EQ(told.back(),
                          "usage: vantorel [/? | /v | [--no-mouse] [FOLDER | FILE.plt]]");
                told.pop_back();
            }
            std::string joined;
            for (const std::string &l : told) joined += (joined.empty() ? "" : " ") + l;
            if (c.print == mistake)
                EXPECT_EQ(joined, "vantorel: " + c.text) << errors;
            else
                EXPECT_TRUE(joined.starts_with("vantorel: " + c.text)) << errors;
            break;
        }
        case help:
            // The Windows help, whole, which sends the player to the manual
            // beside the .exe, not to a manual page.
            EXPECT_EQ(lines[0], c.text);
            EXPECT_EQ(lines.back(), "the rest.") << printed;
            for (const char *has : {"/?, /h, /help", "/v, /version", "vantorel.txt"})
                EXPECT_NE(printed.find(has), std::string::npos) << has << "\n" << printed;
            EXPECT_EQ(printed.find("vantorel(1)"), std::string::npos) << printed;
            break;
        }
    }
}

} // namespace
} // namespace vantorel::test
