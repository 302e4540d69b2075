// The zip of make dist-windows: what it holds, and that it is the same
// bytes whoever makes it from the same commit, wherever and whenever. Built
// natively and run by the Windows edition's make target once it has made
// the zip (mk/windows.mk).
#include "support/pe_program.h"
#include "support/tmux.h"
#include "support/windows_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

// One entry of a zip's central directory, as far as its bytes go.
struct ZipEntry {
    std::string name;
    std::uint32_t made_by, flags, method, time, date, crc, size, internal, external, extra;

    bool operator==(const ZipEntry &) const = default;
};

// The central directory of a zip, in its order.
std::vector<ZipEntry> zip_entries(const std::string &zip) {
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) throw std::runtime_error("no end of the central directory");
    std::vector<ZipEntry> entries;
    std::size_t at = u32(zip, end + 16);
    for (int i = 0; i < u16(zip, end + 10); ++i) {
        if (u32(zip, at) != 0x02014B50) throw std::runtime_error("not a central directory entry");
        const std::size_t name = u16(zip, at + 28), extra = u16(zip, at + 30);
        const std::size_t comment = u16(zip, at + 32);
        entries.push_back({zip.substr(at + 46, name), u16(zip, at + 4), u16(zip, at + 8),
                           u16(zip, at + 10), u16(zip, at + 12), u16(zip, at + 14),
                           u32(zip, at + 16), u32(zip, at + 24), u16(zip, at + 36),
                           u32(zip, at + 38), static_cast<std::uint32_t>(extra + comment)});
        at += 46 + name + extra + comment;
    }
    return entries;
}

// A scratch directory, gone with its object however the test ends.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        char dir[] = "/tmp/vantorel-zip-XXXXXX";
        if (mkdtemp(dir)) path = dir;
    }
    ~ScratchDir() {
        if (!path.empty()) shell("rm -rf '" + path + "'");
    }
};

TEST(WindowsZip, HoldsTheProgramAndItsTextsWithCrLfLineEnds) {
    if (auto why = missing_programs({"unzip"})) GTEST_SKIP() << *why;
    const std::string folder = "vantorel-" + project_version() + "-windows-x64";
    const std::string zip = from_env("VANTOREL_WINDOWS_ZIP", windows_build + "/" + folder + ".zip");
    ASSERT_FALSE(read_file(zip).empty()) << zip << " is missing: make dist-windows makes it";
    std::istringstream listing(shell("unzip -Z1 '" + zip + "'"));
    std::set<std::string> names;
    for (std::string name; std::getline(listing, name);) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{folder + "/", folder + "/vantorel.exe",
                                            folder + "/README.txt", folder + "/vantorel.txt"}));
    const auto member = [&](const char *name) {
        return shell("unzip -p '" + zip + "' '" + folder + "/" + name + "'");
    };

    for (const char *name : {"README.txt", "vantorel.txt"}) {
        const std::string text = member(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_TRUE(text.ends_with("\r\n")) << name;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool cr_alone = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
            const bool lf_alone = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
            if (cr_alone || lf_alone) {
                ADD_FAILURE() << name << ": " << (cr_alone ? "CR" : "LF") << " alone at byte " << i;
                break;
            }
        }
    }
    // The players' own texts, line for line, in plain ASCII lines that an
    // 80-column console shows whole.
    for (const char *name : {"README.txt", "vantorel.txt"}) {
        const std::string source =
            read_file(VANTOREL_SOURCE_DIR "/platform/windows/" + std::string(name));
        ASSERT_FALSE(source.empty()) << name;
        std::string want;
        for (char c : source) want += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_TRUE(member(name) == want) << name << " is not platform/windows/" << name;
        std::istringstream lines(source);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            const bool plain = std::all_of(line.begin(), line.end(),
                                           [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
            EXPECT_TRUE(plain && line.size() <= 78) << name << " line " << number << ": " << line;
        }
    }

    // The program without its symbols, its resources kept, with no time in
    // it and the checksum of its bytes.
    const std::string program = member("vantorel.exe");
    const PeProgram shipped = read_pe(program);
    EXPECT_EQ(shipped.time_stamp, 0u);
    EXPECT_EQ(shipped.checksum, pe_checksum(program, shipped.checksum_at));
    for (const auto &s : shipped.sections)
        EXPECT_FALSE(s.name.starts_with(".debug") || s.name.starts_with("/")) << s.name;
    const PeProgram built = read_pe(read_file(windows_build + "/vantorel.exe"));
    ASSERT_EQ(shipped.resources.size(), built.resources.size());
    for (std::size_t i = 0; i < shipped.resources.size(); ++i)
        EXPECT_TRUE(shipped.resources[i].data == built.resources[i].data) << "resource " << i;
}

// Two clean clones of the last commit, at paths of other lengths, built one
// after the other, the second with another umask and time zone: the same
// zip byte for byte, entry by entry, and the program in it with no time
// and a valid checksum. What is not committed is not in the clones. Each
// is built as a newcomer builds it: nothing of the make that runs the test
// reaches it (its variables are in the environment too, and under CI
// WERROR=ON would build elsewhere).
TEST(WindowsZip, TwoCleanClonesMakeTheSameZip) {
    if (auto why = missing_programs({"git", "make", "unzip"})) GTEST_SKIP() << *why;
    const std::string source = VANTOREL_SOURCE_DIR;
    if (shell("git -C '" + source + "' rev-parse --is-inside-work-tree 2>/dev/null") != "true\n")
        GTEST_SKIP() << source << " is no git clone: there is no commit to clone";
    const std::string when = shell("git -C '" + source + "' log -1 --format=%ct");
    ASSERT_FALSE(when.empty());
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string jobs = from_env("VANTOREL_JOBS", "2");
    const std::string zip_name = "vantorel-" + project_version() + "-windows-x64.zip";
    struct Build {
        std::string tree, setting;
    };
    const Build builds[] = {
        {scratch.path + "/a/main", ""},
        {scratch.path + "/second/a-longer-path/tree", "umask 077; export TZ=Asia/Kathmandu; "},
    };
    std::vector<std::string> zips;
    for (const Build &build : builds) {
        const std::string said =
            shell("git clone -q '" + source + "' '" + build.tree + "' 2>&1 && cd '" + build.tree +
                  "' && (" + build.setting +
                  "env -i PATH=\"$PATH\" HOME=\"$HOME\" ${TZ:+TZ=\"$TZ\"} make dist-windows JOBS=" +
                  jobs + ") >make.log 2>&1; echo status $?; tail -20 make.log");
        ASSERT_TRUE(said.starts_with("status 0\n")) << build.tree << ":\n" << said;
        zips.push_back(read_file(build.tree + "/build-windows/" + zip_name));
        ASSERT_FALSE(zips.back().empty()) << build.tree;
    }

    const auto [at, _] =
        std::mismatch(zips[0].begin(), zips[0].end(), zips[1].begin(), zips[1].end());
    EXPECT_TRUE(zips[0] == zips[1]) << "they differ from byte " << at - zips[0].begin();
    const std::vector<ZipEntry> entries = zip_entries(zips[0]);
    EXPECT_EQ(entries, zip_entries(zips[1]));

    // The entries in their order, each at the time of the last commit (in
    // UTC, to the even second, as a zip holds it), Unix modes and nothing
    // else of the machine.
    const std::time_t commit = std::stoll(when);
    std::tm utc{};
    gmtime_r(&commit, &utc);
    const std::uint32_t date = (utc.tm_year - 80) << 9 | (utc.tm_mon + 1) << 5 | utc.tm_mday;
    const std::uint32_t time = utc.tm_hour << 11 | utc.tm_min << 5 | utc.tm_sec / 2;
    const std::string folder = zip_name.substr(0, zip_name.size() - 4) + "/";
    struct Want {
        std::string name;
        std::uint32_t external;
    };
    const Want wants[] = {
        {folder, 040755u << 16 | 0x10},
        {folder + "vantorel.exe", 0100755u << 16},
        {folder + "README.txt", 0100644u << 16},
        {folder + "vantorel.txt", 0100644u << 16},
    };
    ASSERT_EQ(entries.size(), std::size(wants));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry &e = entries[i];
        EXPECT_EQ(e.name, wants[i].name);
        EXPECT_EQ(e.external, wants[i].external) << e.name;
        EXPECT_EQ(e.made_by >> 8, 3u) << e.name << ": made on Unix, whose modes these are";
        EXPECT_EQ(e.date, date) << e.name;
        EXPECT_EQ(e.time, time) << e.name;
        EXPECT_EQ(e.flags, 0u) << e.name;
        EXPECT_EQ(e.internal, 0u) << e.name;
        EXPECT_EQ(e.extra, 0u) << e.name << ": no extra fields, which hold owners and times";
    }

    std::vector<std::string> programs;
    for (const Build &build : builds)
        programs.push_back(shell("unzip -p '" + build.tree + "/build-windows/" + zip_name + "' '" +
                                 folder + "vantorel.exe'"));
    EXPECT_TRUE(programs[0] == programs[1]) << "the programs in the zips differ";
    const PeProgram program = read_pe(programs[0]);
    EXPECT_EQ(program.time_stamp, 0u);
    EXPECT_EQ(program.checksum, pe_checksum(programs[0], program.checksum_at));
    EXPECT_NE(program.checksum, 0u);
}

} // namespace
} // namespace vantorel::test
