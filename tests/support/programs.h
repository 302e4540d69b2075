// The programs a system test runs besides the ones built here (tmux, GNU
// screen, make). A test asks for them first: where one is missing it is
// skipped with the names of all that are, and under CI, where the install
// script puts every one of them in place, it fails instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

namespace vantorel::test {

inline bool on_path(const char *program) {
    const std::string command = std::string("command -v '") + program + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Nothing when every program is there; otherwise why the test cannot run,
// and under CI a failure of the test besides:
//     if (auto why = missing_programs({"tmux"})) GTEST_SKIP() << *why;
inline std::optional<std::string> missing_programs(std::initializer_list<const char *> programs) {
    std::string missing;
    for (const char *program : programs)
        if (!on_path(program)) missing += (missing.empty() ? "" : ", ") + std::string(program);
    if (missing.empty()) return std::nullopt;
    const std::string why = "not installed: " + missing;
    if (std::getenv("CI")) ADD_FAILURE() << why << " (CI installs every group of tools/deps.sh)";
    return why;
}

} // namespace vantorel::test
