// The editor's command line: --help, --version, or the directory whose
// pilots to edit. Read before the screen is touched, so that the first two
// and every mistake are answered on the standard streams alone.
#pragma once

#include <string>
#include <vector>

namespace vantorel {

enum class CommandAction {
    edit,    // run the editor, in directory when it is not empty
    help,    // print command_help and end with status 0
    version, // print command_version and end with status 0
    error,   // print error on standard error and end with status 2
};

struct CommandLine {
    CommandAction action = CommandAction::edit;
    std::string directory; // edit: where the pilots are; empty for the current directory
    std::string error;     // error: one line, naming the mistake and the usage
};

// Reads the arguments after the program's name. --help or --version
// anywhere wins (help first); otherwise at most one argument, a directory,
// which may follow "--" when its name begins with '-'.
CommandLine read_command_line(const std::vector<std::string> &arguments);

// The texts printed for --help and --version, each ending in a newline.
extern const char *const command_help;
extern const char *const command_version;

} // namespace vantorel
