// Saves that the system itself refuses: a full file system, a read-only
// one, a file the user may not write or whose mode lets no one write it, a
// file size limit, each where it applies on a normal save and on one forced
// over another program's version, with the file checked byte for byte
// afterwards; files that are no pilot although they are named like one (and
// kept out of the pilot list); and a save keeping another user's file as it
// was. What would change this process (mounts, limits, the user) runs in a
// child; where the machine does not allow it (no root, no mount namespace)
// the test is skipped.
#include "app/pilot_names.h"
#include "support/editor_test.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <vector>

namespace vantorel::test {
namespace {

// The exit status of a child that found the machine does not allow its test.
constexpr int cannot_here = 77;

constexpr uid_t nobody = 65534;

class RealFailures : public EditorTest {
  protected:
    // Runs body in a child process and gives its exit status: 0 when every
    // check in it passed (its failures are printed by the child itself).
    static int in_child(const std::function<void()> &body) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            std::fflush(stdout);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // In the child: a mount namespace of its own with a tmpfs of the given
    // options on dir, which goes when the child does.
    static void private_tmpfs(const char *dir, const char *options) {
        ::mkdir(dir, 0755);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("vantorel", dir, "tmpfs", 0, options) != 0)
            ::_exit(cannot_here);
    }

    static Bytes saved_record(Bytes file) {
        file.resize(PILOT_RECORD_SIZE, 0);
        file[2] = 2; // Status Change, Killed
        return file;
    }
};

// Writes a file of zeros named name until the file system is full.
void fill_file_system(const char *name) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_APPEND, 0600);
    const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

// A full file system refuses a save only where the record needs a block
// the file does not have yet: an empty pilot. Forced, over another
// program's version that emptied it, the empty file is what stays.
TEST_F(RealFailures, FullFileSystemIsReportedTheFileKeptAndTheSaveWorksOnceThereIsSpace) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "normal");
        const int status = in_child([force] {
            private_tmpfs("fs", "size=64k");
            ASSERT_EQ(::chdir("fs"), 0);
            const Bytes opened = force ? Bytes(100, 0x42) : Bytes{};
            write_file("EMPTY.plt", opened);
            fill_file_system("filler");
            open_pilot("EMPTY");
            keys({'S', 'K'});
            if (force)
                at([] {
                    write_file("EMPTY.plt", {});
                    fill_file_system("more");
                });
            leave_and_answer('Y');
            if (force) {
                at([] {
                    expect_save_box("Pilot File Changed On Disk",
                                    "The file was changed by another program", AS_IT_WAS);
                });
                keys({KEY_ENTER, 'Y'});
            }
            at([] {
                expect_not_saved(std::strerror(ENOSPC), AS_IT_WAS);
                EXPECT_EQ(read_file("EMPTY.plt").size(), 0u);
            });
            keys({KEY_ENTER});
            at([] { std::filesystem::remove("filler"); });
            keys({'Y', KEY_ESC});
            run_editor();
            EXPECT_EQ(read_file("EMPTY.plt"), saved_record(opened));
        });
        if (status == cannot_here) GTEST_SKIP() << "this machine does not allow it";
        EXPECT_EQ(status, 0);
    }
}

TEST_F(RealFailures, PilotOnAReadOnlyFileSystemIsReadOnly) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    const int status = in_child([] {
        private_tmpfs("fs", "size=64k");
        write_pilot("fs/DEMO.plt", patterned_record());
        if (::mount(nullptr, "fs", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(cannot_here);
        ASSERT_EQ(::chdir("fs"), 0);
        open_pilot("DEMO");
        at([] { expect_refused("Pilot Is Read-Only", "DEMO.plt", "Read-only file system"); });
        keys({KEY_ENTER, KEY_ESC});
        run_editor();
        EXPECT_EQ(read_file("DEMO.plt"), bytes_of(patterned_record()));
    });
    if (status == cannot_here) GTEST_SKIP() << "this machine does not allow it";
    EXPECT_EQ(status, 0);
}

TEST_F(RealFailures, FileTheUserMayNotWriteIsReadOnlyAndNoDirectoryWriteIsNeeded) {
    const Bytes locked = bytes_of(patterned_record());
    const Bytes open = Bytes(PILOT_RECORD_SIZE, 0x31);
    write_file("LOCKED.plt", locked);
    write_file("OPEN.plt", open);
    ::chmod("LOCKED.plt", 0644);
    ::chmod("OPEN.plt", 0666);
    // Saving rewrites the file in place: a directory the user may not write
    // does not stand in its way.
    ::chmod(".", 0555);
    const auto session = [] {
        open_pilot("LOCKED");
        at([] { expect_refused("Pilot Is Read-Only", "LOCKED.plt", "Permission denied"); });
        keys({KEY_ENTER});
        open_pilot("OPEN");
        keys({'S', 'K'});
        leave_and_answer('Y');
        keys({KEY_ESC});
        run_editor();
    };
    if (::geteuid() == 0) {
        // Root may write anything: the session runs as nobody.
        const int status = in_child([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(cannot_here);
            session();
        });
        if (status == cannot_here) GTEST_SKIP() << "cannot become an unprivileged user";
        EXPECT_EQ(status, 0);
    } else {
        ::chmod("LOCKED.plt", 0444);
        session();
    }
    EXPECT_EQ(read_file("LOCKED.plt"), locked);
    EXPECT_EQ(read_file("OPEN.plt"), saved_record(open));
}

// A file size limit of 0 lets the save write nothing, one of 1,024 bytes
// (ulimit -f 1) the first 1,024 bytes of the record: the file must come
// back exactly as it was just before the save, whether the save made it
// longer or wrote over a whole record (where putting the old bytes back
// meets the same limit, past the bytes the save changed), and whether it
// held the pilot as opened or, for the forced save, another program's
// version.
TEST_F(RealFailures, FileSizeLimitIsReportedTheFileTakenBackAndTheSaveWorksOnceItIsRaised) {
    struct Case {
        const char *name;
        Bytes opened;
        rlim_t limit;
        bool force;
    };
    const Bytes whole = bytes_of(patterned_record());
    const Case cases[] = {
        {"SHORT", Bytes(100, 0x42), 0, false},
        {"SHORT", Bytes(100, 0x42), 1024, false},
        {"FULL", whole, 0, false},
        {"FULL", whole, 1024, false},
        {"SHORT", Bytes(100, 0x42), 0, true},
        {"SHORT", Bytes(100, 0x42), 1024, true},
        {"FULL", whole, 0, true},
        {"FULL", whole, 1024, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit) +
                     (c.force ? " forced" : ""));
        const std::string file = std::string(c.name) + ".plt";
        write_file(file, c.opened);
        // The other program's version: other bytes, as long as the file.
        const Bytes theirs(c.opened.size(), 0x55);
        const Bytes &before = c.force ? theirs : c.opened;
        const int status = in_child([&] {
            rlimit old{};
            ::getrlimit(RLIMIT_FSIZE, &old);
            const rlimit low{c.limit, old.rlim_max};
            if (::setrlimit(RLIMIT_FSIZE, &low) != 0) ::_exit(cannot_here);
            open_pilot(c.name);
            keys({'S', 'K'});
            if (c.force)
                at([&] {
                    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
                    write_file(file, theirs);
                    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
                });
            leave_and_answer('Y');
            if (c.force) keys({KEY_ENTER, 'Y'});
            // Not killed by SIGXFSZ: the failure is reported.
            at([&] {
                expect_not_saved(std::strerror(EFBIG), AS_IT_WAS);
                EXPECT_EQ(read_file(file), before);
            });
            keys({KEY_ENTER});
            at([old] { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0); });
            keys({'Y', KEY_ESC});
            run_editor();
        });
        if (status == cannot_here) GTEST_SKIP() << "this machine does not allow it";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read_file(file), saved_record(c.opened)); // theirs is as long
    }
}

TEST_F(RealFailures, NamesThatAreNoPilotFileInThisDirectoryAreRefusedWithTheirCauseAndReason) {
    std::filesystem::create_directory("SUB");
    write_pilot("SUB/X.plt", patterned_record());
    std::filesystem::create_directory("DIR.plt");
    ::mkfifo("PIPE.plt", 0600);
    write_pilot(".plt", patterned_record());
    ::chmod(".plt", 0); // a pilot the user may not write is not found either
    write_pilot("demo.plt", patterned_record());
    write_pilot("Demo.plt", patterned_record());
    struct Case {
        const char *typed, *headline, *file, *reason;
    };
    constexpr Case cases[] = {
        {"SUB/X", "Pilot Not Found", "SUB/X.plt", "A pilot name cannot hold a path"},
        {"SUB\\X", "Pilot Not Found", "SUB\\X.plt", "A pilot name cannot hold a path"},
        {"DIR", "Not A Pilot File", "DIR.plt", "Is a directory"},
        {"PIPE", "Not A Pilot File", "PIPE.plt", "Not a regular file"},
        {"NONE", "Pilot Not Found", "NONE.plt", "No such file or directory"},
        {"DEMO", "Several Pilots Match", "DEMO.plt", "Several files match regardless of case"},
    };
    for (const Case &c : cases) {
        open_pilot(c.typed);
        at([&c] { expect_refused(c.headline, c.file, c.reason); });
        keys({KEY_ENTER}); // the next name typed replaces this one
    }
    // A blank name gives the file name ".plt", which no one may write.
    keys({' ', KEY_ENTER});
    at([] { expect_refused("Pilot Is Read-Only", ".plt", "Permission denied"); });
    keys({KEY_ENTER});
    keys({KEY_ESC});
    run_editor();
}

// Files named like a pilot that are none: each refused with its cause, and
// none of them in Tab's list, nor a directory or a FIFO; only what could
// open, regular files and links to them.
TEST_F(RealFailures, FilesNamedLikeAPilotThatAreNoneAreRefusedWithTheirCause) {
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "SOCK.plt");
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    std::filesystem::create_directory("somewhere");
    std::filesystem::create_symlink("/dev/null", "NULL.plt");
    std::filesystem::create_symlink("LOOP.plt", "LOOP.plt");
    std::filesystem::create_symlink("missing.bin", "DANGLE.plt");
    std::filesystem::create_directory_symlink("somewhere", "DIRLINK.plt");
    std::filesystem::create_directory("DIR.plt");
    ASSERT_EQ(::mkfifo("PIPE.plt", 0600), 0);
    write_pilot("ALPHA.plt", patterned_record());
    std::filesystem::create_symlink("ALPHA.plt", "LINK.plt");
    struct Case {
        const char *name, *headline, *file, *reason;
    };
    constexpr Case cases[] = {
        {"SOCK", "Not A Pilot File", "SOCK.plt", "No such device or address"},
        {"NULL", "Not A Pilot File", "NULL.plt", "Not a regular file"},
        {"LOOP", "Pilot Not Opened", "LOOP.plt", "Too many levels of symbolic links"},
        {"DANGLE", "Pilot Not Found", "DANGLE.plt", "No such file or directory"},
        {"DIRLINK", "Not A Pilot File", "DIRLINK.plt", "Is a directory"},
    };
    for (const Case &c : cases) {
        open_pilot(c.name);
        at([&c] { expect_refused(c.headline, c.file, c.reason); });
        keys({KEY_ENTER});
    }
    keys({KEY_ESC});
    run_editor();
    auto listed = std::make_unique<PilotNames>();
    scan_pilot_names(listed.get());
    EXPECT_EQ(std::vector<std::string>(listed->names, listed->names + listed->count),
              (std::vector<std::string>{"ALPHA", "LINK"}));
    ::close(sock);
    EXPECT_FALSE(std::filesystem::exists("missing.bin")); // never created
    EXPECT_TRUE(std::filesystem::is_empty("somewhere"));
}

TEST_F(RealFailures, SaveKeepsAnotherUsersFileItsOwnerAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
    const Bytes theirs = bytes_of(patterned_record());
    write_file("THEIRS.plt", theirs);
    ASSERT_EQ(::chown("THEIRS.plt", nobody, nobody), 0);
    ASSERT_EQ(::chmod("THEIRS.plt", 0646), 0);
    struct stat before {};
    ::stat("THEIRS.plt", &before);
    open_pilot("THEIRS");
    keys({'S', 'K'});
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("THEIRS.plt"), saved_record(theirs));
    struct stat after {};
    ::stat("THEIRS.plt", &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, nobody);
    EXPECT_EQ(after.st_gid, nobody);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

// A mode with no write bit lets no one write the pilot, root included,
// whom the system would let: it is read-only when opened, and a pilot made
// so while it is open (which the handle opened before could still write)
// is not written at the save, until its owner gives it a write bit again.
// As the user running the tests (root in CI) and, where that is root, as
// an unprivileged user too.
TEST_F(RealFailures, APilotWithNoWriteBitIsReadOnlyForEveryUser) {
    const Bytes pilot = bytes_of(patterned_record());
    write_file("LOCKED.plt", pilot);
    ::chmod("LOCKED.plt", 0444);
    const auto session = [&pilot] {
        open_pilot("LOCKED");
        at([] { expect_refused("Pilot Is Read-Only", "LOCKED.plt", "Permission denied"); });
        keys({KEY_ENTER});
        write_file("DEMO.plt", pilot);
        ASSERT_EQ(::chmod("DEMO.plt", 0644), 0);
        open_pilot("DEMO");
        keys({'S', 'K'});
        at([] { ASSERT_EQ(::chmod("DEMO.plt", 0444), 0); });
        leave_and_answer('Y');
        at([&pilot] {
            expect_not_saved("Pilot Is Read-Only", AS_IT_WAS);
            EXPECT_EQ(read_file("DEMO.plt"), pilot);
            ASSERT_EQ(::chmod("DEMO.plt", 0644), 0); // chmod u+w
        });
        keys({KEY_ENTER, 'Y', KEY_ESC});
        run_editor();
        EXPECT_EQ(read_file("LOCKED.plt"), pilot);
        EXPECT_EQ(read_file("DEMO.plt"), saved_record(pilot));
    };
    session();
    if (::geteuid() != 0) return;
    reset();
    std::filesystem::remove("DEMO.plt");
    ASSERT_EQ(::chmod(".", 0777), 0);
    ASSERT_EQ(::chown("LOCKED.plt", nobody, nobody), 0);
    const int status = in_child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(cannot_here);
        session();
    });
    if (status == cannot_here) GTEST_SKIP() << "cannot become an unprivileged user";
    EXPECT_EQ(status, 0);
}

TEST_F(RealFailures, SaveKeepsTheFileItselfItsLinksAndItsMode) {
    write_pilot("target.bin", patterned_record());
    std::filesystem::create_hard_link("target.bin", "HARD.plt");
    std::filesystem::create_symlink("target.bin", "SOFT.plt");
    ::chmod("target.bin", 0640);
    struct stat before {};
    ::stat("target.bin", &before);
    open_pilot("HARD");
    keys({'S', 'K'});
    leave_and_answer('Y');
    open_pilot("SOFT");
    keys({'R', 'G'});
    leave_and_answer('Y');
    keys({KEY_ESC});
    run_editor();
    PilotRecord want = patterned_record();
    pilot_status.set(want, 2);
    pilot_rank.set(want, 5);
    EXPECT_EQ(read_file("target.bin"), bytes_of(want));
    EXPECT_TRUE(std::filesystem::is_symlink("SOFT.plt"));
    struct stat after {};
    ::stat("target.bin", &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_nlink, 2u);
}

} // namespace
} // namespace vantorel::test
