// When a message the Windows edition ends on waits for a key: only in a
// console window of the program's own, never under wine.
#include "platform/windows/tables/windows_console_owner.h"

#include <gtest/gtest.h>

namespace vantorel::test {
namespace {

TEST(WindowsConsoleOwner, OnlyAConsoleOfTheProgramsOwnClosesWithIt) {
    struct Case {
        unsigned long processes;
        bool wine;
        bool closes;
    };
    constexpr Case cases[] = {
        {1, false, true},  // a double-click, a drop, a shortcut
        {2, false, false}, // started from cmd or PowerShell
        {3, false, false}, // from a shell in Windows Terminal, with its helper
        {0, false, false}, // the count failed: no wait rather than a hang
        {1, true, false},  // wine from a Linux shell: the terminal stays
        {2, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(console_closes_at_exit(c.processes, c.wine), c.closes)
            << c.processes << " processes" << (c.wine ? " under wine" : "");
}

} // namespace
} // namespace vantorel::test
