// A process's line in /proc/PID/stat, as Linux writes it: "PID (NAME) S
// PPID ...". The name lies between the first '(' and the last ')', so a
// name holding blanks or parentheses is read whole. Pure: the caller reads
// the file.
#pragma once

#include <string_view>

namespace vantorel {

// The process's name and its parent's pid from the line; false when the
// line has not that form (then neither is set).
bool read_proc_stat(std::string_view line, std::string_view *name, long *parent);

} // namespace vantorel
