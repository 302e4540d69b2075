// Fuzz target: the command line, through the parser the program uses. The
// first byte picks the form: even, POSIX arguments (the rest, parted at its
// zero bytes, as argv holds them); odd, a Windows command line (the rest as
// UTF-16LE code units up to the first zero, as GetCommandLineW gives it),
// made UTF-8 as WideCharToMultiByte makes it (a lone surrogate becomes
// U+FFFD) and split as the Windows edition splits it.
//
// The split always gives the program's name first, and its arguments,
// quoted again as a program that starts another quotes them, split back
// into the same arguments. Then read_command_line in the form's style:
// help and version only for exactly one of their spellings and nothing
// else, a mistake told in lines that hold no control character (printed
// on a terminal, they must not move or recolour anything; in POSIX' style
// one line), and the editor only with a path that was one of the
// arguments. Where the path is given, it is looked at from a directory
// holding a pilot, a folder with a pilot in it and a file that is no
// pilot: a start place must be the path itself, or its directory and a
// pilot file the name field can open, and a refusal must be told in
// printable lines too.
#include "editor_harness.h"
#include "finding.h"

#include "app/command_line.h"
#include "app/pilot_names.h"
#include "platform/windows/tables/windows_command_line.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

void put_utf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The UTF-16LE code units of data, up to the first zero one, as UTF-8.
std::string utf8_of_utf16(const std::uint8_t *data, std::size_t size) {
    std::vector<char32_t> units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char32_t unit = data[i] | static_cast<char32_t>(data[i + 1]) << 8;
        if (unit == 0) break;
        units.push_back(unit);
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            put_utf8(out, 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            put_utf8(out, c >= 0xD800 && c <= 0xDFFF ? char32_t{0xFFFD} : c);
        }
    }
    return out;
}

// An argument quoted so that CommandLineToArgvW gives it back whole: in
// quotes, each quote after its backslashes doubled and escaped, and the
// backslashes before the closing quote doubled.
std::string quoted(const std::string &argument) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

void check_split(const std::vector<std::string> &split) {
    if (split.empty()) fail("the split gave not even the program's name");
    std::string again = "vantorel.exe";
    for (std::size_t i = 1; i < split.size(); ++i) again += " " + quoted(split[i]);
    std::vector<std::string> back = split_command_line(again);
    back[0] = split[0];
    if (back != split)
        fail("%zu arguments quoted again split into %zu", split.size() - 1, back.size() - 1);
}

// Text a terminal shows as it is: no C0 control, no DEL, no C1 control in
// its UTF-8 form.
bool printable(const std::string &text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return false;
    }
    return true;
}

// A mistake's text: lines of printable text, each ending in a newline;
// in POSIX' style exactly one.
bool told_in_lines(const CommandMistake &mistake, CommandStyle style) {
    const std::string text = mistake_text(mistake, style);
    if (text.empty() || text.back() != '\n') return false;
    std::size_t start = 0;
    int lines = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (!printable(text.substr(start, end - start))) return false;
        ++lines;
    }
    return style == CommandStyle::windows || lines == 1;
}

bool only(const std::vector<std::string> &arguments, std::initializer_list<const char *> forms) {
    return arguments.size() == 1 && std::any_of(forms.begin(), forms.end(), [&](const char *form) {
               return arguments[0] == form;
           });
}

// Where a path of the command line starts the editor.
void check_start_place(const std::string &path, CommandStyle style) {
    StartPlace place;
    CommandMistake refused;
    if (!find_start_place(path, &place, &refused, style)) {
        if (!told_in_lines(refused, style)) fail("the refusal is not told in printable lines");
        return;
    }
    if (place.pilot_file.empty()) {
        if (place.directory != path) fail("the directory is not the path");
        return;
    }
    if (place.directory + place.pilot_file != path) fail("the place is not the path");
    PilotName name;
    if (pilot_name_of_file(place.pilot_file.c_str(), name) != FileNameKind::pilot)
        fail("the pilot file is no pilot's the field can open");
}

void check_read(const std::vector<std::string> &arguments, CommandStyle style) {
    const bool windows = style == CommandStyle::windows;
    const CommandLine command = read_command_line(arguments, style);
    const bool help = windows ? only(arguments, {"--help", "-h", "/?", "-?", "/h", "/help"})
                              : only(arguments, {"--help", "-h"});
    const bool version = windows ? only(arguments, {"--version", "-V", "/v", "/version"})
                                 : only(arguments, {"--version", "-V"});
    if (help != (command.action == CommandAction::help))
        fail("help is %s for %zu arguments", help ? "missed" : "wrongly given", arguments.size());
    if (version != (command.action == CommandAction::version))
        fail("version is %s for %zu arguments", version ? "missed" : "wrongly given",
             arguments.size());
    if (command.action == CommandAction::error &&
        (command.mistake.what.empty() || !told_in_lines(command.mistake, style)))
        fail("the mistake is not told in printable lines: %s", command.mistake.what.c_str());
    if (command.action != CommandAction::edit) return;
    const auto given = [&](const std::string &argument) {
        return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
    };
    if (!command.pointer && !given("--no-mouse")) fail("the mouse is off unasked");
    if (command.path.empty()) return;
    if (!given(command.path)) fail("the path is none of the arguments");
    check_start_place(command.path, style);
}

// The directory every path is looked at from, made once.
void enter_places() {
    static bool made = false;
    if (made) return;
    enter_scratch();
    write_file("DEMO.plt", Bytes(1706, 1));
    write_file("notes.txt", Bytes(3, 2));
    std::filesystem::create_directory("SUB");
    write_file("SUB/PILOT.plt", Bytes(10, 3));
    made = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    enter_places();
    const bool windows = data[0] % 2 == 1;
    std::vector<std::string> arguments;
    if (windows) {
        std::vector<std::string> split = split_command_line(utf8_of_utf16(data + 1, size - 1));
        check_split(split);
        arguments.assign(split.begin() + 1, split.end());
    } else {
        std::string argument;
        for (std::size_t i = 1; i < size; ++i) {
            if (data[i] != 0) {
                argument += static_cast<char>(data[i]);
                continue;
            }
            arguments.push_back(argument);
            argument.clear();
        }
        if (size > 1) arguments.push_back(argument);
    }
    check_read(arguments, windows ? CommandStyle::windows : CommandStyle::posix);
    return 0;
}
