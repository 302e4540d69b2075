// Reading the command line.
#include "app/command_line.h"

namespace vantorel {

const char *const command_help =
    "Usage: vantorel [DIRECTORY]\n"
    "Edit the pilot files NAME.plt of DIRECTORY, or of the current directory.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Type a pilot name and press Enter to open its file; Esc in the name field\n"
    "ends the editor. The manual page vantorel(1) tells the rest.\n";

const char *const command_version = "vantorel 2.0\n";

namespace {

constexpr const char *usage = "usage: vantorel [--help | --version | DIRECTORY]";

CommandLine mistake(const std::string &what) {
    return CommandLine{CommandAction::error, "", what + " (" + usage + ")"};
}

} // namespace

CommandLine read_command_line(const std::vector<std::string> &arguments) {
    bool help = false, version = false, options_done = false;
    std::vector<std::string> directories;
    std::string unknown;
    for (const std::string &argument : arguments) {
        if (!options_done && argument == "--") {
            options_done = true;
        } else if (!options_done && argument == "--help") {
            help = true;
        } else if (!options_done && argument == "--version") {
            version = true;
        } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
            if (unknown.empty()) unknown = argument;
        } else {
            directories.push_back(argument);
        }
    }
    if (help) return CommandLine{CommandAction::help, "", ""};
    if (version) return CommandLine{CommandAction::version, "", ""};
    if (!unknown.empty()) return mistake("unknown option '" + unknown + "'");
    if (directories.size() > 1) return mistake("one directory at most");
    if (directories.size() == 1 && directories[0].empty())
        return mistake("an empty directory name");
    return CommandLine{CommandAction::edit, directories.empty() ? "" : directories[0], ""};
}

} // namespace vantorel
