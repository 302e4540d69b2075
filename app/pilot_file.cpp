// Finding, reading and saving a pilot file.
#include "app/pilot_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {
namespace {

int system_open(const char *path, int flags) {
    return ::open(path, flags);
}

long system_read(std::FILE *file, void *buffer, std::size_t size) {
    const std::size_t got = std::fread(buffer, 1, size, file);
    return got < size && std::ferror(file) ? -1 : static_cast<long>(got);
}

int system_seek(std::FILE *file, long offset) {
    std::clearerr(file);
    return std::fseek(file, offset, SEEK_SET);
}

long system_write(std::FILE *file, const void *buffer, std::size_t size) {
    const std::size_t put = std::fwrite(buffer, 1, size, file);
    return put < size && std::ferror(file) ? -1 : static_cast<long>(put);
}

int system_flush(std::FILE *file) {
    return std::fflush(file);
}

int system_sync(int fd) {
    return ::fsync(fd);
}

int system_close(std::FILE *file) {
    return std::fclose(file);
}

// Opened without blocking (a FIFO named like a pilot must not hang the
// editor) and never as a controlling terminal; made blocking once it is
// known to be a regular file.
constexpr int open_flags = O_RDWR | O_NOCTTY | O_NONBLOCK;

// The one entry of the current directory whose name equals file_name
// regardless of case, copied into path (256 bytes). False when there is
// none, or more than one.
bool find_ignoring_case(const char *file_name, char *path) {
    DIR *dir = ::opendir(".");
    if (!dir) return false;
    int found = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, file_name) != 0) continue;
        if (++found == 1) std::snprintf(path, 256, "%s", entry->d_name);
    }
    ::closedir(dir);
    return found == 1;
}

// Opens path as a regular file for update into *file. False, with errno
// set, when it cannot be opened or is not a regular file.
bool open_regular(const char *path, std::FILE **file) {
    const int fd = file_calls.open(path, open_flags);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *file = ::fdopen(fd, "r+b");
    if (!*file) {
        ::close(fd);
        return false;
    }
    // The record goes out as one block; with no buffer, no bytes of a
    // failed save can linger and reach the file later, at close.
    std::setvbuf(*file, nullptr, _IONBF, 0);
    return true;
}

} // namespace

const FileCalls system_file_calls = {system_open,  system_read, system_seek, system_write,
                                     system_flush, system_sync, system_close};
FileCalls file_calls = system_file_calls;

PilotFile::~PilotFile() {
    close();
}

bool PilotFile::fail(const char *why) {
    std::snprintf(reason_, sizeof reason_, "%s", why);
    return false;
}

bool PilotFile::fail_errno() {
    return fail(errno != 0 ? std::strerror(errno) : "Input/output error");
}

void PilotFile::remember_state() {
    struct stat st {};
    if (!file_ || ::fstat(::fileno(file_), &st) != 0) return;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = st.st_size;
    mtime_sec_ = st.st_mtim.tv_sec;
    mtime_nsec_ = st.st_mtim.tv_nsec;
}

bool PilotFile::open(const char *name, PilotRecord &record) {
    close();
    if (std::strpbrk(name, "/\\")) return fail("A pilot name cannot hold a path");
    char file_name[256];
    std::snprintf(file_name, sizeof file_name, "%s.plt", name);
    std::snprintf(path_, sizeof path_, "%s", file_name);
    errno = 0;
    if (!open_regular(path_, &file_)) {
        if (errno != ENOENT || !find_ignoring_case(file_name, path_) ||
            !open_regular(path_, &file_))
            return fail_errno();
    }

    errno = 0;
    const long got = file_calls.read(file_, record.bytes, PILOT_RECORD_SIZE);
    if (got < 0) {
        fail_errno();
        close();
        return false;
    }
    // Past the end of a short file the record is zero, never the bytes of
    // the pilot edited before, which a save would otherwise write here.
    std::memset(record.bytes + got, 0, sizeof record.bytes - static_cast<std::size_t>(got));
    remember_state();
    return true;
}

bool PilotFile::still_ours(bool force, SaveResult *result) {
    struct stat named {};
    if (::stat(path_, &named) != 0 || named.st_dev != device_ || named.st_ino != inode_) {
        *result = SaveResult::failed;
        return fail("The file was deleted or replaced");
    }
    if (!file_ && !open_regular(path_, &file_)) {
        *result = SaveResult::failed;
        return fail_errno();
    }
    struct stat opened {};
    if (::fstat(::fileno(file_), &opened) != 0 || opened.st_dev != device_ ||
        opened.st_ino != inode_) {
        *result = SaveResult::failed;
        return fail("The file was deleted or replaced");
    }
    const bool same = opened.st_size == size_ && opened.st_mtim.tv_sec == mtime_sec_ &&
                      opened.st_mtim.tv_nsec == mtime_nsec_;
    if (!same && !force) {
        *result = SaveResult::changed;
        return fail("The file was changed by another program");
    }
    return true;
}

SaveResult PilotFile::save(const PilotRecord &record, bool force) {
    SaveResult result = SaveResult::failed;
    if (!still_ours(force, &result)) return result;

    errno = 0;
    bool ok = file_calls.seek(file_, 0) == 0;
    if (ok)
        ok = file_calls.write(file_, record.bytes, PILOT_RECORD_SIZE) ==
             static_cast<long>(PILOT_RECORD_SIZE);
    if (ok) ok = file_calls.flush(file_) == 0;
    if (ok) ok = file_calls.sync(::fileno(file_)) == 0;
    if (!ok) {
        fail_errno();
        // Whatever did reach the file is ours: a retry must not take it for
        // a change made by someone else.
        remember_state();
        return SaveResult::failed;
    }
    remember_state();
    // The bytes are on the disk; a close that fails still loses the stream,
    // and the next try opens the file again.
    const int closed = file_calls.close(file_);
    file_ = nullptr;
    if (closed != 0) {
        fail_errno();
        return SaveResult::failed;
    }
    return SaveResult::saved;
}

void PilotFile::close() {
    if (file_) file_calls.close(file_);
    file_ = nullptr;
}

} // namespace vantorel
