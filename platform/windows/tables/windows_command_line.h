// A Windows command line split into arguments. Windows hands a program its
// command line as one string, and each program splits it; this follows the
// rules of CommandLineToArgvW, which shell32 would bring into the program
// only for this. Pure: no operating-system header, so the native test
// build checks it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The arguments of command line, the program's name first. Arguments are
// parted by spaces and tabs outside double quotes. The name ends at the
// first space or tab, or, when it begins with a quote, at the next quote,
// and takes no escapes. In the arguments after it: 2n backslashes and a
// quote give n backslashes and open or close a quoted part; 2n+1
// backslashes and a quote give n backslashes and a quote; backslashes
// before anything else stay as they are; inside a quoted part two quotes
// give one quote and end the part. An argument that is only quotes is an
// empty argument. Works on UTF-8, or any text whose ASCII bytes are ASCII
// characters.
std::vector<std::string> split_command_line(std::string_view line);

} // namespace vantorel
