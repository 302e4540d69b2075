// The Debian packages of make dist-linux: their control fields and files
// as dpkg-deb shows them, what those files hold, the amd64 one installed
// into a scratch root with a dpkg database of its own, its program run
// from there and the package removed without a trace, and lintian on both.
#include "support/linux_dist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Packages : public LinuxDistTest {
  protected:
    void SetUp() override {
        need({"dpkg-deb", "dpkg", "lintian", "gzip"});
        if (IsSkipped()) return;
        for (const Architecture &arch : architectures)
            ASSERT_TRUE(fs::exists(package_of(arch)))
                << package_of(arch) << " is not there (make dist-linux)";
    }

    // The package's files, unpacked into the scratch folder; where.
    std::string unpacked(const Architecture &arch) {
        const std::string where = dir_ + "/" + arch.debian;
        EXPECT_EQ(shell("dpkg-deb -x '" + package_of(arch) + "' '" + where + "' && echo done"),
                  "done\n");
        return where;
    }
};

TEST_F(Packages, TheirFieldsNameTheProjectAndNoDependency) {
    for (const Architecture &arch : architectures) {
        SCOPED_TRACE(arch.debian);
        const std::string info = shell("dpkg-deb --info '" + package_of(arch) + "'");
        std::map<std::string, std::string> fields;
        std::set<std::string> members;
        for (const std::string &line : lines_of(info)) {
            std::smatch found;
            if (std::regex_match(line, found, std::regex(R"( ([A-Z][A-Za-z-]*): (.*))")))
                fields[found[1]] = found[2];
            else if (std::regex_match(line, found,
                                      std::regex(R"( +\d+ bytes, +\d+ lines +(\S+).*)")))
                members.insert(found[1]);
        }
        EXPECT_EQ(fields["Package"], "vantorel") << info;
        EXPECT_EQ(fields["Version"], version) << info;
        EXPECT_EQ(fields["Architecture"], arch.debian) << info;
        EXPECT_TRUE(std::regex_match(fields["Maintainer"],
                                     std::regex(R"(Vantorel [a-z]+ <[^@ ]+@[^@ ]+\.[a-z]+>)")))
            << "the Maintainer names the project, with an address: " << fields["Maintainer"];
        EXPECT_TRUE(std::regex_match(fields["Installed-Size"], std::regex(R"([1-9]\d*)"))) << info;
        for (const char *relation : {"Depends", "Pre-Depends", "Recommends", "Suggests"})
            EXPECT_EQ(fields.count(relation), 0u) << relation << " in " << info;
        EXPECT_EQ(members, (std::set<std::string>{"control", "md5sums"})) << info;
    }
}

TEST_F(Packages, TheyHoldTheProgramItsManualPageTheCopyrightAndTheChangelog) {
    // dpkg-deb's listing less sizes and times: mode, owner, path.
    const std::vector<std::string> want = {
        "drwxr-xr-x root/root ./",
        "drwxr-xr-x root/root ./usr/",
        "drwxr-xr-x root/root ./usr/bin/",
        "-rwxr-xr-x root/root ./usr/bin/vantorel",
        "drwxr-xr-x root/root ./usr/share/",
        "drwxr-xr-x root/root ./usr/share/doc/",
        "drwxr-xr-x root/root ./usr/share/doc/vantorel/",
        "-rw-r--r-- root/root ./usr/share/doc/vantorel/changelog.gz",
        "-rw-r--r-- root/root ./usr/share/doc/vantorel/copyright",
        "drwxr-xr-x root/root ./usr/share/man/",
        "drwxr-xr-x root/root ./usr/share/man/man1/",
        "-rw-r--r-- root/root ./usr/share/man/man1/vantorel.1.gz",
    };
    const std::string source = VANTOREL_SOURCE_DIR;
    const std::string licence = read_file(source + "/LICENSE");
    const std::string maintainer =
        shell("dpkg-deb --field '" + package_of(x86_64) + "' Maintainer");
    for (const Architecture &arch : architectures) {
        SCOPED_TRACE(arch.debian);
        std::vector<std::string> listed;
        for (const std::string &line :
             lines_of(shell("dpkg-deb --contents '" + package_of(arch) + "'"))) {
            std::smatch found;
            if (std::regex_match(line, found, std::regex(R"((\S+) (\S+) +\d+ \S+ \S+ (.*))")))
                listed.push_back(found[1].str() + " " + found[2].str() + " " + found[3].str());
            else
                listed.push_back("unread: " + line);
        }
        EXPECT_EQ(listed, want);

        const std::string root = unpacked(arch);
        EXPECT_TRUE(read_file(root + "/usr/bin/vantorel") ==
                    read_file(linux_dist + "/dist/" + folder_of(arch) + "/vantorel"))
            << "the package's program is not the tarball's";
        // Gzipped -n: no file name (flags 0) and time 0.
        for (const char *packed :
             {"/usr/share/man/man1/vantorel.1.gz", "/usr/share/doc/vantorel/changelog.gz"}) {
            const std::string head = read_file(root + packed).substr(0, 8);
            EXPECT_EQ(head, std::string("\x1f\x8b\x08\0\0\0\0\0", 8)) << packed;
        }
        EXPECT_TRUE(shell("gzip -dc '" + root + "/usr/share/man/man1/vantorel.1.gz'") ==
                    read_file(source + "/vantorel.1"))
            << "the manual page is not vantorel.1";
        const std::string copyright = read_file(root + "/usr/share/doc/vantorel/copyright");
        EXPECT_TRUE(copyright.starts_with(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
            << copyright;
        EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"),
                  std::string::npos)
            << copyright;
        EXPECT_NE(licence.find("Copyright (c) "), std::string::npos);
        const std::string holder = licence.substr(licence.find("Copyright (c) ") + 14);
        EXPECT_NE(copyright.find("Copyright: " + holder.substr(0, holder.find('\n'))),
                  std::string::npos)
            << copyright;
        const std::string changelog =
            shell("gzip -dc '" + root + "/usr/share/doc/vantorel/changelog.gz'");
        EXPECT_TRUE(
            changelog.starts_with("vantorel (" + version + ") unstable; urgency=medium\n\n  * "))
            << changelog;
        EXPECT_NE(changelog.find("\n -- " + maintainer.substr(0, maintainer.size() - 1) + "  "),
                  std::string::npos)
            << changelog;
    }
}

// Every path under root, relative to it, folders with a '/' at the end.
std::set<std::string> tree_of(const std::string &root) {
    std::set<std::string> paths;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        paths.insert(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
    return paths;
}

TEST_F(Packages, TheAmd64OneInstallsIntoAScratchRootRunsThereAndGoesWithoutATrace) {
    if (::geteuid() != 0) {
        if (std::getenv("CI")) ADD_FAILURE() << "CI runs as root";
        GTEST_SKIP() << "dpkg installs as root only";
    }
    // The database dpkg keeps, empty: no package installed.
    const std::string root = dir_ + "/root";
    for (const char *folder : {"info", "updates", "triggers"})
        fs::create_directories(root + "/var/lib/dpkg/" + folder);
    for (const char *file : {"status", "available"}) std::ofstream(root + "/var/lib/dpkg/" + file);
    const std::set<std::string> before = tree_of(root);
    const std::string dpkg = "dpkg --root='" + root + "' ";

    const std::string installing = shell(dpkg + "-i '" + package_of(x86_64) + "' 2>&1; echo $?");
    ASSERT_TRUE(installing.ends_with("\n0\n")) << installing;
    EXPECT_EQ(shell(dpkg + "-s vantorel 2>&1 | sed -n 's/^Status: //p'"), "install ok installed\n");
    for (const char *file : {"usr/bin/vantorel", "usr/share/man/man1/vantorel.1.gz",
                             "usr/share/doc/vantorel/copyright"})
        EXPECT_TRUE(fs::exists(root + "/" + file)) << file;
    // Run from that root, which holds nothing but the package and the
    // database.
    std::string chroot = shell("command -v chroot");
    ASSERT_FALSE(chroot.empty()) << "no chroot";
    chroot.pop_back();
    EXPECT_EQ(
        shell("env -i '" + chroot + "' '" + root + "' /usr/bin/vantorel --version; echo status $?"),
        "vantorel " + version + "\nstatus 0\n");

    const std::string removing = shell(dpkg + "--purge vantorel 2>&1; echo $?");
    ASSERT_TRUE(removing.ends_with("\n0\n")) << removing;
    // What dpkg adds of its own (its lock files, the status kept before)
    // is under var/lib/dpkg; nothing else is left, and nothing of the
    // package is left even there.
    const std::set<std::string> after = tree_of(root);
    for (const std::string &path : after) {
        if (!path.starts_with("var/lib/dpkg/")) {
            EXPECT_TRUE(before.contains(path)) << path << " was left";
        }
        EXPECT_EQ(path.find("vantorel"), std::string::npos) << path << " was left";
    }
    EXPECT_EQ(read_file(root + "/var/lib/dpkg/status").find("vantorel"), std::string::npos)
        << read_file(root + "/var/lib/dpkg/status");
}

TEST_F(Packages, LintianFindsNoErrorAndEveryWarningIsExplained) {
    const std::string explained =
        read_file(std::string(VANTOREL_SOURCE_DIR) + "/docs/packaging.md");
    ASSERT_FALSE(explained.empty());
    const std::string report = shell("lintian --no-tag-display-limit '" + package_of(x86_64) +
                                     "' '" + package_of(aarch64) + "' 2>&1; echo status $?");
    EXPECT_TRUE(report.ends_with("status 0\n")) << report;
    for (const std::string &line : lines_of(report)) {
        std::smatch found;
        if (!std::regex_match(line, found, std::regex(R"(([A-Z]): vantorel[^:]*: (\S+).*)")))
            continue;
        EXPECT_NE(found[1], "E") << line;
        if (found[1] == "W") {
            EXPECT_NE(explained.find("`" + found[2].str() + "`"), std::string::npos)
                << line << ": docs/packaging.md does not explain it";
        }
    }
}

} // namespace
} // namespace vantorel::test
