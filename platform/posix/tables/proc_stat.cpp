// The name and parent of a process from its /proc/PID/stat line.
#include "platform/posix/tables/proc_stat.h"

#include <cstdlib>

namespace vantorel {

bool read_proc_stat(std::string_view line, std::string_view *name, long *parent) {
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    // After the name: a blank, the state letter, a blank, the parent's pid.
    std::string_view rest = line.substr(close + 1);
    if (rest.size() < 4 || rest[0] != ' ' || rest[2] != ' ') return false;
    rest.remove_prefix(3);
    long pid = 0;
    std::size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
        if (pid > 1'000'000'000) return false;
        pid = pid * 10 + (rest[digits] - '0');
    }
    if (digits == 0 || (digits < rest.size() && rest[digits] != ' ')) return false;
    *name = line.substr(open + 1, close - open - 1);
    *parent = pid;
    return true;
}

} // namespace vantorel
