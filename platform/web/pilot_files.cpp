// The pilot file's system calls in a page, backed by the page's own file
// table (files.js): the pilot files the user opened into the page, or the
// folder the user chose, whose files the browser reads and writes through
// the File System Access API. What the browser does asynchronously (reading
// a file of the folder, listing it, a writable stream) the program waits
// for in an Asyncify sleep; no key can come in between, as keys only end
// the waits for a key.
#include "platform/platform.h"

#include "console/cp437.h"

#include <emscripten.h>

// Opens the file named path in the current directory: its handle, or on
// failure -2 when nothing of that name exists, -3 when it may not be
// written, -4 when another program holds it, -5 when it is no file, -1 for
// anything else.
EM_JS(int, page_file_open, (const char *path), {
    return Asyncify.handleSleep(
        function(done) { Module.page.files.open(UTF8ToString(path), done); });
});

// The stamp of open file fd, or with fd -1 of the file named path, as five
// numbers into out: which file (two) and which version of it (three). 1 on
// success; on failure -2 when nothing has that name, 0 otherwise.
EM_JS(int, page_file_stamp, (int fd, const char *path, double *out), {
    return Asyncify.handleSleep(function(done) {
        Module.page.files.stamp(
            fd, fd < 0 ? UTF8ToString(path) : "", function(stamp, failure) {
                if (stamp) HEAPF64.set(stamp, out >> 3);
                done(stamp ? 1 : failure == -2 ? -2 : 0);
            });
    });
});

// Reads up to size bytes from the start of fd into buffer: the count, or -1.
EM_JS(int, page_file_read, (int fd, std::uint8_t *buffer, int size), {
    return Asyncify.handleSleep(function(done) {
        Module.page.files.read(
            fd, function(bytes) {
                if (!bytes) return done(-1);
                var n = Math.min(size, bytes.length);
                HEAPU8.set(bytes.subarray(0, n), buffer);
                done(n);
            });
    });
});

// Writes size bytes over the start of fd: the count, or -1. The page holds
// them until the sync.
EM_JS(int, page_file_write, (int fd, const std::uint8_t *bytes, int size),
      { return Module.page.files.write(fd, HEAPU8.slice(bytes, bytes + size)); });

// Puts what was written where it stays: into the folder's file, or offered
// as a download. 1 on success.
EM_JS(int, page_file_sync, (int fd),
      { return Asyncify.handleSleep(function(done) { Module.page.files.sync(fd, done); }); });

// Makes fd size bytes long. 1 on success.
EM_JS(int, page_file_set_size, (int fd, int size), { return Module.page.files.setSize(fd, size); });

// Whether the file named path may be written, as the browser says now: 1,
// 0 when it may not, -1 when the browser could not tell.
EM_JS(int, page_file_may_write, (const char *path), {
    return Asyncify.handleSleep(
        function(done) { Module.page.files.mayWrite(UTF8ToString(path), done); });
});

// Calls back page_list_one(name, context) for each name of the current
// directory. 1 on success.
EM_JS(int, page_file_list, (), {
    return Asyncify.handleSleep(function(done) {
        Module.page.files.list(function(names) {
            if (!names) return done(0);
            Module.page.listed = names;
            done(1);
        });
    });
});

// The count of names the latest page_file_list gave, and the i-th of them
// into out (size bytes).
EM_JS(int, page_listed_count, (), { return Module.page.listed.length; });
EM_JS(void, page_listed_name, (int i, char *out, int size),
      { stringToUTF8(Module.page.listed[i], out, size); });

// What the page calls its current directory, into out (size bytes).
EM_JS(void, page_file_where, (char *out, int size),
      { stringToUTF8(Module.page.files.where(), out, size); });

// Forgets fd. 1 on success.
EM_JS(int, page_file_close, (int fd), { return Module.page.files.close(fd); });

// How many names of the current directory equal name regardless of case
// (0, 1 or 2 for several); with one, it goes into found (size bytes).
EM_JS(int, page_file_find, (const char *name, char *found, int size), {
    return Asyncify.handleSleep(function(done) {
        Module.page.files.find(
            UTF8ToString(name), function(names) {
                if (names.length == 1) stringToUTF8(names[0], found, size);
                done(Math.min(names.length, 2));
            });
    });
});

// The reason the page gave for its latest failure, into out (size bytes).
EM_JS(void, page_file_error, (char *out, int size),
      { stringToUTF8(Module.page.files.error, out, size); });

namespace vantorel {
namespace {

char error_text[128];

int handle(FileHandle file) {
    return static_cast<int>(file);
}

bool stamp_from_page(int fd, const char *path, FileStamp *stamp, FileFault *fault) {
    double numbers[5] = {};
    const int stamped = page_file_stamp(fd, path, numbers);
    *fault = stamped == 1 ? FileFault::none : stamped == -2 ? FileFault::missing : FileFault::other;
    if (stamped != 1) return false;
    stamp->file[0] = static_cast<std::uint64_t>(numbers[0]);
    stamp->file[1] = static_cast<std::uint64_t>(numbers[1]);
    for (int i = 0; i < 3; ++i) stamp->version[i] = static_cast<std::uint64_t>(numbers[2 + i]);
    return true;
}

} // namespace

namespace platform_files {

FileHandle open_update(const char *path, FileFault *fault) {
    const int fd = page_file_open(path);
    switch (fd) {
    case -1: *fault = FileFault::other; break;
    case -2: *fault = FileFault::missing; break;
    case -3: *fault = FileFault::read_only; break;
    case -4: *fault = FileFault::in_use; break;
    case -5: *fault = FileFault::not_a_file; break;
    default: *fault = fd < 0 ? FileFault::other : FileFault::none; break;
    }
    return fd < 0 ? NO_FILE : fd;
}

bool stamp_of_file(FileHandle file, FileStamp *stamp) {
    FileFault fault = FileFault::none;
    return stamp_from_page(handle(file), "", stamp, &fault);
}

bool stamp_of_path(const char *path, FileStamp *stamp, FileFault *fault) {
    return stamp_from_page(-1, path, stamp, fault);
}

long read_start(FileHandle file, void *buffer, std::size_t size) {
    return page_file_read(handle(file), static_cast<std::uint8_t *>(buffer),
                          static_cast<int>(size));
}

long write_start(FileHandle file, const void *buffer, std::size_t size) {
    return page_file_write(handle(file), static_cast<const std::uint8_t *>(buffer),
                           static_cast<int>(size));
}

bool set_size(FileHandle file, std::size_t size) {
    return page_file_set_size(handle(file), static_cast<int>(size)) == 1;
}

bool sync(FileHandle file) {
    return page_file_sync(handle(file)) == 1;
}

bool close(FileHandle file) {
    return page_file_close(handle(file)) == 1;
}

bool may_write(const char *path, FileFault *fault) {
    const int answer = page_file_may_write(path);
    *fault = answer == 1 ? FileFault::none : answer == 0 ? FileFault::read_only : FileFault::other;
    return answer == 1;
}

NameMatch find_ignoring_case(const char *name, char *found, std::size_t size) {
    switch (page_file_find(name, found, static_cast<int>(size))) {
    case 0: return NameMatch::none;
    case 1: return NameMatch::one;
    default: return NameMatch::several;
    }
}

// The page's names are UTF-8 as a disk's are on POSIX: given as their
// bytes, the caller decides which it can spell.
bool list_names(void (*each)(const char *name, void *context), void *context) {
    if (!page_file_list()) return false;
    const int count = page_listed_count();
    char name[256];
    for (int i = 0; i < count; ++i) {
        page_listed_name(i, name, sizeof name);
        each(name, context);
    }
    return true;
}

bool directory_name(char *out, std::size_t size) {
    char where[256];
    page_file_where(where, sizeof where);
    cp437_from_utf8(where, out, size);
    return true;
}

const char *last_error() {
    page_file_error(error_text, sizeof error_text);
    return error_text;
}

} // namespace platform_files
} // namespace vantorel
