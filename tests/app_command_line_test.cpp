// The command line: --help and --version, the place to start (a directory
// or a pilot file), and every other argument a one-line mistake.
#include "app/command_line.h"
#include "support/editor_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel::test {
namespace {

TEST(CommandLine, ArgumentsChooseWhatTheProgramDoes) {
    struct Case {
        std::vector<std::string> arguments;
        CommandAction action;
        const char *path; // edit: the path; error: words the message holds
    };
    const Case cases[] = {
        {{}, CommandAction::edit, ""},
        {{"/games/pilots"}, CommandAction::edit, "/games/pilots"},
        {{"DEMO.plt"}, CommandAction::edit, "DEMO.plt"},
        {{"--", "-odd-name"}, CommandAction::edit, "-odd-name"},
        {{"-"}, CommandAction::edit, "-"},
        {{"--help"}, CommandAction::help, ""},
        {{"-h"}, CommandAction::help, ""},
        {{"--version"}, CommandAction::version, ""},
        {{"-V"}, CommandAction::version, ""},
        {{"--", "--help"}, CommandAction::edit, "--help"},
        {{"here", "--help"}, CommandAction::error, "'--help' takes nothing else"},
        {{"--version", "extra"}, CommandAction::error, "'--version' takes nothing else"},
        {{"--version", "--help"}, CommandAction::error, "one option at most"},
        {{"-v"}, CommandAction::error, "unknown option '-v'"},
        {{"--colour"}, CommandAction::error, "unknown option '--colour'"},
        {{"one", "two"}, CommandAction::error, "one directory or pilot file at most"},
        {{""}, CommandAction::error, "an empty name"},
    };
    for (const Case &c : cases) {
        std::string where;
        for (const std::string &a : c.arguments) where += " '" + a + "'";
        const CommandLine got = read_command_line(c.arguments, CommandStyle::posix);
        EXPECT_EQ(got.action, c.action) << where;
        if (c.action == CommandAction::edit) {
            EXPECT_EQ(got.path, c.path) << where;
        }
        if (c.action == CommandAction::error) {
            EXPECT_NE(got.error.find(c.path), std::string::npos) << where << ": " << got.error;
            EXPECT_NE(got.error.find("usage: vantorel"), std::string::npos) << where;
            EXPECT_EQ(got.error.find('\n'), std::string::npos) << where << ": one line";
        }
    }
}

// Windows' forms of the options, which POSIX takes for paths.
TEST(CommandLine, WindowsStyleTakesSlashOptionsToo) {
    struct Case {
        const char *argument;
        CommandAction windows, posix;
    };
    constexpr Case cases[] = {
        {"/?", CommandAction::help, CommandAction::edit},
        {"-?", CommandAction::help, CommandAction::error},
        {"/h", CommandAction::help, CommandAction::edit},
        {"/help", CommandAction::help, CommandAction::edit},
        {"/v", CommandAction::version, CommandAction::edit},
        {"/version", CommandAction::version, CommandAction::edit},
        {"--help", CommandAction::help, CommandAction::help},
        {"-V", CommandAction::version, CommandAction::version},
        {"/x", CommandAction::error, CommandAction::edit},
        {"/games/pilots", CommandAction::edit, CommandAction::edit}, // a path, not an option
        {"\\server\\pilots", CommandAction::edit, CommandAction::edit},
        {"/", CommandAction::edit, CommandAction::edit},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(read_command_line({c.argument}, CommandStyle::windows).action, c.windows)
            << c.argument;
        EXPECT_EQ(read_command_line({c.argument}, CommandStyle::posix).action, c.posix)
            << c.argument;
    }
    EXPECT_EQ(read_command_line({"/?", "extra"}, CommandStyle::windows).action,
              CommandAction::error);
}

// Arguments and paths are named in a mistake as typed, but a control
// character in them would reach the terminal and move its cursor or
// recolour it (ESC), or end the line: each shows as '?', C1 controls in
// their UTF-8 form too; other characters, UTF-8 or not, stay.
TEST(CommandLine, AMistakeNamesWhatWasTypedWithNoControlCharacter) {
    struct Case {
        std::vector<std::string> arguments;
        const char *shown; // the mistake begins with this
    };
    const Case cases[] = {
        {{"--x\x1b[2J"}, "unknown option '--x?[2J'"},
        {{"-a\nb"}, "unknown option '-a?b'"},
        {{"-\x7f\xc2\x9b"
          "1m"},
         "unknown option '-??1m'"},
        {{"-\xc3\xa9\xc2\xa0\xff"}, "unknown option '-\xc3\xa9\xc2\xa0\xff'"},
    };
    for (const Case &c : cases) {
        const CommandLine got = read_command_line(c.arguments, CommandStyle::posix);
        EXPECT_EQ(got.action, CommandAction::error) << c.shown;
        EXPECT_TRUE(got.error.starts_with(c.shown)) << got.error;
    }
    StartPlace place;
    std::string error;
    EXPECT_FALSE(find_start_place("NO\x1b]0;title\x07.plt", &place, &error));
    EXPECT_TRUE(error.starts_with("NO?]0;title?.plt: ")) << error;
}

using StartPlaces = EditorTest;

// A folder with a blank in its name, given without quotes, arrives as two
// arguments: the mistake says to put it in quotes.
TEST_F(StartPlaces, APathWithBlanksOutOfQuotesIsToldToTakeThem) {
    std::filesystem::create_directory("My Game");
    const CommandLine got = read_command_line({"My", "Game"});
    EXPECT_EQ(got.action, CommandAction::error);
    EXPECT_EQ(got.error, "put a path with blanks in quotes: \"My Game\"");
    EXPECT_EQ(read_command_line({"No", "Such"}).error.find("one directory or pilot file at most"),
              0u);
}

// Real files of a scratch directory: a directory is where to start, a
// pilot file is opened in its own directory (its name exactly, not a match
// in another case), anything else is one line saying why not.
TEST_F(StartPlaces, APathIsADirectoryOrAPilotFileOrAMistake) {
    std::filesystem::create_directory("game");
    write_pilot("game/demo.plt", patterned_record());
    write_pilot("game/NOTES.txt", patterned_record());
    write_pilot("game/TOOLONGNAME.plt", patterned_record());
    write_pilot("game/A B.plt", patterned_record());
    write_pilot("DEMO.PLT", patterned_record());
    struct Case {
        const char *path;
        const char *directory, *file; // nullptr: a mistake
        const char *words;            // the mistake's words
    };
    const Case cases[] = {
        {"game", "game", "", ""},
        {"game/demo.plt", "game/", "demo.plt", ""},
        {"DEMO.PLT", "", "DEMO.PLT", ""},
        {"game/NOTES.txt", nullptr, nullptr, "neither a directory nor a pilot file"},
        {"game/TOOLONGNAME.plt", nullptr, nullptr, "at most 8 characters"},
        {"game/A B.plt", nullptr, nullptr, "no blank"},
        {"game/NONE.plt", nullptr, nullptr, "game/NONE.plt: "},
    };
    for (const Case &c : cases) {
        StartPlace place;
        std::string error;
        const bool found = find_start_place(c.path, &place, &error);
        EXPECT_EQ(found, c.directory != nullptr) << c.path << ": " << error;
        if (c.directory) {
            EXPECT_EQ(place.directory, c.directory) << c.path;
            EXPECT_EQ(place.pilot_file, c.file) << c.path;
        } else {
            EXPECT_NE(error.find(c.words), std::string::npos) << c.path << ": " << error;
            EXPECT_TRUE(error.starts_with(c.path)) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

} // namespace
} // namespace vantorel::test
