// The command line: --help and --version, the directory of the pilots, and
// every other argument a one-line mistake.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vantorel;

TEST(CommandLine, ArgumentsChooseWhatTheProgramDoes) {
    struct Case {
        std::vector<std::string> arguments;
        CommandAction action;
        const char *directory; // edit: the directory; error: words the message holds
    };
    const Case cases[] = {
        {{}, CommandAction::edit, ""},
        {{"/games/pilots"}, CommandAction::edit, "/games/pilots"},
        {{"--", "-odd-name"}, CommandAction::edit, "-odd-name"},
        {{"-"}, CommandAction::edit, "-"},
        {{"--help"}, CommandAction::help, ""},
        {{"here", "--help"}, CommandAction::help, ""},
        {{"--version"}, CommandAction::version, ""},
        {{"--version", "--help"}, CommandAction::help, ""},
        {{"--", "--help"}, CommandAction::edit, "--help"},
        {{"-h"}, CommandAction::error, "unknown option '-h'"},
        {{"--colour"}, CommandAction::error, "unknown option '--colour'"},
        {{"one", "two"}, CommandAction::error, "one directory at most"},
        {{""}, CommandAction::error, "an empty directory name"},
    };
    for (const Case &c : cases) {
        std::string where;
        for (const std::string &a : c.arguments) where += " '" + a + "'";
        const CommandLine got = read_command_line(c.arguments);
        EXPECT_EQ(got.action, c.action) << where;
        if (c.action == CommandAction::edit) {
            EXPECT_EQ(got.directory, c.directory) << where;
        }
        if (c.action == CommandAction::error) {
            EXPECT_NE(got.error.find(c.directory), std::string::npos) << where << ": " << got.error;
            EXPECT_NE(got.error.find("usage: vantorel"), std::string::npos) << where;
            EXPECT_EQ(got.error.find('\n'), std::string::npos) << where << ": one line";
        }
    }
}

} // namespace
