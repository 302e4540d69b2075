// The editor's command line: --help, --version, or the place to start: a
// directory whose pilots to edit, or a pilot file to open at once. Read
// before the screen is touched, so that the first two and every mistake are
// answered on the standard streams alone.
#pragma once

#include "platform/platform.h"

#include <string>
#include <vector>

namespace vantorel {

enum class CommandAction {
    edit,    // run the editor, from path when it is not empty
    help,    // print command_help and end with status 0
    version, // print command_version and end with status 0
    error,   // print mistake_text(mistake) on standard error and end with status 2
};

// A mistake to tell on standard error (mistake_text gives its lines).
struct CommandMistake {
    std::string what;   // what was wrong, in one line without the program's name
    std::string given;  // the part of what that repeats what was given (a path, an option)
    bool usage = false; // the usage follows
};

struct CommandLine {
    CommandAction action = CommandAction::edit;
    std::string path;       // edit: a directory or a pilot file; empty for the current directory
    CommandMistake mistake; // error: what was wrong
    bool pointer = true;    // edit: the screen answers the mouse (--no-mouse: not)
};

// Reads the arguments after the program's name. --help (-h) or --version
// (-V) alone ask for those, and in Windows' style /?, -?, /h, /help and /v,
// /version too; otherwise at most one argument, the path, which may follow
// "--" when its name begins with '-', and --no-mouse with it. Anything else
// is a mistake; several arguments that together name a path are one
// without its quotes.
CommandLine read_command_line(const std::vector<std::string> &arguments,
                              CommandStyle style = platform_command_style);

// Where the editor starts for a path of the command line: the directory to
// make the current one ("" to stay) and the pilot file there to open at
// once ("" for none).
struct StartPlace {
    std::string directory;
    std::string pilot_file;
};

// Looks at path on the platform: a directory is the place; a file whose
// name is NAME.plt with a NAME the name field can hold is opened in its
// own directory. False with why in *mistake for anything else, in the
// words of style's users.
bool find_start_place(const std::string &path, StartPlace *place, CommandMistake *mistake,
                      CommandStyle style = platform_command_style);

// The widest line of a mistake in Windows' style: one column short of a
// standard console's 80, which would wrap a full line's end.
inline constexpr int MISTAKE_COLUMNS = 79;

// The text that tells mistake, beginning "vantorel: " and ending in a
// newline. In POSIX' style it is one line, with the usage in brackets at
// its end. In Windows' style its lines are at most MISTAKE_COLUMNS
// characters, broken at blanks but never inside what was given (which,
// longer than a line, has a line of its own), and the usage has a line of
// its own.
std::string mistake_text(const CommandMistake &mistake,
                         CommandStyle style = platform_command_style);

// text as a line a terminal shows as it stands: each control character
// (C0, DEL, and C1 in its UTF-8 form), which could move the cursor, end
// the line or change the colours, becomes '?', as ls shows it. A mistake
// names the arguments and paths as typed, and they may hold anything.
std::string printable_line(const std::string &text);

// The texts printed for --help (in Windows' style, command_help_windows)
// and --version, each ending in a newline.
extern const char *const command_help;
extern const char *const command_help_windows;
extern const char *const command_version;

} // namespace vantorel
