// Saves that fail, and files changed behind the editor's back: the user is
// told, the question stays open, nothing is passed over as saved, and the
// box says what the file holds, which it does, byte for byte. The faults
// come from a table of file calls put in the platform's place, so every
// call is reached, the stamps and the directory scan included; the Windows
// build runs them under wine over its own calls.
#include "support/editor_test.h"
#include "support/looks.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vantorel::test {
namespace {

enum Call {
    open_call,
    stamp_file_call,
    stamp_path_call,
    read_call,
    write_call,
    set_size_call,
    sync_call,
    close_call,
    may_write_call,
    find_call,
    list_call,
    directory_call,
    calls
};

// How a call fails: after letting skip more calls pass, times times (-1:
// always), with the reason given and, for the calls that tell one, the
// kind of failure. A write that fails puts nothing, or at its first failure
// the first puts bytes of what it was given, as a write stopped part way
// does.
struct Fault {
    const char *reason = nullptr;
    int times = 0;
    int skip = 0;
    std::size_t puts = 0;
    FileFault kind = FileFault::other;
};
constexpr const char *call_names[calls] = {
    "open", "stamp of file", "stamp of path", "read", "write",      "set size",
    "sync", "close",         "may write",     "find", "list names", "directory name"};

Fault faults[calls];
const char *faulted = nullptr; // the reason of the latest call, when it was made to fail

// The sizes of the writes and the count of syncs made, every one.
std::vector<std::size_t> writes;
int syncs = 0;

// From this many more calls of stamp_of_path on (when not negative), the
// name leads to another file: one put in the pilot's place.
int replaced_after = -1;

bool trip(Call call) {
    faulted = nullptr;
    Fault &fault = faults[call];
    if (fault.times == 0) return false;
    if (fault.skip > 0) {
        --fault.skip;
        return false;
    }
    if (fault.times > 0) --fault.times;
    faulted = fault.reason;
    return true;
}

// Trips call, telling its kind of failure in *kind when it fails.
bool trip(Call call, FileFault *kind) {
    if (!trip(call)) return false;
    *kind = faults[call].kind;
    return true;
}

const PilotFileCalls &real = platform_pilot_file_calls;

const PilotFileCalls faulty_calls = {
    [](const char *path, FileFault *fault) {
        return trip(open_call, fault) ? NO_FILE : real.open_update(path, fault);
    },
    [](FileHandle f, FileStamp *stamp) {
        return !trip(stamp_file_call) && real.stamp_of_file(f, stamp);
    },
    [](const char *path, FileStamp *stamp, FileFault *fault) {
        if (trip(stamp_path_call, fault) || !real.stamp_of_path(path, stamp, fault)) return false;
        if (replaced_after == 0) stamp->file[1] ^= 1;
        if (replaced_after > 0) --replaced_after;
        return true;
    },
    [](FileHandle f, void *b, std::size_t n) {
        return trip(read_call) ? -1L : real.read_start(f, b, n);
    },
    [](FileHandle f, const void *b, std::size_t n) {
        writes.push_back(n);
        if (!trip(write_call)) return real.write_start(f, b, n);
        Fault &fault = faults[write_call];
        if (fault.puts > 0) real.write_start(f, b, std::min(n, fault.puts));
        fault.puts = 0;
        return -1L;
    },
    [](FileHandle f, std::size_t n) { return !trip(set_size_call) && real.set_size(f, n); },
    [](FileHandle f) {
        ++syncs;
        return !trip(sync_call) && real.sync(f);
    },
    [](FileHandle f) {
        // A close that fails has still let go of the file.
        const bool closed = real.close(f);
        return !trip(close_call) && closed;
    },
    [](const char *path, FileFault *fault) {
        return !trip(may_write_call, fault) && real.may_write(path, fault);
    },
    [](const char *name, char *found, std::size_t size) {
        return trip(find_call) ? NameMatch::none : real.find_ignoring_case(name, found, size);
    },
    [](void (*each)(const char *, void *), void *context) {
        return !trip(list_call) && real.list_names(each, context);
    },
    [](char *out, std::size_t size) {
        return !trip(directory_call) && real.directory_name(out, size);
    },
    [] { return faulted ? faulted : real.last_error(); },
};

// A row of a message box with lines of up to 25 characters.
std::string box_line(int row) {
    return headless::text(25, row, 27, 1);
}

void clear_faults() {
    for (Fault &f : faults) f = Fault{};
}

class SaveFaults : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        clear_faults();
        replaced_after = -1;
        pilot_file_calls = &faulty_calls;
    }
    static void expect_question() { EXPECT_EQ(box_line(10), "  Save Changes To Pilot?   "); }
    // The name window after a save: its label, and the note that says so.
    static void expect_saved_note() {
        EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: ");
        EXPECT_EQ(text(4, 8, 23, 1), "    DEMO.plt saved     ");
    }
};

constexpr const char *EIO_TEXT = "Input/output error";
constexpr const char *ENOSPC_TEXT = "No space left on device";
constexpr const char *EFBIG_TEXT = "File too large";
constexpr const char *UNCHECKED = "The file could not be checked: Input/output error";
constexpr const char *errors[] = {ENOSPC_TEXT, EIO_TEXT, EFBIG_TEXT};

// What the file holds afterwards, from its bytes just before the save and
// the new record's.
using Holds = Bytes (*)(const Bytes &before, const Bytes &record);

Bytes as_before(const Bytes &before, const Bytes &) {
    return before;
}

// The record over the start of the file (which it lengthens, where the
// file was shorter), as a whole save leaves it.
Bytes as_saved(const Bytes &before, const Bytes &record) {
    Bytes file = before;
    file.resize(std::max(file.size(), record.size()));
    std::copy(record.begin(), record.end(), file.begin());
    return file;
}

// The first n bytes of the record over the file, as a write stopped after
// them leaves it when nothing can be put back but the file's length.
template <std::size_t n> Bytes first_of_record(const Bytes &before, const Bytes &record) {
    Bytes file = before;
    std::copy_n(record.begin(), std::min(n, file.size()), file.begin());
    return file;
}

// The file as it was, but lengthened to 1,024 bytes by a write stopped
// there, as putting back leaves it when the cut back fails.
Bytes not_cut_back(const Bytes &before, const Bytes &record) {
    Bytes file(record.begin(), record.begin() + 1024);
    std::copy(before.begin(), before.end(), file.begin());
    return file;
}

// The file just before the save: the pilot's own as it was opened, a whole
// record or a short file, or another program's version written over it
// while the pilot is open (the save is then the forced one, after "Pilot
// File Changed On Disk").
enum Before { whole_record, short_file, theirs_same_size, theirs_shorter, theirs_longer };

bool forced(Before before) {
    return before >= theirs_same_size;
}

Bytes opened_bytes(Before before) {
    const Bytes whole = bytes_of(patterned_record());
    return before == short_file ? Bytes(whole.begin(), whole.begin() + 100) : whole;
}

Bytes their_bytes(Before before) {
    switch (before) {
    case whole_record:
    case short_file: break;
    case theirs_same_size: return Bytes(PILOT_RECORD_SIZE, 0x55);
    case theirs_shorter: return Bytes(1000, 0x66);
    case theirs_longer: return Bytes(2000, 0x77);
    }
    return {};
}

struct Armed {
    Call call;
    Fault fault;
};

TEST_F(SaveFaults, EverySaveThatFailsSaysWhatTheFileHoldsAndItDoes) {
    // Each fault at a call of the save. The calls, in order: the name's
    // stamp (stat), whether it may be written, the open file's stamp, the
    // read of the bytes to put back should the write fail (the change
    // check's too), the write; after a failed write, the write putting
    // them back, the cut of a file made longer, the sync and the read back;
    // after a whole write, the sync (after a failed one, the read back),
    // the open file's stamp, the name's stamp again, the close. skip picks
    // a later call of its kind. The edit changes byte 2 only, so a write
    // stopped past it leaves a whole record the new one, and one stopped
    // before it the old: what the file holds is told from its bytes.
    // headline nullptr: saved, without a box.
    struct Case {
        const char *what;
        std::vector<Armed> armed;
        Before before;
        const char *headline, *reason, *last;
        Holds holds;
    };
    constexpr const char *not_saved = "Pilot Not Saved";
    const Case cases[] = {
        // Refused before any write: the file is untouched.
        {"stat before fails",
         {{stamp_path_call, {EIO_TEXT, 1}}},
         whole_record,
         not_saved,
         UNCHECKED,
         AS_IT_WAS,
         as_before},
        {"stat before: the name leads nowhere",
         {{stamp_path_call, {"No such file or directory", 1, 0, 0, FileFault::missing}}},
         whole_record,
         not_saved,
         "The file was deleted or replaced",
         AS_IT_WAS,
         as_before},
        {"may not be written",
         {{may_write_call, {"Permission denied", 1, 0, 0, FileFault::read_only}}},
         whole_record,
         not_saved,
         "Pilot Is Read-Only",
         AS_IT_WAS,
         as_before},
        {"whether it may be written cannot be told",
         {{may_write_call, {EIO_TEXT, 1}}},
         whole_record,
         not_saved,
         UNCHECKED,
         AS_IT_WAS,
         as_before},
        {"stamp of the open file fails",
         {{stamp_file_call, {EIO_TEXT, 1}}},
         whole_record,
         not_saved,
         UNCHECKED,
         AS_IT_WAS,
         as_before},
        {"read before the write fails",
         {{read_call, {EIO_TEXT, 1}}},
         whole_record,
         not_saved,
         UNCHECKED,
         AS_IT_WAS,
         as_before},
        // A write that fails at any offset is put back.
        {"write fails at once",
         {{write_call, {ENOSPC_TEXT, 1}}},
         whole_record,
         not_saved,
         ENOSPC_TEXT,
         AS_IT_WAS,
         as_before},
        {"write fails after 1 byte",
         {{write_call, {EIO_TEXT, 1, 0, 1}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         AS_IT_WAS,
         as_before},
        {"write fails after 1,024 bytes",
         {{write_call, {EFBIG_TEXT, 1, 0, 1024}}},
         whole_record,
         not_saved,
         EFBIG_TEXT,
         AS_IT_WAS,
         as_before},
        {"write fails after 1,705 bytes",
         {{write_call, {EIO_TEXT, 1, 0, 1705}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         AS_IT_WAS,
         as_before},
        {"every write fails, none puts a byte",
         {{write_call, {EFBIG_TEXT, -1}}},
         whole_record,
         not_saved,
         EFBIG_TEXT,
         AS_IT_WAS,
         as_before},
        {"short file, write fails after 1,024 bytes",
         {{write_call, {EFBIG_TEXT, 1, 0, 1024}}},
         short_file,
         not_saved,
         EFBIG_TEXT,
         AS_IT_WAS,
         as_before},
        // Putting back fails too: what the file holds, told from its bytes.
        {"every write fails, the first after 2 bytes, the bytes the file held",
         {{write_call, {EIO_TEXT, -1, 0, 2}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         AS_IT_WAS,
         as_before},
        {"every write fails, the first after 1,024 bytes, past the byte changed",
         {{write_call, {ENOSPC_TEXT, -1, 0, 1024}}},
         whole_record,
         not_saved,
         ENOSPC_TEXT,
         HOLDS_NEW_UNCONFIRMED,
         as_saved},
        {"short file, every write fails, the first after 1,024 bytes",
         {{write_call, {EIO_TEXT, -1, 0, 1024}}},
         short_file,
         not_saved,
         EIO_TEXT,
         MAY_HOLD_PART,
         first_of_record<1024>},
        {"short file, write fails after 1,024 bytes, the cut fails",
         {{write_call, {EFBIG_TEXT, 1, 0, 1024}}, {set_size_call, {EFBIG_TEXT, 1}}},
         short_file,
         not_saved,
         EFBIG_TEXT,
         MAY_HOLD_PART,
         not_cut_back},
        // Put back, but not known to be on the disk, or not known at all.
        {"write fails after 1,024 bytes, the sync after putting back fails",
         {{write_call, {EIO_TEXT, 1, 0, 1024}}, {sync_call, {"Disk quota exceeded", 1}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         MAY_HOLD_PART,
         as_before},
        {"write fails after 1,024 bytes, the read back fails",
         {{write_call, {EIO_TEXT, 1, 0, 1024}}, {read_call, {"Stale file handle", 1, 1}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         MAY_HOLD_PART,
         as_before},
        // After a whole write.
        {"sync fails",
         {{sync_call, {EIO_TEXT, 1}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         HOLDS_NEW_UNCONFIRMED,
         as_saved},
        {"sync fails, the read back fails",
         {{sync_call, {EIO_TEXT, 1}}, {read_call, {"Stale file handle", 1, 1}}},
         whole_record,
         not_saved,
         EIO_TEXT,
         MAY_HOLD_PART,
         as_saved},
        {"stamp of the open file after the sync fails",
         {{stamp_file_call, {EIO_TEXT, 1, 1}}},
         whole_record,
         nullptr,
         nullptr,
         nullptr,
         as_saved},
        {"stat after fails",
         {{stamp_path_call, {EIO_TEXT, 1, 1}}},
         whole_record,
         not_saved,
         UNCHECKED,
         HOLDS_NEW,
         as_saved},
        {"stat after: the name leads nowhere",
         {{stamp_path_call, {"No such file or directory", 1, 1, 0, FileFault::missing}}},
         whole_record,
         not_saved,
         "The file was deleted while it was being saved",
         WENT_ELSEWHERE,
         as_saved},
        {"close fails",
         {{close_call, {EIO_TEXT, 1}}},
         whole_record,
         "Pilot Saved",
         "The file could not be closed: Input/output error",
         HOLDS_NEW,
         as_saved},
        // Forced over another program's version: that is what goes back.
        {"forced, write fails after 1,024 bytes",
         {{write_call, {EFBIG_TEXT, 1, 0, 1024}}},
         theirs_same_size,
         not_saved,
         EFBIG_TEXT,
         AS_IT_WAS,
         as_before},
        {"forced, every write fails, none puts a byte",
         {{write_call, {EIO_TEXT, -1}}},
         theirs_same_size,
         not_saved,
         EIO_TEXT,
         AS_IT_WAS,
         as_before},
        {"forced, every write fails, the first after 1 byte",
         {{write_call, {EIO_TEXT, -1, 0, 1}}},
         theirs_same_size,
         not_saved,
         EIO_TEXT,
         MAY_HOLD_PART,
         first_of_record<1>},
        {"forced, every write fails, the first after 1,705 bytes",
         {{write_call, {EIO_TEXT, -1, 0, 1705}}},
         theirs_same_size,
         not_saved,
         EIO_TEXT,
         MAY_HOLD_PART,
         first_of_record<1705>},
        {"forced, the read before the write fails",
         {{read_call, {EIO_TEXT, 1}}},
         theirs_same_size,
         not_saved,
         UNCHECKED,
         AS_IT_WAS,
         as_before},
        {"forced, sync fails",
         {{sync_call, {EIO_TEXT, 1}}},
         theirs_same_size,
         not_saved,
         EIO_TEXT,
         HOLDS_NEW_UNCONFIRMED,
         as_saved},
        {"forced over a shorter file, write fails after 1,024 bytes",
         {{write_call, {EFBIG_TEXT, 1, 0, 1024}}},
         theirs_shorter,
         not_saved,
         EFBIG_TEXT,
         AS_IT_WAS,
         as_before},
        {"forced over a shorter file, write fails after 1,024 bytes, the cut fails",
         {{write_call, {EFBIG_TEXT, 1, 0, 1024}}, {set_size_call, {EFBIG_TEXT, 1}}},
         theirs_shorter,
         not_saved,
         EFBIG_TEXT,
         MAY_HOLD_PART,
         not_cut_back},
        {"forced over a longer file, every write fails, the first after 1,024 bytes",
         {{write_call, {ENOSPC_TEXT, -1, 0, 1024}}},
         theirs_longer,
         not_saved,
         ENOSPC_TEXT,
         MAY_HOLD_PART,
         first_of_record<1024>},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        clear_faults();
        const Bytes opened = opened_bytes(c.before);
        write_file("DEMO.plt", opened);
        const Bytes theirs = their_bytes(c.before);
        const Bytes &before = forced(c.before) ? theirs : opened;
        Bytes record = opened;
        record.resize(PILOT_RECORD_SIZE, 0);
        record[2] = 2; // Status Change, Killed
        open_pilot("DEMO");
        keys({'S', 'K'});
        if (forced(c.before)) at([&theirs] { write_file("DEMO.plt", theirs); });
        keys({KEY_ESC});
        if (forced(c.before)) {
            keys({'Y'});
            at([&theirs] {
                expect_save_box("Pilot File Changed On Disk",
                                "The file was changed by another program", AS_IT_WAS);
                EXPECT_EQ(read_file("DEMO.plt"), theirs);
            });
            keys({KEY_ENTER});
        }
        // Armed at the save question, so that opening the pilot works.
        at([&c] {
            for (const Armed &a : c.armed) faults[a.call] = a.fault;
        });
        keys({'Y'});
        if (c.headline) {
            at([&] {
                expect_save_box(c.headline, c.reason, c.last);
                EXPECT_EQ(read_file("DEMO.plt"), c.holds(before, record));
                clear_faults();
            });
            keys({KEY_ENTER});
        }
        if (c.headline && std::string(c.headline) == not_saved) {
            // Never passed over: asked again, and Y saves once the fault is
            // gone (a check that could not be made is made again).
            at([] { expect_question(); });
            keys({'Y'});
        }
        at([] { expect_saved_note(); });
        keys({KEY_ESC});
        run_editor();
        EXPECT_EQ(read_file("DEMO.plt"), as_saved(before, record));
    }
}

// A sync that failed may have lost the bytes it was to flush, and a second
// sync alone can succeed without them: the next save writes the whole
// record again, and syncs it.
TEST_F(SaveFaults, AfterAFailedSyncTheNextSaveWritesTheWholeRecordAgain) {
    write_pilot("DEMO.plt", patterned_record());
    open_pilot("DEMO");
    keys({'S', 'K', KEY_ESC});
    at([] { faults[sync_call] = Fault{EIO_TEXT, 1}; });
    keys({'Y'});
    at([] {
        expect_not_saved(EIO_TEXT, HOLDS_NEW_UNCONFIRMED);
        writes.clear();
        syncs = 0;
    });
    keys({KEY_ENTER, 'Y'});
    at([] {
        expect_saved_note();
        EXPECT_EQ(writes, std::vector<std::size_t>{PILOT_RECORD_SIZE});
        EXPECT_EQ(syncs, 1);
    });
    keys({KEY_ESC});
    run_editor();
}

TEST_F(SaveFaults, SaveThatAlwaysFailsCanBeGivenUpWithN) {
    // Failures before any byte reaches the file, or of every write: it
    // stays as it was, and says so each time.
    struct Case {
        Call call;
        const char *reason;
    };
    constexpr Case cases[] = {{stamp_file_call, UNCHECKED}, {write_call, EIO_TEXT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        reset();
        const PilotRecord record = patterned_record();
        write_pilot("DEMO.plt", record);
        open_pilot("DEMO");
        keys({'S', 'K', KEY_ESC});
        at([&c] { faults[c.call] = Fault{EIO_TEXT, -1}; });
        for (int attempt = 0; attempt < 3; ++attempt) {
            keys({'Y'});
            at([&c] { expect_not_saved(c.reason, AS_IT_WAS); });
            keys({KEY_ENTER});
            at([] { expect_question(); });
        }
        keys({'N'});
        // Still running: another pilot can be opened, and Esc ends.
        at([] { EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: "); });
        keys({KEY_ESC});
        run_editor();
        clear_faults();
        EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
    }
}

// A save that left a mix, then later ones that are refused or whose write
// is put back: the file is what the first left, and each box says it may
// hold part of the new record, not that it is as it was.
TEST_F(SaveFaults, AMixLeftByOneSaveIsNotCalledAsItWasByTheNext) {
    const Bytes opened = opened_bytes(short_file);
    write_file("DEMO.plt", opened);
    Bytes record = opened;
    record.resize(PILOT_RECORD_SIZE, 0);
    record[2] = 2;
    const Bytes mix = first_of_record<1024>(opened, record);
    open_pilot("DEMO");
    keys({'S', 'K', KEY_ESC});
    // The save's write stops after 1,024 bytes, and putting them back fails.
    at([] { faults[write_call] = Fault{EIO_TEXT, 2, 0, 1024}; });
    keys({'Y'});
    at([&mix] {
        expect_not_saved(EIO_TEXT, MAY_HOLD_PART);
        EXPECT_EQ(read_file("DEMO.plt"), mix);
        faults[write_call] = Fault{EIO_TEXT, 1};
    });
    // This write fails at once, and the mix is put back.
    keys({KEY_ENTER, 'Y'});
    at([&mix] {
        expect_not_saved(EIO_TEXT, MAY_HOLD_PART);
        EXPECT_EQ(read_file("DEMO.plt"), mix);
        faults[may_write_call] = Fault{"Permission denied", 1, 0, 0, FileFault::read_only};
    });
    keys({KEY_ENTER, 'Y'});
    at([] { expect_not_saved("Pilot Is Read-Only", MAY_HOLD_PART); });
    keys({KEY_ENTER, 'Y'});
    at([] { expect_saved_note(); });
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), record);
}

TEST_F(SaveFaults, FileThatCannotBeOpenedOrReadIsNoPilot) {
    // Once: the next Enter opens the pilot, and it saves. Always: never a
    // pilot, and the file is left alone. The scan for a name in another
    // case is reached with demo.plt on the disk and DEMO typed.
    for (Call call : {open_call, stamp_file_call, read_call, find_call})
        for (int times : {1, -1})
            for (const char *error : errors) {
                SCOPED_TRACE(std::string(call_names[call]) + (times < 0 ? " always " : " once ") +
                             error);
                reset();
                for (const auto &entry : std::filesystem::directory_iterator("."))
                    std::filesystem::remove_all(entry.path());
                const char *file = call == find_call ? "demo.plt" : "DEMO.plt";
                const PilotRecord record = patterned_record();
                write_pilot(file, record);
                // A folder that ignores case (Windows) opens demo.plt by the
                // name DEMO.plt and never needs the scan.
                if (call == find_call && std::filesystem::exists("DEMO.plt")) continue;
                faults[call] = Fault{error, times};
                open_pilot("DEMO");
                // The reason is the failed call's; past a failed scan, the
                // open's before it, which found no file. A file that is
                // there but fails is not opened, rather than not found.
                const char *reason = call == find_call ? "" : error;
                const char *headline = call == find_call ? "Pilot Not Found" : "Pilot Not Opened";
                at([=] { expect_refused(headline, "DEMO.plt", reason); });
                keys({KEY_ENTER});
                // Enter again in the name field, which still holds DEMO.
                keys({KEY_ENTER});
                if (times < 0) {
                    at([=] { expect_refused(headline, "DEMO.plt", reason); });
                    keys({KEY_ENTER});
                } else {
                    keys({'S', 'K'});
                    leave_and_answer('Y');
                }
                keys({KEY_ESC});
                run_editor();
                faults[call] = Fault{};
                PilotRecord want = record;
                if (times > 0) pilot_status.set(want, 2);
                EXPECT_EQ(read_file(file), bytes_of(want));
            }
}

// Another program's write of bytes over name. stamp says how its time
// stands to the editor's read: later, seconds after the time the file had
// (however fast the test runs: the clock files are stamped with is
// coarse), or the same, as a write within one tick of that clock leaves it.
enum class Stamp { as_written, later, same };

void write_theirs(const char *name, const Bytes &bytes, Stamp stamp) {
    const auto before = std::filesystem::last_write_time(name);
    write_file(name, bytes);
    if (stamp == Stamp::later)
        std::filesystem::last_write_time(name, before + std::chrono::seconds(5));
    if (stamp == Stamp::same) std::filesystem::last_write_time(name, before);
}

TEST_F(SaveFaults, FileChangedInPlaceIsNotOverwrittenUnseen) {
    struct Case {
        const char *what;
        Bytes (*theirs)(const PilotRecord &);
        Stamp stamp;
    };
    const Case cases[] = {
        {"grown, one byte changed",
         [](const PilotRecord &r) {
             Bytes b = bytes_of(r);
             b[100] ^= 0xFF;
             b.push_back(1);
             return b;
         },
         Stamp::as_written},
        {"cut short", [](const PilotRecord &r) { return Bytes(r.bytes, r.bytes + 1000); },
         Stamp::as_written},
        {"same size, other bytes", [](const PilotRecord &) { return Bytes(PILOT_RECORD_SIZE, 9); },
         Stamp::later},
        {"same size and time, one byte changed",
         [](const PilotRecord &r) {
             Bytes b = bytes_of(r);
             b[1705] ^= 0x01;
             return b;
         },
         Stamp::same},
        {"only touched", [](const PilotRecord &r) { return bytes_of(r); }, Stamp::later},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        const PilotRecord record = patterned_record();
        write_pilot("DEMO.plt", record);
        const Bytes theirs = c.theirs(record);
        open_pilot("DEMO");
        keys({'S', 'K'});
        at([&] { write_theirs("DEMO.plt", theirs, c.stamp); });
        leave_and_answer('Y');
        at([] {
            expect_save_box("Pilot File Changed On Disk", "The file was changed by another program",
                            AS_IT_WAS);
        });
        keys({KEY_ENTER});
        // Asked again: N keeps what the other program wrote.
        at([] { EXPECT_EQ(box_line(10), "  Save Changes To Pilot?   "); });
        keys({'N', KEY_ESC});
        run_editor();
        EXPECT_EQ(read_file("DEMO.plt"), theirs);
    }
}

TEST_F(SaveFaults, FileChangedInPlaceIsOverwrittenWhenAskedAgain) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    Bytes theirs(PILOT_RECORD_SIZE + 10, 0x55);
    open_pilot("DEMO");
    keys({'S', 'K'});
    at([&] { write_file("DEMO.plt", theirs); });
    leave_and_answer('Y');
    keys({KEY_ENTER, 'Y', KEY_ESC});
    run_editor();
    PilotRecord want = record;
    pilot_status.set(want, 2);
    Bytes expected = bytes_of(want);
    expected.resize(theirs.size(), 0x55); // the other program's tail stays
    EXPECT_EQ(read_file("DEMO.plt"), expected);
}

// Whether the system lets change be made to a pilot the platform holds
// open: after it, the name must lead to another file or to none. Windows
// will not put another file in the place of an open one, and wine keeps
// the name of a deleted one until it is closed.
bool system_allows(void (*change)()) {
    write_pilot("DEMO.plt", patterned_record());
    FileFault fault = FileFault::none;
    const FileHandle file = real.open_update("DEMO.plt", &fault);
    FileStamp held{}, named{};
    real.stamp_of_file(file, &held);
    bool made = true;
    try {
        change();
    } catch (const std::filesystem::filesystem_error &) {
        made = false;
    }
    made = made && (!real.stamp_of_path("DEMO.plt", &named, &fault) || !named.same_file(held));
    real.close(file);
    for (const auto &entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    return made;
}

TEST_F(SaveFaults, FileDeletedOrReplacedIsNeverWrittenBlind) {
    // kept: a file that must still hold what it held just after the change
    // (the pilot file itself, moved elsewhere, among them).
    struct Case {
        const char *what;
        void (*change)();
        const char *kept;
    };
    const Case cases[] = {
        {"deleted", [] { std::filesystem::remove("DEMO.plt"); }, nullptr},
        {"replaced",
         [] {
             write_file("NEW.plt", Bytes(PILOT_RECORD_SIZE, 0x11));
             std::filesystem::rename("NEW.plt", "DEMO.plt");
         },
         "DEMO.plt"},
        {"renamed away", [] { std::filesystem::rename("DEMO.plt", "OLD.plt"); }, "OLD.plt"},
        {"replaced by a directory",
         [] {
             std::filesystem::remove("DEMO.plt");
             std::filesystem::create_directory("DEMO.plt");
         },
         nullptr},
        {"replaced by a link to another file",
         [] {
             write_file("OTHER.bin", Bytes(PILOT_RECORD_SIZE, 0x22));
             std::filesystem::remove("DEMO.plt");
             std::filesystem::create_symlink("OTHER.bin", "DEMO.plt");
         },
         "OTHER.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        if (!system_allows(c.change)) continue;
        write_pilot("DEMO.plt", patterned_record());
        open_pilot("DEMO");
        keys({'S', 'K'});
        Bytes kept;
        at([&c, &kept] {
            c.change();
            if (c.kept) kept = read_file(c.kept);
        });
        leave_and_answer('Y');
        at([] { expect_not_saved("The file was deleted or replaced", AS_IT_WAS); });
        // Every retry is refused the same way.
        keys({KEY_ENTER, 'Y'});
        at([] { expect_not_saved("The file was deleted or replaced", AS_IT_WAS); });
        keys({KEY_ENTER, 'N', KEY_ESC});
        run_editor();
        if (c.kept) {
            EXPECT_EQ(read_file(c.kept), kept);
        }
        if (!c.kept || std::string(c.kept) != "DEMO.plt") {
            EXPECT_NE(std::filesystem::symlink_status("DEMO.plt").type(),
                      std::filesystem::file_type::regular);
        }
    }
}

// Another program renames a new file over the pilot between the save's
// check and its write: the record went into the file no name leads to any
// more. Said, never passed over; and a Y after it is refused, as the name
// is another file's now.
TEST_F(SaveFaults, AFileReplacedWhileItIsSavedIsSaid) {
    write_pilot("DEMO.plt", patterned_record());
    open_pilot("DEMO");
    keys({'S', 'K', KEY_ESC});
    // The check before the write sees the pilot; the one after the sync
    // sees another file.
    at([] { replaced_after = 1; });
    keys({'Y'});
    at([] { expect_not_saved("The file was replaced while it was being saved", WENT_ELSEWHERE); });
    keys({KEY_ENTER, 'Y'});
    at([] { expect_not_saved("The file was deleted or replaced", WENT_ELSEWHERE); });
    keys({KEY_ENTER, 'N'});
    at([] { EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: "); });
    keys({KEY_ESC});
    run_editor();
}

// The system's words can be long (Windows' are, in some languages): a
// reason of 120 characters is wrapped at its blanks into lines of at most
// 72, every word of it shown, for a save and for an open alike.
TEST_F(SaveFaults, ALongReasonIsWrappedNeverCut) {
    const std::string reason =
        "The process cannot access the file because another process has locked a portion of "
        "the file, so try it again later today";
    ASSERT_EQ(reason.size(), 120u);
    const auto lines_of = [](const std::string &box) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = box.find('\r', start)) != std::string::npos; start = end + 1)
            lines.push_back(box.substr(start, end - start));
        lines.push_back(box.substr(start));
        return lines;
    };
    write_pilot("DEMO.plt", patterned_record());
    open_pilot("DEMO");
    keys({KEY_ESC});
    at([&] { faults[write_call] = Fault{reason.c_str(), 1}; });
    keys({'Y'});
    at([&] {
        const std::vector<std::string> lines = lines_of(box_shown());
        ASSERT_EQ(lines.size(), 5u) << box_shown();
        EXPECT_EQ(lines[0], "Pilot Not Saved");
        EXPECT_EQ(lines[1], "The process cannot access the file because another process has "
                            "locked a");
        EXPECT_EQ(lines[2], "portion of the file, so try it again later today");
        EXPECT_EQ(lines[3], AS_IT_WAS);
    });
    keys({KEY_ENTER, 'N'});
    at([&] { faults[open_call] = Fault{reason.c_str(), 1}; });
    open_pilot("DEMO");
    at([&] {
        const std::vector<std::string> lines = lines_of(box_shown());
        ASSERT_EQ(lines.size(), 4u) << box_shown();
        EXPECT_EQ(lines[0], "Pilot Not Opened");
        EXPECT_EQ(lines[1] + " " + lines[2], "DEMO.plt: " + reason);
        for (const std::string &line : lines) EXPECT_LE(line.size(), 72u) << line;
    });
    keys({KEY_ENTER, KEY_ESC});
    run_editor();
}

} // namespace
} // namespace vantorel::test
