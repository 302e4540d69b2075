// What the host tests of the Linux edition (tests/host_linux_*.cpp) need
// to find: the folder where make dist-linux put the tarballs and the
// packages, and the same folder of the second build, made from a copy of
// the tree at another path. The make target that runs them (mk/linux.mk)
// names both in the environment; run by hand, the first is the project's
// build-linux and the tests of the second are skipped. Each architecture
// with the names its files carry.
#pragma once

#include "support/tmux.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace vantorel::test {

inline const std::string linux_dist =
    from_env("VANTOREL_LINUX_DIST", std::string(VANTOREL_SOURCE_DIR) + "/build-linux");
inline const std::string linux_dist_again = from_env("VANTOREL_LINUX_DIST_AGAIN", "");

inline const std::string version = VANTOREL_VERSION;

struct Architecture {
    const char *uname;  // uname -m, in the tarball's name
    const char *debian; // Debian's, in the package's
    int elf_machine;    // e_machine of its ELF header
};
inline constexpr Architecture x86_64{"x86_64", "amd64", 62};
inline constexpr Architecture aarch64{"aarch64", "arm64", 183};
inline constexpr Architecture architectures[] = {x86_64, aarch64};

// The folder the tarball holds, and the tarball and the package themselves.
inline std::string folder_of(const Architecture &arch) {
    return "vantorel-" + version + "-linux-" + arch.uname;
}
inline std::string tarball_of(const Architecture &arch, const std::string &dist = linux_dist) {
    return dist + "/" + folder_of(arch) + ".tar.gz";
}
inline std::string package_of(const Architecture &arch, const std::string &dist = linux_dist) {
    return dist + "/vantorel_" + version + "_" + arch.debian + ".deb";
}

// The time every file of the build carries: SOURCE_DATE_EPOCH, else the
// date of the tree's last commit, as tools/dist_archive.py takes it.
inline long long build_time() {
    const std::string given = from_env("SOURCE_DATE_EPOCH", "");
    if (!given.empty()) return std::atoll(given.c_str());
    const std::string found =
        shell("git -C '" + std::string(VANTOREL_SOURCE_DIR) + "' log -1 --format=%ct 2>/dev/null");
    return found.empty() ? -1 : std::atoll(found.c_str());
}

// A test of the built files, with a scratch folder of its own, dir_, and
// the programs it runs asked for first.
class LinuxDistTest : public ::testing::Test {
  protected:
    void need(std::initializer_list<const char *> programs) {
        if (auto why = missing_programs(programs)) GTEST_SKIP() << *why;
        char dir[] = "/tmp/vantorel-dist-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
    }

    void TearDown() override {
        if (!dir_.empty()) shell("rm -rf '" + dir_ + "'");
    }

    std::string dir_;
};

} // namespace vantorel::test
