// Finding, reading and saving a pilot file: the policy, over the
// platform's table of file calls.
#include "app/pilot_file.h"

#include <cstdio>
#include <cstring>

namespace vantorel {

const PilotFileCalls *pilot_file_calls = &platform_pilot_file_calls;

namespace {

const PilotFileCalls &calls() {
    return *pilot_file_calls;
}

constexpr const char *GONE = "The file was deleted or replaced";
constexpr const char *UNCHECKED = "The file could not be checked: ";

OpenFailure failure_for(FileFault fault) {
    switch (fault) {
    case FileFault::none:
    case FileFault::missing: return OpenFailure::not_found;
    case FileFault::read_only: return OpenFailure::read_only;
    case FileFault::in_use: return OpenFailure::in_use;
    case FileFault::not_a_file: return OpenFailure::not_a_file;
    case FileFault::other: return OpenFailure::not_opened;
    }
    return OpenFailure::not_opened;
}

} // namespace

PilotFile::~PilotFile() {
    close();
}

bool PilotFile::fail(const char *why) {
    std::snprintf(reason_, sizeof reason_, "%s", why);
    return false;
}

// The latest call's reason, after what (which says what could not be done)
// when it is given.
bool PilotFile::fail_call(const char *what) {
    const char *why = calls().last_error();
    std::snprintf(reason_, sizeof reason_, "%s%s", what, why && *why ? why : "Input/output error");
    return false;
}

bool PilotFile::fail_open(FileFault fault) {
    failure_ = failure_for(fault);
    return fail_call();
}

// A lookup of the name before the save's write that failed: a name that
// leads nowhere now is a file deleted (or renamed away); any other failure
// says nothing about the file but that it could not be checked.
bool PilotFile::fail_lookup(FileFault fault) {
    if (fault == FileFault::missing) return fail(GONE);
    return fail_call(UNCHECKED);
}

void PilotFile::remember(const std::uint8_t *bytes, std::size_t size) {
    std::memcpy(known_, bytes, size);
    known_size_ = size;
    known_valid_ = true;
}

bool PilotFile::open(const char *name, PilotRecord &record) {
    close();
    failure_ = OpenFailure::not_found;
    std::snprintf(path_, sizeof path_, "%s.plt", name);
    if (std::strpbrk(name, "/\\")) return fail("A pilot name cannot hold a path");
    FileFault fault = FileFault::none;
    file_ = calls().open_update(path_, &fault);
    if (file_ == NO_FILE) {
        if (fault != FileFault::missing) return fail_open(fault);
        fail_call(); // the reason stays, should no other name match either
        char found[sizeof path_];
        switch (calls().find_ignoring_case(path_, found, sizeof found)) {
        case NameMatch::none: return false;
        case NameMatch::several:
            failure_ = OpenFailure::several;
            return fail("Several files match regardless of case");
        case NameMatch::one: break;
        }
        std::snprintf(path_, sizeof path_, "%s", found);
        file_ = calls().open_update(path_, &fault);
        if (file_ == NO_FILE) return fail_open(fault);
    }
    return open_path(record);
}

bool PilotFile::open_file(const char *file_name, PilotRecord &record) {
    close();
    failure_ = OpenFailure::not_found;
    std::snprintf(path_, sizeof path_, "%s", file_name);
    FileFault fault = FileFault::none;
    file_ = calls().open_update(path_, &fault);
    if (file_ == NO_FILE) return fail_open(fault);
    return open_path(record);
}

// The file is open as path_: its record read, its stamp taken.
bool PilotFile::open_path(PilotRecord &record) {
    holds_ = FileHolds::as_it_was;
    const long got = calls().read_start(file_, record.bytes, PILOT_RECORD_SIZE);
    stamp_current_ = got >= 0 && calls().stamp_of_file(file_, &stamp_);
    if (!stamp_current_) {
        failure_ = OpenFailure::not_opened;
        fail_call();
        close();
        return false;
    }
    // Past the end of a short file the record is zero, never the bytes of
    // the pilot edited before, which a save would otherwise write here.
    const auto size = static_cast<std::size_t>(got);
    std::memset(record.bytes + size, 0, sizeof record.bytes - size);
    remember(record.bytes, size);
    return true;
}

// Before the save's write: the name still leads to the file read, which
// may be written, and (unless force) nobody changed it since. Its bytes as
// they are now go into before_.
bool PilotFile::may_overwrite(bool force, SaveResult *result) {
    *result = SaveResult::failed;
    FileStamp named{};
    FileFault fault = FileFault::none;
    if (!calls().stamp_of_path(path_, &named, &fault)) return fail_lookup(fault);
    if (!named.same_file(stamp_)) return fail(GONE);
    // The handle could still write a file made read-only since it was
    // opened: its owner no longer wants it written.
    if (!calls().may_write(path_, &fault))
        return fault == FileFault::read_only ? fail("Pilot Is Read-Only") : fail_lookup(fault);
    FileStamp opened{};
    if (!calls().stamp_of_file(file_, &opened)) return fail_call(UNCHECKED);
    const long got = calls().read_start(file_, before_, sizeof before_);
    if (got < 0) return fail_call(UNCHECKED);
    before_size_ = static_cast<std::size_t>(got);
    if (force) return true;
    // Changed on disk: another stamp, or other bytes where the save would
    // write (a change within one tick of the file system's clock that keeps
    // the size shows only there). What could not be learnt after a failed
    // save is left for the other to tell.
    if ((stamp_current_ && !opened.same_version(stamp_)) ||
        (known_valid_ &&
         (before_size_ != known_size_ || std::memcmp(before_, known_, known_size_) != 0))) {
        *result = SaveResult::changed;
        // Whatever was in it, it is what the other program left; a mix of
        // ours may still be part of it.
        if (holds_ != FileHolds::mix) holds_ = FileHolds::as_it_was;
        return fail("The file was changed by another program");
    }
    return true;
}

// After a write that failed part way: the bytes it went over go back as
// they were just before it, and a file it lengthened is cut back to its
// length. Putting them back may stop where the save stopped (a file size
// limit stops both at the same offset, past which the save changed
// nothing), so what counts is what the file holds afterwards. True when
// what was put back was flushed to the disk.
bool PilotFile::put_back() {
    calls().write_start(file_, before_, before_size_);
    if (before_size_ < PILOT_RECORD_SIZE) calls().set_size(file_, before_size_);
    return calls().sync(file_);
}

// After a save that wrote and then failed: the file read back becomes what
// the next save compares with, and says what the file holds. The bytes it
// held before the write, when they were put back and flushed, leave it
// holding what it held; the new record is on the disk only when synced;
// anything else, or a file that cannot be read, may be a mix.
void PilotFile::judge(const PilotRecord &record, bool synced, bool put_back) {
    const long got = calls().read_start(file_, known_, sizeof known_);
    known_valid_ = got >= 0;
    known_size_ = known_valid_ ? static_cast<std::size_t>(got) : 0;
    stamp_current_ = calls().stamp_of_file(file_, &stamp_);
    const auto now_is = [this](const std::uint8_t *bytes, std::size_t size) {
        return known_valid_ && known_size_ == size && std::memcmp(known_, bytes, size) == 0;
    };
    if (put_back && now_is(before_, before_size_)) return;
    if (now_is(record.bytes, PILOT_RECORD_SIZE))
        holds_ = synced ? FileHolds::new_record : FileHolds::new_unconfirmed;
    else
        holds_ = FileHolds::mix;
}

SaveResult PilotFile::save(const PilotRecord &record, bool force) {
    SaveResult result = SaveResult::failed;
    if (!may_overwrite(force, &result)) return result;

    if (calls().write_start(file_, record.bytes, PILOT_RECORD_SIZE) !=
        static_cast<long>(PILOT_RECORD_SIZE)) {
        fail_call();
        judge(record, false, put_back());
        return SaveResult::failed;
    }
    // A sync that failed may have lost what it was to flush, and a second
    // one can succeed without having written it: the next save writes the
    // whole record again.
    if (!calls().sync(file_)) {
        fail_call();
        judge(record, false, false);
        return SaveResult::failed;
    }
    holds_ = FileHolds::new_record;
    remember(record.bytes, PILOT_RECORD_SIZE);
    // Without a stamp the next check has only the bytes to go by.
    stamp_current_ = calls().stamp_of_file(file_, &stamp_);
    // Another file put in the pilot's place while it was being written has
    // the name now: the record went into a file nobody will open again.
    FileStamp named{};
    FileFault fault = FileFault::none;
    if (!calls().stamp_of_path(path_, &named, &fault) && fault != FileFault::missing) {
        fail_call(UNCHECKED);
        return SaveResult::failed;
    }
    if (fault == FileFault::missing || !named.same_file(stamp_)) {
        holds_ = FileHolds::elsewhere;
        fail(fault == FileFault::missing ? "The file was deleted while it was being saved"
                                         : "The file was replaced while it was being saved");
        return SaveResult::failed;
    }
    // The bytes are on the disk; a close that fails still loses the handle.
    const bool closed = calls().close(file_);
    file_ = NO_FILE;
    if (!closed) {
        fail_call("The file could not be closed: ");
        return SaveResult::not_closed;
    }
    return SaveResult::saved;
}

void PilotFile::close() {
    if (file_ != NO_FILE) calls().close(file_);
    file_ = NO_FILE;
}

} // namespace vantorel
