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
    "  --no-mouse     leave the mouse to the terminal (as VANTOREL_MOUSE=0 does)\n"
    "\n"
    "Examples:\n"
    "  vantorel ~/games/pilots\n"
    "  vantorel ~/games/pilots/DEMO.plt\n"
    "\n"
    "Type a pilot name and press Enter to open its file, or press Tab to\n"
    "complete the name or to choose from the list of the pilots there. Esc in\n"
    "the name field ends the editor. The manual page vantorel(1) tells the rest.\n";

const char *const command_help_windows =
    "Usage: vantorel [FOLDER | FILE.plt]\n"
    "Edit the pilot files NAME.plt of FOLDER, or of the current folder; or open\n"
    "the pilot file FILE.plt at once, in its own folder. A pilot file dropped\n"
    "onto vantorel.exe opens the same way.\n"
    "\n"
    "  /?, /h, /help   show this help and end\n"
    "  /v, /version    show the version and end\n"
    "  --no-mouse      leave the mouse to the console window\n"
    "\n"
    "Examples (a path with blanks goes in quotes):\n"
    "  vantorel \"C:\\Games\\My Game\"\n"
    "  vantorel \"C:\\Games\\My Game\\DEMO.plt\"\n"
    "\n"
    "Type a pilot name and press Enter to open its file, or press Tab to\n"
    "complete the name or to choose from the list of the pilots there. Esc in\n"
    "the name field ends the editor. vantorel.txt, beside vantorel.exe, tells\n"
    "the rest.\n";

const char *const command_version = "vantorel 2.0\n";

namespace {

constexpr const char *usage =
    "usage: vantorel [--help | --version | [--no-mouse] [DIRECTORY | FILE.plt]]";
constexpr const char *usage_windows =
    "usage: vantorel [/? | /v | [--no-mouse] [FOLDER | FILE.plt]]";

// What the platform's users call a directory.
const char *folder_word(CommandStyle style) {
    return style == CommandStyle::windows ? "folder" : "directory";
}

CommandLine mistake(const std::string &what, const std::string &given = "") {
    return CommandLine{CommandAction::error, "", CommandMistake{what, given, true}};
}

bool one_of(const std::string &argument, std::initializer_list<const char *> forms) {
    for (const char *form : forms)
        if (argument == form) return true;
    return false;
}

bool is_help(const std::string &argument, CommandStyle style) {
    return one_of(argument, {"--help", "-h"}) ||
           (style == CommandStyle::windows && one_of(argument, {"/?", "-?", "/h", "/help"}));
}

bool is_version(const std::string &argument, CommandStyle style) {
    return one_of(argument, {"--version", "-V"}) ||
           (style == CommandStyle::windows && one_of(argument, {"/v", "/version"}));
}

// On Windows an option may begin with '/', which begins no path a user types
// on its own ("/" alone is no option there).
bool is_option(const std::string &argument, CommandStyle style) {
    if (argument.size() < 2) return false;
    return argument[0] == '-' || (style == CommandStyle::windows && argument[0] == '/' &&
                                  argument.find_first_of("/\\", 1) == std::string::npos);
}

// The columns a UTF-8 text takes: one a character, whatever its bytes.
std::size_t columns_of(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// text broken into lines of at most MISTAKE_COLUMNS at its blanks, but for
// the blanks of text[keep, keep + kept); each line ends in a newline.
std::string wrapped(const std::string &text, std::size_t keep, std::size_t kept) {
    std::string out, line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        if (to != std::string::npos && to >= keep && to < keep + kept)
            to = text.find(' ', keep + kept);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        if (!line.empty() && columns_of(line) + 1 + columns_of(word) > MISTAKE_COLUMNS) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = to + 1;
    }
    return out + line + "\n";
}

} // namespace

CommandLine read_command_line(const std::vector<std::string> &arguments, CommandStyle style) {
    bool options_done = false;
    bool pointer = true;
    std::vector<std::string> paths;
    std::string option;
    for (const std::string &argument : arguments) {
        if (!options_done && argument == "--") {
            options_done = true;
        } else if (!options_done && argument == "--no-mouse") {
            pointer = false;
        } else if (!options_done && is_option(argument, style)) {
            if (!option.empty()) return mistake("one option at most");
            option = argument;
        } else {
            paths.push_back(argument);
        }
    }
    if (!option.empty()) {
        const bool help = is_help(option, style);
        if (!help && !is_version(option, style))
            return mistake("unknown option '" + option + "'", option);
        if (!paths.empty() || options_done || !pointer)
            return mistake("'" + option + "' takes nothing else", option);
        return CommandLine{help ? CommandAction::help : CommandAction::version, "", {}};
    }
    if (paths.size() > 1) {
        // A path with blanks, not in quotes, comes as several arguments.
        std::string joined = paths[0];
        for (std::size_t i = 1; i < paths.size(); ++i) joined += " " + paths[i];
        std::string why;
        if (platform_path_kind(joined, &why) != PathKind::missing)
            return CommandLine{
                CommandAction::error, "",
                CommandMistake{"put a path with blanks in quotes: \"" + joined + "\"", joined}};
        return mistake(std::string("one ") + folder_word(style) + " or pilot file at most");
    }
    if (paths.size() == 1 && paths[0].empty()) return mistake("an empty name");
    return CommandLine{CommandAction::edit, paths.empty() ? "" : paths[0], {}, pointer};
}

std::string printable_line(const std::string &text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            out += '?';
            i += c1 ? 1 : 0;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool find_start_place(const std::string &path, StartPlace *place, CommandMistake *mistake,
                      CommandStyle style) {
    *place = StartPlace{};
    const auto refuse = [&](const std::string &why) {
        *mistake = CommandMistake{path + ": " + why, path};
        return false;
    };
    const std::string neither =
        std::string("neither a ") + folder_word(style) + " nor a pilot file";
    std::string why;
    switch (platform_path_kind(path, &why)) {
    case PathKind::missing: return refuse(why);
    case PathKind::directory: place->directory = path; return true;
    case PathKind::other: return refuse(neither);
    case PathKind::file: break;
    }
    // The directory keeps its last separator: "/" and "C:\" are directories,
    // where "" and "C:" would be other places.
    const std::size_t cut = path.find_last_of(platform_path_separators);
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    if (cut != std::string::npos) place->directory = path.substr(0, cut + 1);
    PilotName name;
    const FileNameKind kind = pilot_name_of_file(file.c_str(), name);
    if (kind == FileNameKind::not_plt)
        return refuse(neither + " (" + file_name_problem(kind) + ")");
    if (kind != FileNameKind::pilot)
        return refuse(std::string("cannot be opened by name: ") + file_name_problem(kind));
    place->pilot_file = file;
    return true;
}

std::string mistake_text(const CommandMistake &mistake, CommandStyle style) {
    // A control character becomes one '?' wherever it stands, so what was
    // given, made printable, is still found in the text.
    const std::string text = "vantorel: " + printable_line(mistake.what);
    if (style == CommandStyle::posix)
        return text + (mistake.usage ? std::string(" (") + usage + ")" : "") + "\n";
    const std::string given = printable_line(mistake.given);
    const std::size_t keep = given.empty() ? std::string::npos : text.find(given);
    const std::string lines = wrapped(text, keep, keep == std::string::npos ? 0 : given.size());
    return mistake.usage ? lines + usage_windows + "\n" : lines;
}

} // namespace vantorel
