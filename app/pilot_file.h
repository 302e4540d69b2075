// Access to a pilot file: found by name in the current directory, read
// once into the record, rewritten in place on save. The file is never
// created, and a save that does not reach the disk is reported, never
// passed over.
#pragma once

#include "app/pilot_record.h"

#include <cstddef>
#include <cstdio>
#include <sys/types.h>

namespace vantorel {

// The calls the pilot file goes through, so tests can make any of them
// fail. Each returns -1 with errno set on failure; read and write return
// the bytes they moved.
struct FileCalls {
    int (*open)(const char *path, int flags);
    long (*read)(std::FILE *file, void *buffer, std::size_t size);
    int (*seek)(std::FILE *file, long offset);
    long (*write)(std::FILE *file, const void *buffer, std::size_t size);
    int (*flush)(std::FILE *file);
    int (*sync)(int fd);
    int (*close)(std::FILE *file);
};

// The calls in use; the C library's unless a test has put others in.
extern FileCalls file_calls;
extern const FileCalls system_file_calls;

// What became of a save.
enum class SaveResult {
    saved,   // all 1,706 bytes are on the disk
    changed, // the file was changed by someone else since it was read: ask first
    failed,  // nothing or not all was written; reason() says why
};

class PilotFile {
  public:
    PilotFile() = default;
    ~PilotFile();
    PilotFile(const PilotFile &) = delete;
    PilotFile &operator=(const PilotFile &) = delete;

    // Opens the pilot file of name (a pilot name, already trimmed) for
    // update: NAME.plt, or else the one file in the current directory whose
    // name matches it regardless of case. Refuses names holding '/' or '\',
    // anything but a regular file, and files it may not write. Then reads
    // the record into record: a shorter file leaves the rest of it zero.
    // False when there is no pilot to edit (the file is then closed).
    bool open(const char *name, PilotRecord &record);

    // Writes the 1,706 bytes of record over the start of the file and makes
    // sure they are on the disk. With force false, a file changed since it
    // was read (or last saved) is not written: changed is returned, and a
    // second call with force true writes it anyway. A file deleted or
    // replaced under its name is never written.
    SaveResult save(const PilotRecord &record, bool force);

    // Why the last open or save failed, for a message box line.
    const char *reason() const { return reason_; }

    // Closes the file, if open.
    void close();

  private:
    bool fail(const char *why);
    bool fail_errno();
    bool still_ours(bool force, SaveResult *result);
    void remember_state();

    std::FILE *file_ = nullptr;
    char path_[256] = {};
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t size_ = 0;
    long mtime_sec_ = 0;
    long mtime_nsec_ = 0;
    char reason_[81] = {};
};

} // namespace vantorel
