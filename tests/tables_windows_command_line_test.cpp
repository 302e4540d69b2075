// Windows command lines split into arguments as CommandLineToArgvW splits
// them (the same cases are compared with shell32 itself under wine, in the
// Windows suite).
#include "platform/windows/tables/windows_command_line.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

TEST(WindowsCommandLine, SplitsAsCommandLineToArgvW) {
    struct Case {
        const char *line;
        Arguments want;
    };
    const Case cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"\"C:\\my prog\\x.exe\" a", {"C:\\my prog\\x.exe", "a"}},
        {"\"a b\"c d", {"a b", "c", "d"}},
        {"pro\"g a", {"pro\"g", "a"}},
        {"\"pro g", {"pro g"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog\ta\t\tb", {"prog", "a", "b"}},
        {"prog a ", {"prog", "a"}},
        {"prog   ", {"prog"}},
        {"", {""}},
        {"prog \"\"", {"prog", ""}},
        {"prog a \"\" b", {"prog", "a", "", "b"}},
        {"prog a\\\\\\b d\"e f\"g h", {"prog", "a\\\\\\b", "de fg", "h"}},
        {"prog a\\\\\\\"b c d", {"prog", "a\\\"b", "c", "d"}},
        {"prog a\\\\\\\\\"b c\" d e", {"prog", "a\\\\b c", "d", "e"}},
        {"prog \"a\\\\\"", {"prog", "a\\"}},
        {"prog \\\\server\\share", {"prog", "\\\\server\\share"}},
        {"prog a\"b\"\" c d", {"prog", "ab\"", "c", "d"}},
        {"prog \"a\"\"b c\"", {"prog", "a\"b", "c"}},
        {"prog \"\"\"\"", {"prog", "\""}},
        {"prog \"\"\"\"\"\"", {"prog", "\"\""}},
        {"prog \"a\"\"\"b", {"prog", "a\"b"}},
        {"prog a\"\"b", {"prog", "ab"}},
        {"prog \"\"\"a\"\"\" b", {"prog", "\"a\"", "b"}},
        {"vantorel.exe \"C:\\Games\\Pilots \\\"", {"vantorel.exe", "C:\\Games\\Pilots \""}},
        {"vantorel.exe \"C:\\Spiele\\Pilotenkanzel\"",
         {"vantorel.exe", "C:\\Spiele\\Pilotenkanzel"}},
        {"vantorel.exe C:\\Pil\xc3\xb6ten", {"vantorel.exe", "C:\\Pil\xc3\xb6ten"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vantorel::split_command_line(c.line), c.want) << "line: " << c.line;
}

} // namespace
