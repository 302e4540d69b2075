// The .exe's command line as a player types it in cmd: a .bat run by
// wine's cmd starts vantorel with each form, from the folder it lies in,
// and echoes %ERRORLEVEL% after each; what each printed goes into files of
// its own, standard output apart from standard error. None of these forms
// starts the editor, and under wine the program never waits for a key, so
// the .bat ends at once; a timeout stops it should a form wait after all.
// Built natively and run by the Windows edition's make target
// (mk/windows.mk), with the wine prefix and server it made.
#include "support/tmux.h"
#include "support/windows_host.h"

#include <gtest/gtest.h>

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

TEST_F(CommandLineInCmd, EachFormEndsWithItsStatusAndItsLinesOnItsStream) {
    const std::string version = project_version();
    ASSERT_FALSE(version.empty());
    const std::string folder = windows_path(dir_);
    ASSERT_EQ(::mkdir((dir_ + "/My Game").c_str(), 0755), 0);

    enum Stream { out, err };
    enum Print { help, line, line_starting };
    struct Case {
        std::string arguments; // as typed after vantorel in cmd
        int status;
        Stream stream; // where it prints; nothing goes to the other
        Print print;   // the help, one line, or one line that begins with...
        std::string line;
    };
    const std::string usage = "Usage: vantorel [FOLDER | FILE.plt]";
    const std::string version_line = "vantorel " + version;
    const std::vector<Case> cases = {
        {"/?", 0, out, help, usage},
        {"-?", 0, out, help, usage},
        {"/h", 0, out, help, usage},
        {"/help", 0, out, help, usage},
        {"/v", 0, out, line, version_line},
        {"/version", 0, out, line, version_line},
        {"--version extra", 2, err, line_starting, "vantorel: '--version' takes nothing else"},
        {"/? extra", 2, err, line_starting, "vantorel: '/?' takes nothing else"},
        {"/frobnicate", 2, err, line_starting, "vantorel: unknown option '/frobnicate'"},
        // The reason is Windows' own, in the user's language.
        {folder + "\\nothere", 2, err, line_starting, "vantorel: " + folder + "\\nothere: "},
        {folder + "\\My Game", 2, err, line,
         "vantorel: put a path with blanks in quotes: \"" + folder + "\\My Game\""},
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
        case line_starting:
            EXPECT_EQ(lines.size(), 1u) << (c.stream == out ? printed : errors);
            if (c.print == line)
                EXPECT_EQ(lines[0], c.line);
            else
                EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
            break;
        case help:
            // The Windows help, whole, which sends the player to the manual
            // beside the .exe, not to a manual page.
            EXPECT_EQ(lines[0], c.line);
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
