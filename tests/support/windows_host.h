// What the host tests of the Windows edition (tests/host_windows_*.cpp,
// built natively) need to find: the Windows build and wine. The make
// target that runs them (mk/windows.mk) names both in the environment;
// run by hand, the defaults are the project's build-windows and Debian's
// wine.
#pragma once

#include "support/programs.h"

#include <regex>
#include <string>
#include <sys/stat.h>

namespace vantorel::test {

inline const std::string windows_build =
    from_env("VANTOREL_WINDOWS_BUILD", std::string(VANTOREL_SOURCE_DIR) + "/build-windows");

// Debian's 64-bit loader where it is installed: the wine script would want
// the 32-bit one too.
inline std::string wine_program() {
    struct stat info {};
    const bool loader = ::stat("/usr/lib/wine/wine64", &info) == 0;
    return from_env("VANTOREL_WINE", loader ? "/usr/lib/wine/wine64" : "wine");
}

// The project's version, as the Windows build was configured with it.
inline std::string project_version() {
    std::smatch m;
    const std::string cache = read_file(windows_build + "/CMakeCache.txt");
    if (!std::regex_search(cache, m, std::regex("CMAKE_PROJECT_VERSION:STATIC=([0-9.]+)")))
        return "";
    return m[1];
}

} // namespace vantorel::test
