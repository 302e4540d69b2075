// The pilot file's system calls on POSIX: descriptors, pread and pwrite at
// offset 0, ftruncate, fsync, access, and scans of the current directory.
#include "platform/platform.h"

#include "console/cp437.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {
namespace {

// The text of the latest failure: the system's own, or ours.
char error_text[128];

bool fail_with(const char *text) {
    std::snprintf(error_text, sizeof error_text, "%s", text);
    return false;
}

bool fail_errno() {
    return fail_with(std::strerror(errno != 0 ? errno : EIO));
}

std::uint64_t bits(long long value) {
    return static_cast<std::uint64_t>(value);
}

// A save past the file size limit must come back as an error to report,
// not end the program with the pilot unsaved. Only a program that opens a
// pilot needs this, so it is done at the first open.
void ignore_file_size_signal() {
    static bool done = false;
    if (done) return;
    std::signal(SIGXFSZ, SIG_IGN);
    done = true;
}

// The kind of failure an errno of open() stands for.
FileFault fault_of(int error) {
    switch (error) {
    case ENOENT: return FileFault::missing;
    case EACCES:
    case EPERM:
    case EROFS: return FileFault::read_only;
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK: return FileFault::in_use;
    case EISDIR:
    case ENXIO:
    case ENODEV: return FileFault::not_a_file;
    default: return FileFault::other;
    }
}

// Where the stat structure has no st_mtim (macOS, some BSDs), CMake says so
// and st_mtimespec, which holds the same, is read instead.
void fill_stamp(const struct stat &st, FileStamp *stamp) {
    stamp->file[0] = bits(static_cast<long long>(st.st_dev));
    stamp->file[1] = bits(static_cast<long long>(st.st_ino));
    stamp->version[0] = bits(static_cast<long long>(st.st_size));
#if VANTOREL_HAVE_ST_MTIM
    stamp->version[1] = bits(static_cast<long long>(st.st_mtim.tv_sec));
    stamp->version[2] = bits(static_cast<long long>(st.st_mtim.tv_nsec));
#else
    stamp->version[1] = bits(static_cast<long long>(st.st_mtimespec.tv_sec));
    stamp->version[2] = bits(static_cast<long long>(st.st_mtimespec.tv_nsec));
#endif
}

// A mode with no write bit says that no one is to write the file: root
// could, and the open for update would let it, so it is refused here for
// every user, in the words an unprivileged user gets from the system.
bool writable_mode(const struct stat &st) {
    return (st.st_mode & 0222) != 0 || fail_with(std::strerror(EACCES));
}

// The kind of failure of a lookup of a name: nothing there, or a lookup
// that failed.
FileFault lookup_fault(int error) {
    return error == ENOENT ? FileFault::missing : FileFault::other;
}

} // namespace

namespace platform_files {

FileHandle open_update(const char *path, FileFault *fault) {
    ignore_file_size_signal();
    *fault = FileFault::none;
    // Opened without blocking (a FIFO named like a pilot must not hang the
    // editor) and never as a controlling terminal; made blocking once it is
    // known to be a regular file.
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *fault = fault_of(errno);
        fail_errno();
        return NO_FILE;
    }
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode) || !writable_mode(st)) {
        if (!stated) {
            *fault = FileFault::other;
            fail_errno();
        } else if (!S_ISREG(st.st_mode)) {
            *fault = FileFault::not_a_file;
            fail_with("Not a regular file");
        } else {
            *fault = FileFault::read_only;
        }
        ::close(fd);
        return NO_FILE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool stamp_of_file(FileHandle file, FileStamp *stamp) {
    struct stat st {};
    if (::fstat(static_cast<int>(file), &st) != 0) return fail_errno();
    fill_stamp(st, stamp);
    return true;
}

bool stamp_of_path(const char *path, FileStamp *stamp, FileFault *fault) {
    struct stat st {};
    *fault = FileFault::none;
    if (::stat(path, &st) != 0) {
        *fault = lookup_fault(errno);
        return fail_errno();
    }
    fill_stamp(st, stamp);
    return true;
}

long read_start(FileHandle file, void *buffer, std::size_t size) {
    auto *bytes = static_cast<char *>(buffer);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(static_cast<int>(file), bytes + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail_errno(), -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

long write_start(FileHandle file, const void *buffer, std::size_t size) {
    const auto *bytes = static_cast<const char *>(buffer);
    std::size_t put = 0;
    while (put < size) {
        errno = 0;
        const ssize_t n =
            ::pwrite(static_cast<int>(file), bytes + put, size - put, static_cast<off_t>(put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail_errno(), -1;
        put += static_cast<std::size_t>(n);
    }
    return static_cast<long>(put);
}

bool set_size(FileHandle file, std::size_t size) {
    return ::ftruncate(static_cast<int>(file), static_cast<off_t>(size)) == 0 || fail_errno();
}

bool sync(FileHandle file) {
    return ::fsync(static_cast<int>(file)) == 0 || fail_errno();
}

bool close(FileHandle file) {
    return ::close(static_cast<int>(file)) == 0 || fail_errno();
}

// The mode first, which stops root too; then access(), which asks with the
// real user's rights (this program's: it is never set-user-ID) and the
// file system's.
bool may_write(const char *path, FileFault *fault) {
    *fault = FileFault::none;
    struct stat st {};
    if (::stat(path, &st) != 0) {
        *fault = lookup_fault(errno);
        return fail_errno();
    }
    if (!writable_mode(st)) {
        *fault = FileFault::read_only;
        return false;
    }
    if (::access(path, W_OK) == 0) return true;
    *fault = fault_of(errno);
    return fail_errno();
}

NameMatch find_ignoring_case(const char *name, char *found, std::size_t size) {
    DIR *dir = ::opendir(".");
    if (!dir) {
        fail_errno();
        return NameMatch::none;
    }
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name) != 0) continue;
        if (++matches == 1) std::snprintf(found, size, "%s", entry->d_name);
    }
    ::closedir(dir);
    return name_match_for(matches);
}

// A name is its bytes here, as a pilot name typed in the field is opened
// by its bytes: the caller decides which it can spell. Only regular files
// are given, and links that lead to one, as open_update opens nothing
// else. The entry's type says which at no cost on most file systems; where
// it does not (DT_UNKNOWN), and for a link, stat says where it leads.
bool list_names(void (*each)(const char *name, void *context), void *context) {
    DIR *dir = ::opendir(".");
    if (!dir) return fail_errno();
    while (const dirent *entry = ::readdir(dir)) {
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            file = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (file) each(entry->d_name, context);
    }
    ::closedir(dir);
    return true;
}

// The path is UTF-8 on every system a user meets today; shown in code page
// 437 as far as it goes.
bool directory_name(char *out, std::size_t size) {
    char path[PATH_MAX];
    if (!::getcwd(path, sizeof path)) return fail_errno();
    cp437_from_utf8(path, out, size);
    return true;
}

const char *last_error() {
    return error_text;
}

} // namespace platform_files
} // namespace vantorel
