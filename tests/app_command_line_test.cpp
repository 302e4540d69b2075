// The command line: --help and --version, the place to start (a directory
// or a pilot file), and every other argument a mistake: one line in POSIX'
// style, lines an 80-column console shows whole in Windows'.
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
            const std::string text = mistake_text(got.mistake, CommandStyle::posix);
            EXPECT_NE(got.mistake.what.find(c.path), std::string::npos) << where << ": " << text;
            EXPECT_TRUE(text.starts_with("vantorel: " + got.mistake.what + " (usage: vantorel "))
                << where << ": " << text;
            EXPECT_EQ(text.find('\n'), text.size() - 1) << where << ": one line";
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
        const std::string text = mistake_text(got.mistake, CommandStyle::posix);
        EXPECT_TRUE(text.starts_with(std::string("vantorel: ") + c.shown)) << text;
    }
    StartPlace place;
    CommandMistake refused;
    EXPECT_FALSE(find_start_place("NO\x1b]0;title\x07.plt", &place, &refused));
    for (const CommandStyle style : {CommandStyle::posix, CommandStyle::windows}) {
        const std::string text = mistake_text(refused, style);
        EXPECT_TRUE(text.starts_with("vantorel: NO?]0;title?.plt: ")) << text;
    }
}

// In Windows' style every line fits a standard console: at most 79
// columns (characters, not bytes), broken at blanks, but never inside what
// was given, which has a line of its own where it is longer; the usage
// comes alone on the last line. POSIX' style keeps its one line.
TEST(CommandLine, WindowsMistakesAreLinesOf79ColumnsWithTheUsageAlone) {
    const std::string usage = "usage: vantorel [/? | /v | [--no-mouse] [FOLDER | FILE.plt]]\n";
    const std::string long_path = "C:\\Games\\A Folder With A Very Long Name\\Another Folder "
                                  "Of The Game\\Pilots Of Mine\\DEMO.plt";
    const std::string quoted = "C:\\Users\\Player\\Saved Games\\The Game Itself";
    // 48 columns, 65 bytes: "É", "é" and "Ä" are two bytes each.
    const std::string accented = "Z:\\Été\\Été\\Été\\Été\\Été\\Été\\Été\\Été\\ÄRGERLICH.plt";
    struct Case {
        CommandMistake mistake;
        std::string want;
    };
    const Case cases[] = {
        {{"unknown option '/frobnicate'", "/frobnicate", true},
         "vantorel: unknown option '/frobnicate'\n" + usage},
        {{"one folder or pilot file at most", "", true},
         "vantorel: one folder or pilot file at most\n" + usage},
        {{"C:\\Games\\LONGERNAME.plt: cannot be opened by name: a pilot name is at most 8 "
          "characters long",
          "C:\\Games\\LONGERNAME.plt", false},
         "vantorel: C:\\Games\\LONGERNAME.plt: cannot be opened by name: a pilot name is at\n"
         "most 8 characters long\n"},
        {{long_path + ": The system cannot find the path specified.", long_path, false},
         "vantorel:\n" + long_path + ":\nThe system cannot find the path specified.\n"},
        {{"put a path with blanks in quotes: \"" + quoted + "\"", quoted, false},
         "vantorel: put a path with blanks in quotes:\n\"" + quoted + "\"\n"},
        {{accented + ": No such file exists", accented, false}, // 79 columns
         "vantorel: " + accented + ": No such file exists\n"},
        {{accented + ": No such file exists!", accented, false},
         "vantorel: " + accented + ": No such file\nexists!\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mistake_text(c.mistake, CommandStyle::windows), c.want) << c.mistake.what;
        EXPECT_EQ(mistake_text(c.mistake, CommandStyle::posix),
                  "vantorel: " + c.mistake.what +
                      (c.mistake.usage ? " (usage: vantorel [--help | --version | [--no-mouse] "
                                         "[DIRECTORY | FILE.plt]])"
                                       : "") +
                      "\n")
            << c.mistake.what;
    }
}

// The same mistakes in each platform's words: a folder on Windows.
TEST(CommandLine, WindowsSaysFolderWherePosixSaysDirectory) {
    EXPECT_EQ(read_command_line({"one", "two"}, CommandStyle::windows).mistake.what,
              "one folder or pilot file at most");
    EXPECT_EQ(read_command_line({"one", "two"}, CommandStyle::posix).mistake.what,
              "one directory or pilot file at most");
    EXPECT_EQ(std::string(command_help_windows).find("director"), std::string::npos);
}

using StartPlaces = EditorTest;

// A folder with a blank in its name, given without quotes, arrives as two
// arguments: the mistake says to put it in quotes.
TEST_F(StartPlaces, APathWithBlanksOutOfQuotesIsToldToTakeThem) {
    std::filesystem::create_directory("My Game");
    const CommandLine got = read_command_line({"My", "Game"});
    EXPECT_EQ(got.action, CommandAction::error);
    EXPECT_EQ(got.mistake.what, "put a path with blanks in quotes: \"My Game\"");
    EXPECT_EQ(got.mistake.given, "My Game");
    EXPECT_FALSE(got.mistake.usage);
    EXPECT_EQ(read_command_line({"No", "Such"}, CommandStyle::posix).mistake.what,
              "one directory or pilot file at most");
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
        const char *words;            // the mistake's words, in POSIX' and in Windows' style
        const char *windows_words;
    };
    const Case cases[] = {
        {"game", "game", "", "", ""},
        {"game/demo.plt", "game/", "demo.plt", "", ""},
        {"DEMO.PLT", "", "DEMO.PLT", "", ""},
        {"game/NOTES.txt", nullptr, nullptr, ": neither a directory nor a pilot file (",
         ": neither a folder nor a pilot file ("},
        {"game/TOOLONGNAME.plt", nullptr, nullptr, "at most 8 characters", "at most 8 characters"},
        {"game/A B.plt", nullptr, nullptr, "no blank", "no blank"},
        {"game/NONE.plt", nullptr, nullptr, "game/NONE.plt: ", "game/NONE.plt: "},
    };
    for (const Case &c : cases) {
        for (const CommandStyle style : {CommandStyle::posix, CommandStyle::windows}) {
            StartPlace place;
            CommandMistake mistake;
            const bool found = find_start_place(c.path, &place, &mistake, style);
            EXPECT_EQ(found, c.directory != nullptr) << c.path << ": " << mistake.what;
            if (c.directory) {
                EXPECT_EQ(place.directory, c.directory) << c.path;
                EXPECT_EQ(place.pilot_file, c.file) << c.path;
                continue;
            }
            const char *words = style == CommandStyle::posix ? c.words : c.windows_words;
            EXPECT_NE(mistake.what.find(words), std::string::npos)
                << c.path << ": " << mistake.what;
            EXPECT_TRUE(mistake.what.starts_with(c.path)) << mistake.what;
            EXPECT_EQ(mistake.given, c.path);
            EXPECT_FALSE(mistake.usage) << c.path;
        }
    }
}

} // namespace
} // namespace vantorel::test
