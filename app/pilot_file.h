// Access to a pilot file: found by name in the current directory (or named
// exactly), read once into the record, rewritten in place on save. The file
// is never created; a file changed or replaced behind the editor's back is
// never written over unasked; a file made read-only since it was opened is
// not written; a save that does not reach the disk is reported, never passed
// over, what it did write is taken back where it can be, and what the file
// holds afterwards is told from reading it back. Every system call goes
// through the platform's table (platform/platform.h).
#pragma once

#include "app/pilot_record.h"
#include "platform/platform.h"

#include <cstddef>

namespace vantorel {

// The calls in use: the platform's unless a test has put others in.
extern const PilotFileCalls *pilot_file_calls;

// Why a pilot could not be opened.
enum class OpenFailure {
    not_found,  // no such file, an empty name, a name that holds a path
    read_only,  // it may not be written
    in_use,     // another program holds it
    not_a_file, // a directory, a device, a FIFO, a reserved name
    several,    // several names match regardless of case
    not_opened, // anything else
};

// What became of a save.
enum class SaveResult {
    saved,      // all 1,706 bytes are on the disk
    not_closed, // they are, but the file could not be closed: reason() says why
    changed,    // the file was changed by someone else since it was read: ask first
    failed,     // not saved: reason() says why, holds() what the file holds
};

// What the file holds after a save that was refused or failed, as far as
// reading it back tells.
enum class FileHolds {
    as_it_was,       // what it held before: nothing was written, or all was put back
    mix,             // it may hold part of the new record: putting it back failed
    new_unconfirmed, // the new record, which the system could not confirm is on the disk
    new_record,      // the new record, on the disk
    elsewhere,       // the record went into the file the name led to before: not this one
};

// Room for a reason: the system's own words can be long (Windows' are, in
// some languages, well over a hundred characters).
inline constexpr std::size_t PILOT_REASON_SIZE = 256;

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
    // False when there is no pilot to edit (the file is then closed);
    // failure() and reason() say why.
    bool open(const char *name, PilotRecord &record);

    // The same for the file of the current directory named file_name
    // exactly (a name given on the command line), looked up by no other
    // name.
    bool open_file(const char *file_name, PilotRecord &record);

    // Writes the 1,706 bytes of record over the start of the file and makes
    // sure they are on the disk. With force false, a file changed since it
    // was read (or last saved) is not written: changed is returned, and a
    // second call with force true writes it anyway. A file deleted or
    // replaced under its name, or made read-only, is never written, nor one
    // that could not be checked. The file is read once more just before the
    // write; when the write fails, those bytes are written back and a file
    // it lengthened is cut back to its length.
    SaveResult save(const PilotRecord &record, bool force);

    // Why the last open or save failed, for a message box line.
    const char *reason() const { return reason_; }
    OpenFailure failure() const { return failure_; }

    // After a save that was refused or failed (or not closed): what the
    // file holds now.
    FileHolds holds() const { return holds_; }

    // The file name the last open looked for (NAME.plt, or the name that
    // matched it regardless of case).
    const char *looked_for() const { return path_; }

    // Closes the file, if open.
    void close();

  private:
    bool open_path(PilotRecord &record);
    bool fail(const char *why);
    bool fail_open(FileFault fault);
    bool fail_call(const char *what = "");
    bool fail_lookup(FileFault fault);
    bool may_overwrite(bool force, SaveResult *result);
    bool put_back();
    void judge(const PilotRecord &record, bool synced, bool put_back);
    void remember(const std::uint8_t *bytes, std::size_t size);

    FileHandle file_ = NO_FILE;
    char path_[256] = {};
    // The stamp when the file was last read or written; its version is out
    // of date when it could not be taken after a write.
    FileStamp stamp_{};
    bool stamp_current_ = false;
    // The bytes a save writes over, as they were when last read or written:
    // a change that keeps the size and falls within one tick of the file
    // system's clock shows only here. The whole file, for any file up to a
    // record long, so a file shorter than a record is known by its length
    // here too. Not known when reading the file back after a failed save
    // failed.
    std::uint8_t known_[PILOT_RECORD_SIZE] = {};
    std::size_t known_size_ = 0;
    bool known_valid_ = false;
    // The same bytes as read just before the save's write: what a failed
    // write puts back.
    std::uint8_t before_[PILOT_RECORD_SIZE] = {};
    std::size_t before_size_ = 0;
    char reason_[PILOT_REASON_SIZE] = {};
    OpenFailure failure_ = OpenFailure::not_found;
    // What the file holds as far as the saves since it was opened know.
    FileHolds holds_ = FileHolds::as_it_was;
};

} // namespace vantorel
