// The check that make test runs after its parts (tools/leftovers.sh): a
// tmux server that a test left running, marked as the run's, is named with
// the program in its pane and ended, and the check fails; once nothing of
// the run is left, it passes.
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace vantorel::test;

TEST(Leftovers, AServerLeftRunningIsNamedAndEndedAndFailsTheCheck) {
    if (auto why = missing_programs({"tmux"})) GTEST_SKIP() << *why;
    if (process_state(getpid()) == 0) GTEST_SKIP() << "no /proc to look for processes in";
    const std::string mark = "leftovers-test-" + std::to_string(getpid());
    const std::string tmux = "tmux -L 'vantorel-test-" + std::to_string(getpid()) + "-leftover' ";
    // Planted: a server of the mark, its pane's program to run ten minutes.
    shell("VANTOREL_TEST_RUN='" + mark + "' " + tmux +
          "-f /dev/null new-session -d 'exec sleep 600' 2>&1");
    const pid_t server = std::atoi(shell(tmux + "display -p '#{pid}'").c_str());
    const pid_t pane = std::atoi(shell(tmux + "display -p '#{pane_pid}'").c_str());
    ASSERT_GT(server, 0);
    ASSERT_GT(pane, 0);
    ASSERT_TRUE(wait_until([pane] {
        return read_file("/proc/" + std::to_string(pane) + "/cmdline").starts_with("sleep");
    }));
    const auto check = [&mark](const char *seconds) {
        return shell("'" + std::string(VANTOREL_SOURCE_DIR) + "/tools/leftovers.sh' '" + mark +
                     "' " + seconds + " 2>&1; echo status $?");
    };

    const std::string found = check("0");
    EXPECT_TRUE(found.ends_with("status 1\n")) << found;
    EXPECT_NE(found.find("  " + std::to_string(server) + " tmux -L"), std::string::npos) << found;
    EXPECT_NE(found.find("  " + std::to_string(pane) + " sleep 600"), std::string::npos) << found;
    EXPECT_TRUE(wait_until([server] { return !running(server); })) << "the server was not ended";
    EXPECT_TRUE(wait_until([pane] { return !running(pane); })) << "its pane was not ended";

    EXPECT_EQ(check("30"), "status 0\n");
    shell(tmux + "kill-server 2>/dev/null");
}

} // namespace
