// The tarballs of make dist-linux: each one folder holding the program, its
// manual page, the players' README and the licence, with fixed owners,
// modes and times; the program static and position-independent for its
// architecture; and every file to ship, tarballs and packages, the same
// bytes when built again from a copy of the tree at another path.
#include "support/linux_dist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

// The little-endian number of size bytes at offset of bytes (0 past the end).
std::uint64_t little_endian(const std::string &bytes, std::size_t offset, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 |
                (offset + i < bytes.size() ? static_cast<unsigned char>(bytes[offset + i]) : 0);
    return value;
}

// Of a 64-bit ELF file: its type, its machine and whether a program header
// names an interpreter (the dynamic loader a dynamic program needs).
struct ElfLook {
    std::uint64_t type, machine;
    bool interpreter;
};

ElfLook elf_look(const std::string &elf) {
    constexpr std::uint64_t pt_interp = 3;
    const std::uint64_t headers = little_endian(elf, 32, 8);
    const std::uint64_t size = little_endian(elf, 54, 2), count = little_endian(elf, 56, 2);
    bool interpreter = false;
    for (std::uint64_t i = 0; i < count; ++i)
        interpreter = interpreter || little_endian(elf, headers + i * size, 4) == pt_interp;
    return {little_endian(elf, 16, 2), little_endian(elf, 18, 2), interpreter};
}

class Tarballs : public LinuxDistTest {
  protected:
    void SetUp() override {
        need({"tar"});
        if (IsSkipped()) return;
        for (const Architecture &arch : architectures)
            ASSERT_TRUE(fs::exists(tarball_of(arch)))
                << tarball_of(arch) << " is not there (make dist-linux)";
    }
};

TEST_F(Tarballs, EachIsOneFolderOwnedByNobodyWithFixedModesAndTheLastCommitsTime) {
    const std::time_t when = build_time();
    ASSERT_GT(when, 0) << "no commit to take the time from";
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&when));
    const std::string source = VANTOREL_SOURCE_DIR;
    for (const Architecture &arch : architectures) {
        SCOPED_TRACE(arch.uname);
        const std::string folder = folder_of(arch), tarball = tarball_of(arch);
        struct Entry {
            const char *mode;
            std::string name, from; // from: the file it is a copy of
        };
        const Entry entries[] = {
            {"drwxr-xr-x", "", ""},
            {"-rwxr-xr-x", "vantorel", linux_dist + "/dist/" + folder + "/vantorel"},
            {"-rw-r--r--", "vantorel.1", source + "/vantorel.1"},
            {"-rw-r--r--", "README.txt", source + "/platform/posix/README.txt"},
            {"-rw-r--r--", "LICENSE", source + "/LICENSE"},
        };
        // 0/0 without --numeric-owner: the entries name no owner or group.
        std::string want;
        for (const Entry &entry : entries)
            want += std::string(entry.mode) + " 0/0 " +
                    (entry.from.empty() ? "0" : std::to_string(fs::file_size(entry.from))) + " " +
                    stamp + " " + folder + "/" + entry.name + "\n";
        EXPECT_EQ(shell("TZ=UTC tar --full-time -tvzf '" + tarball + "' | sed 's/  */ /g'"), want);
        // gzip -n: no file name (flags 0) and time 0.
        EXPECT_EQ(read_file(tarball).substr(0, 8), std::string("\x1f\x8b\x08\0\0\0\0\0", 8));

        ASSERT_EQ(shell("tar -xzf '" + tarball + "' -C '" + dir_ + "' && echo done"), "done\n");
        for (const Entry &entry : entries) {
            if (entry.from.empty()) continue;
            EXPECT_TRUE(read_file(dir_ + "/" + folder + "/" + entry.name) == read_file(entry.from))
                << entry.name << " is not " << entry.from;
        }
        // ET_DYN with no interpreter: static and position-independent.
        const ElfLook look = elf_look(read_file(dir_ + "/" + folder + "/vantorel"));
        EXPECT_EQ(look.type, 3u) << "not position-independent";
        EXPECT_EQ(look.machine, static_cast<std::uint64_t>(arch.elf_machine));
        EXPECT_FALSE(look.interpreter) << "the program needs a dynamic loader";
    }
}

TEST_F(Tarballs, EveryFileToShipIsTheSameBytesBuiltAgainFromACopyOfTheTreeElsewhere) {
    if (linux_dist_again.empty()) {
        if (std::getenv("CI")) ADD_FAILURE() << "make test-linux-dist names the second build";
        GTEST_SKIP() << "no second build: VANTOREL_LINUX_DIST_AGAIN (make test-linux-dist)";
    }
    ASSERT_NE(fs::canonical(linux_dist), fs::canonical(linux_dist_again));
    for (const Architecture &arch : architectures) {
        for (const auto &[first, again] :
             {std::pair{tarball_of(arch), tarball_of(arch, linux_dist_again)},
              {package_of(arch), package_of(arch, linux_dist_again)}}) {
            const std::string bytes = read_file(first);
            ASSERT_FALSE(bytes.empty()) << first;
            EXPECT_TRUE(bytes == read_file(again)) << first << " and " << again << " differ";
        }
    }
}

} // namespace
} // namespace vantorel::test
