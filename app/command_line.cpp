// Reading the command line, and where its path says to start.
#include "app/command_line.h"

#include "app/pilot_names.h"
#include "platform/platform.h"

#include <cstring>

namespace vantorel {

const char *const command_help =
    "Usage: vantorel [DIRECTORY | FILE.plt]\n"
    "Edit the pilot files NAME.plt of DIRECTORY, or of the current directory;\n"
    "or open the pilot file FILE.plt at once, in its own directory.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Type a pilot name and press Enter to open its file, or press Tab to\n"
    "complete the name or to choose from the list of the pilots there. Esc in\n"
    "the name field ends the editor. The manual page vantorel(1) tells the rest.\n";

const char *const command_version = "vantorel 2.0\n";

namespace {

constexpr const char *usage = "usage: vantorel [--help | --version | DIRECTORY | FILE.plt]";

CommandLine mistake(const std::string &what) {
    return CommandLine{CommandAction::error, "", what + " (" + usage + ")"};
}

bool is_help(const std::string &argument) {
    return argument == "--help" || argument == "-h";
}

bool is_version(const std::string &argument) {
    return argument == "--version" || argument == "-V";
}

} // namespace

CommandLine read_command_line(const std::vector<std::string> &arguments) {
    bool options_done = false;
    std::vector<std::string> paths;
    std::string option;
    for (const std::string &argument : arguments) {
        if (!options_done && argument == "--") {
            options_done = true;
        } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
            if (!option.empty()) return mistake("one option at most");
            option = argument;
        } else {
            paths.push_back(argument);
        }
    }
    if (!option.empty()) {
        if (!is_help(option) && !is_version(option))
            return mistake("unknown option '" + option + "'");
        if (!paths.empty() || options_done) return mistake("'" + option + "' takes nothing else");
        return CommandLine{is_help(option) ? CommandAction::help : CommandAction::version, "", ""};
    }
    if (paths.size() > 1) return mistake("one directory or pilot file at most");
    if (paths.size() == 1 && paths[0].empty()) return mistake("an empty name");
    return CommandLine{CommandAction::edit, paths.empty() ? "" : paths[0], ""};
}

bool find_start_place(const std::string &path, StartPlace *place, std::string *error) {
    *place = StartPlace{};
    std::string why;
    switch (platform_path_kind(path, &why)) {
    case PathKind::missing: *error = path + ": " + why; return false;
    case PathKind::directory: place->directory = path; return true;
    case PathKind::other: *error = path + ": neither a directory nor a pilot file"; return false;
    case PathKind::file: break;
    }
    // The directory keeps its last separator: "/" and "C:\" are directories,
    // where "" and "C:" would be other places.
    const std::size_t cut = path.find_last_of(platform_path_separators);
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    if (cut != std::string::npos) place->directory = path.substr(0, cut + 1);
    PilotName name;
    const FileNameKind kind = pilot_name_of_file(file.c_str(), name);
    if (kind == FileNameKind::not_plt) {
        *error = path + ": neither a directory nor a pilot file (" + file_name_problem(kind) + ")";
        return false;
    }
    if (kind != FileNameKind::pilot) {
        *error = path + ": cannot be opened by name: " + file_name_problem(kind);
        return false;
    }
    place->pilot_file = file;
    return true;
}

} // namespace vantorel
