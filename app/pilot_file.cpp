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

bool PilotFile::fail_call() {
    const char *why = calls().last_error();
    return fail(why && *why ? why : "Input/output error");
}

bool PilotFile::fail_open(FileFault fault) {
    failure_ = failure_for(fault);
    return fail_call();
}

void PilotFile::remember(const std::uint8_t *bytes, std::size_t size) {
    std::memcpy(known_, bytes, size);
    known_size_ = size;
}

// The file as it is now becomes what the next save compares with.
void PilotFile::remember_disk() {
    calls().stamp_of_file(file_, &stamp_);
    const long got = calls().read_start(file_, known_, sizeof known_);
    known_size_ = got < 0 ? 0 : static_cast<std::size_t>(got);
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
    const long got = calls().read_start(file_, record.bytes, PILOT_RECORD_SIZE);
    if (got < 0 || !calls().stamp_of_file(file_, &stamp_)) {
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

bool PilotFile::still_ours(bool force, SaveResult *result) {
    *result = SaveResult::failed;
    // A name that leads nowhere now, or to another file, is not ours.
    FileStamp named{};
    if (!calls().stamp_of_path(path_, &named) || !named.same_file(stamp_))
        return fail("The file was deleted or replaced");
    // The handle could still write a file made read-only since it was
    // opened: its owner no longer wants it written.
    if (!calls().may_write(path_)) return fail("Pilot Is Read-Only");
    if (file_ == NO_FILE) {
        FileFault fault = FileFault::none;
        file_ = calls().open_update(path_, &fault);
        if (file_ == NO_FILE) return fail_call();
    }
    FileStamp opened{};
    if (!calls().stamp_of_file(file_, &opened)) return fail_call();
    if (!opened.same_file(stamp_)) return fail("The file was deleted or replaced");
    if (force) return true;
    // Changed on disk: another stamp, or other bytes where the save would
    // write (a change within one tick of the file system's clock that keeps
    // the size shows only there).
    std::uint8_t now[PILOT_RECORD_SIZE];
    const long got = calls().read_start(file_, now, sizeof now);
    if (got < 0) return fail_call();
    if (!opened.same_version(stamp_) || static_cast<std::size_t>(got) != known_size_ ||
        std::memcmp(now, known_, known_size_) != 0) {
        *result = SaveResult::changed;
        const char *why = platform_change_reason(file_);
        return fail(why ? why : "The file was changed by another program");
    }
    return true;
}

// After a write that failed part way: the bytes it went over were those of
// known_, and a file shorter than a record was known_size_ long. Putting
// them back may stop where the save stopped (a file size limit stops both
// at the same offset, past which the save changed nothing), so what counts
// is what the file holds afterwards.
bool PilotFile::take_back() {
    calls().write_start(file_, known_, known_size_);
    if (known_size_ < PILOT_RECORD_SIZE) calls().set_size(file_, known_size_);
    if (!calls().sync(file_)) return false;
    std::uint8_t now[PILOT_RECORD_SIZE];
    const long got = calls().read_start(file_, now, sizeof now);
    return got == static_cast<long>(known_size_) && std::memcmp(now, known_, known_size_) == 0;
}

SaveResult PilotFile::save(const PilotRecord &record, bool force) {
    taken_back_ = TakenBack::not_needed;
    SaveResult result = SaveResult::failed;
    if (!still_ours(force, &result)) return result;

    if (calls().write_start(file_, record.bytes, PILOT_RECORD_SIZE) !=
        static_cast<long>(PILOT_RECORD_SIZE)) {
        fail_call();
        taken_back_ = take_back() ? TakenBack::done : TakenBack::failed;
        // Whatever is in the file now is ours: a retry must not take it for
        // a change made by someone else.
        remember_disk();
        return SaveResult::failed;
    }
    if (!calls().sync(file_)) {
        fail_call();
        remember_disk();
        return SaveResult::failed;
    }
    calls().stamp_of_file(file_, &stamp_);
    remember(record.bytes, PILOT_RECORD_SIZE);
    // Another file put in the pilot's place while it was being written has
    // the name now: the record went into a file nobody will open again.
    FileStamp named{};
    if (!calls().stamp_of_path(path_, &named) || !named.same_file(stamp_)) {
        fail("The file was replaced while it was being saved");
        return SaveResult::failed;
    }
    // The bytes are on the disk; a close that fails still loses the handle,
    // and the next try opens the file again.
    const bool closed = calls().close(file_);
    file_ = NO_FILE;
    if (!closed) {
        fail_call();
        return SaveResult::failed;
    }
    return SaveResult::saved;
}

void PilotFile::close() {
    if (file_ != NO_FILE) calls().close(file_);
    file_ = NO_FILE;
}

} // namespace vantorel
