// A process's /proc/PID/stat line read for its name and its parent, the
// name taken whole whatever it holds.
#include "platform/posix/tables/proc_stat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProcStat, TheNameAndTheParentAreReadAndAnythingElseIsRefused) {
    struct Case {
        const char *line;
        const char *name; // nullptr: refused
        long parent;
    };
    constexpr Case cases[] = {
        {"24633 (sh) S 24632 24633 24633 34817 24633 4194560 124 0 0 0", "sh", 24632},
        {"812 (tmux: server) S 1 812 812 0 -1 4194624", "tmux: server", 1},
        {"77 (a) b (c)) R 76 77", "a) b (c)", 76},
        {"5 () S 4 5", "", 4},
        {"5 (x) S 4", "x", 4},
        {"5 (x) S -1 5", nullptr, 0},
        {"5 (x) S", nullptr, 0},
        {"5 (x)S 4 5", nullptr, 0},
        {"5 x S 4 5", nullptr, 0},
        {"5 )x( S 4 5", nullptr, 0},
        {"5 (x) S 4x 5", nullptr, 0},
        {"5 (x) S 99999999999999 5", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case &c : cases) {
        std::string_view name = "unset";
        long parent = -7;
        const bool read = vantorel::read_proc_stat(c.line, &name, &parent);
        EXPECT_EQ(read, c.name != nullptr) << c.line;
        if (c.name) {
            EXPECT_EQ(name, std::string_view(c.name)) << c.line;
            EXPECT_EQ(parent, c.parent) << c.line;
        } else {
            EXPECT_EQ(name, "unset") << c.line;
            EXPECT_EQ(parent, -7) << c.line;
        }
    }
}

} // namespace
