// make install and make uninstall, run from the top Makefile against this
// build directory (without building it again: -o build) into scratch
// DESTDIRs: what install puts where PREFIX and DESTDIR say, and that
// uninstall with the same PREFIX and DESTDIR takes away exactly that.
#include "support/programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto why = vantorel::test::missing_programs({"make", "cmake"})) GTEST_SKIP() << *why;
        char pattern[] = "/tmp/vantorel-install-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(fs::exists(fs::path(VANTOREL_BINARY_DIR) / "vantorel"))
            << "the program is not built in " << VANTOREL_BINARY_DIR;
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs make TARGET with PREFIX and DESTDIR (a directory under the
    // scratch one); its output goes to make.log there. The exit status.
    int make(const char *target, const std::string &prefix, const std::string &destdir) {
        // The variables of an outer make (make test) must not reach this one.
        const std::string command = "env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -C '" +
                                    std::string(VANTOREL_SOURCE_DIR) + "' -o build BUILD='" +
                                    VANTOREL_BINARY_DIR + "' PREFIX='" + prefix + "' DESTDIR='" +
                                    (dir_ / destdir).string() + "' " + target + " >>'" +
                                    (dir_ / "make.log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Every file (not directory) under DESTDIR destdir, relative to it.
    std::set<std::string> files(const std::string &destdir) const {
        std::set<std::string> found;
        const fs::path root = dir_ / destdir;
        if (!fs::exists(root)) return found;
        for (const auto &entry : fs::recursive_directory_iterator(root))
            if (!entry.is_directory()) found.insert(fs::relative(entry.path(), root).string());
        return found;
    }

    std::string log() const { return read(dir_ / "make.log"); }

    static std::string read(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
};

TEST_F(InstallTest, PutsTheProgramAndItsManualPageUnderDestdirAndPrefix) {
    ASSERT_EQ(make("install", "/usr", "pkg"), 0) << log();

    const std::set<std::string> want = {"usr/bin/vantorel", "usr/share/man/man1/vantorel.1"};
    EXPECT_EQ(files("pkg"), want) << log();

    const fs::path program = dir_ / "pkg/usr/bin/vantorel";
    EXPECT_EQ(::access(program.c_str(), X_OK), 0) << "the program is not executable";
    EXPECT_EQ(read(program), read(fs::path(VANTOREL_BINARY_DIR) / "vantorel"))
        << "the program installed is not the one of this build";
    EXPECT_EQ(read(dir_ / "pkg/usr/share/man/man1/vantorel.1"),
              read(fs::path(VANTOREL_SOURCE_DIR) / "vantorel.1"));
}

TEST_F(InstallTest, UninstallRemovesExactlyWhatInstallPutThere) {
    // Another program's files beside ours, and a second install elsewhere
    // made after this one: neither may be touched.
    fs::create_directories(dir_ / "pkg/usr/bin");
    fs::create_directories(dir_ / "pkg/usr/share/man/man1");
    std::ofstream(dir_ / "pkg/usr/bin/other") << "other";
    std::ofstream(dir_ / "pkg/usr/share/man/man1/other.1") << "other";
    ASSERT_EQ(make("install", "/usr", "pkg"), 0) << log();
    ASSERT_EQ(make("install", "/opt/vantorel", "elsewhere"), 0) << log();

    ASSERT_EQ(make("uninstall", "/usr", "pkg"), 0) << log();
    const std::set<std::string> others = {"usr/bin/other", "usr/share/man/man1/other.1"};
    EXPECT_EQ(files("pkg"), others) << log();
    const std::set<std::string> second = {"opt/vantorel/bin/vantorel",
                                          "opt/vantorel/share/man/man1/vantorel.1"};
    EXPECT_EQ(files("elsewhere"), second) << log();

    // Nothing left to remove is not an error.
    EXPECT_EQ(make("uninstall", "/usr", "pkg"), 0) << log();
    ASSERT_EQ(make("uninstall", "/opt/vantorel", "elsewhere"), 0) << log();
    EXPECT_EQ(files("elsewhere"), std::set<std::string>{}) << log();
}

} // namespace
