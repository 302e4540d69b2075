// The command line split as CommandLineToArgvW splits it.
#include "platform/windows/tables/windows_command_line.h"

namespace vantorel {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> split_command_line(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    if (!line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        arguments.emplace_back(line.substr(1, close == line.npos ? line.npos : close - 1));
        i = close == line.npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && !blank(line[i])) ++i;
        arguments.emplace_back(line.substr(0, i));
    }
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return arguments;

    std::string argument;
    // Quotes counted as CommandLineToArgvW counts them: 1 inside a quoted
    // part, 0 outside. Within a run of quotes, one opens a part, the next
    // closes it and the third is a quote of the text, which leaves the
    // part closed.
    int quotes = 0;
    std::size_t backslashes = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (blank(c) && quotes == 0) {
            arguments.push_back(argument);
            argument.clear();
            backslashes = 0;
            while (i < line.size() && blank(line[i])) ++i;
            if (i == line.size()) return arguments;
            continue;
        }
        ++i;
        if (c != '"') {
            argument += c;
            backslashes = c == '\\' ? backslashes + 1 : 0;
            continue;
        }
        // Half the backslashes before a quote stay; an odd one out makes
        // the quote a character.
        argument.resize(argument.size() - backslashes / 2);
        if (backslashes % 2 == 1) {
            argument.back() = '"';
        } else {
            ++quotes;
        }
        backslashes = 0;
        for (; i < line.size() && line[i] == '"'; ++i) {
            if (++quotes == 3) {
                argument += '"';
                quotes = 0;
            }
        }
        if (quotes == 2) quotes = 0;
    }
    arguments.push_back(argument);
    return arguments;
}

} // namespace vantorel
