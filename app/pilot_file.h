// Access to a pilot file: found by name in the current directory, read
// once into the record, rewritten in place on save. The file is never
// created, a file changed or replaced behind the editor's back is never
// written over unasked, and a save that does not reach the disk is
// reported, never passed over. Every system call goes through the
// platform's table (platform/platform.h).
#pragma once

#include "app/pilot_record.h"
#include "platform/platform.h"

#include <cstddef>

namespace vantorel {

// The calls in use: the platform's unless a test has put others in.
extern const PilotFileCalls *pilot_file_calls;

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

    // The file name the last open looked for (NAME.plt, or the name that
    // matched it regardless of case).
    const char *looked_for() const { return path_; }

    // Closes the file, if open.
    void close();

  private:
    bool fail(const char *why);
    bool fail_call();
    bool still_ours(bool force, SaveResult *result);
    void remember(const std::uint8_t *bytes, std::size_t size);
    void remember_disk();

    FileHandle file_ = NO_FILE;
    char path_[256] = {};
    FileStamp stamp_{};
    // The bytes a save writes over, as they were when last read or written:
    // a change that keeps the size and falls within one tick of the file
    // system's clock shows only here. The whole file, for any file up to a
    // record long.
    std::uint8_t known_[PILOT_RECORD_SIZE] = {};
    std::size_t known_size_ = 0;
    char reason_[81] = {};
};

} // namespace vantorel
