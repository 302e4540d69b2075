// The programs a system test runs: the ones built here, in binary_dir, and
// the others (tmux, GNU screen, make), which a test asks for first: where
// one is missing it is skipped with the names of all that are, and under CI,
// where the install script puts every one of them in place, it fails
// instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

namespace vantorel::test {

inline const std::string binary_dir = VANTOREL_BINARY_DIR;

// The environment's value of name, or otherwise where it is unset or empty.
inline std::string from_env(const char *name, const std::string &otherwise) {
    const char *value = std::getenv(name);
    return value && *value ? value : otherwise;
}

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
