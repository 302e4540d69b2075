// Saves that fail, and files changed behind the editor's back: the user is
// told, the question stays open, and nothing is passed over as saved. The
// faults come from a table of file calls put in the platform's place, so
// every call is reached, the stamps and the directory scan included.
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
constexpr const char *call_names[calls] = {
    "open", "stamp of file", "stamp of path", "read", "write",      "set size",
    "sync", "close",         "may write",     "find", "list names", "directory name"};

// How each call fails: with which reason, and how many more times (-1:
// always). A write that fails puts nothing, or at its first failure the
// first puts bytes of what it was given, as a write stopped part way does.
struct Fault {
    const char *reason = nullptr;
    int times = 0;
    std::size_t puts = 0;
};
Fault faults[calls];
const char *faulted = nullptr; // the reason of the latest call, when it was made to fail

// From this many more calls of stamp_of_path on (when not negative), the
// name leads to another file: one put in the pilot's place.
int replaced_after = -1;

bool trip(Call call) {
    faulted = nullptr;
    Fault &fault = faults[call];
    if (fault.times == 0) return false;
    if (fault.times > 0) --fault.times;
    faulted = fault.reason;
    return true;
}

const PilotFileCalls &real = platform_pilot_file_calls;

const PilotFileCalls faulty_calls = {
    [](const char *path, FileFault *fault) {
        *fault = FileFault::other;
        return trip(open_call) ? NO_FILE : real.open_update(path, fault);
    },
    [](FileHandle f, FileStamp *stamp) {
        return !trip(stamp_file_call) && real.stamp_of_file(f, stamp);
    },
    [](const char *path, FileStamp *stamp) {
        if (trip(stamp_path_call) || !real.stamp_of_path(path, stamp)) return false;
        if (replaced_after == 0) stamp->file[1] ^= 1;
        if (replaced_after > 0) --replaced_after;
        return true;
    },
    [](FileHandle f, void *b, std::size_t n) {
        return trip(read_call) ? -1L : real.read_start(f, b, n);
    },
    [](FileHandle f, const void *b, std::size_t n) {
        if (!trip(write_call)) return real.write_start(f, b, n);
        Fault &fault = faults[write_call];
        if (fault.puts > 0) real.write_start(f, b, std::min(n, fault.puts));
        fault.puts = 0;
        return -1L;
    },
    [](FileHandle f, std::size_t n) { return !trip(set_size_call) && real.set_size(f, n); },
    [](FileHandle f) { return !trip(sync_call) && real.sync(f); },
    [](FileHandle f) {
        // A close that fails has still let go of the file.
        const bool closed = real.close(f);
        return !trip(close_call) && closed;
    },
    [](const char *path) { return !trip(may_write_call) && real.may_write(path); },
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

class SaveFaults : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (Fault &f : faults) f = Fault{};
        replaced_after = -1;
        pilot_file_calls = &faulty_calls;
    }
    static bool shows(const char *words) {
        return headless::screen().find(words) != std::string::npos;
    }
};

constexpr const char *errors[] = {"No space left on device", "Input/output error",
                                  "File too large"};

TEST_F(SaveFaults, FailedSaveIsReportedWithItsReasonAndCanBeRetried) {
    // Every call of the save path, failing once or (here: three saves in a
    // row) always. The open of the save path comes after a failed close,
    // which lost the file: the retry opens it again. A name that no longer
    // leads to a file is taken for one deleted.
    // shown: the reason the box gives, the call's own when nullptr; last:
    // its last line, after a write that failed part way.
    constexpr const char *replaced = "The file was deleted or replaced";
    constexpr const char *read_only = "Pilot Is Read-Only";
    struct Case {
        Call call;
        int times;
        const char *shown;
        const char *last;
    };
    constexpr Case cases[] = {
        {open_call, 1, nullptr, nullptr},        {open_call, -1, nullptr, nullptr},
        {stamp_file_call, 1, nullptr, nullptr},  {stamp_file_call, -1, nullptr, nullptr},
        {stamp_path_call, 1, replaced, nullptr}, {stamp_path_call, -1, replaced, nullptr},
        {read_call, 1, nullptr, nullptr},        {read_call, -1, nullptr, nullptr},
        {write_call, 1, nullptr, AS_IT_WAS},     {write_call, -1, nullptr, AS_IT_WAS},
        {sync_call, 1, nullptr, nullptr},        {sync_call, -1, nullptr, nullptr},
        {close_call, 1, nullptr, nullptr},       {close_call, -1, nullptr, nullptr},
        {may_write_call, 1, read_only, nullptr}, {may_write_call, -1, read_only, nullptr}};
    for (const Case &c : cases)
        for (const char *error : errors) {
            SCOPED_TRACE(std::string(call_names[c.call]) + (c.times < 0 ? " always " : " once ") +
                         error);
            reset();
            const char *shown = c.shown ? c.shown : error;
            const PilotRecord record = patterned_record();
            write_pilot("DEMO.plt", record);
            open_pilot("DEMO");
            keys({'S', 'K'});
            keys({KEY_ESC});
            // Armed at the save question, so that opening the pilot works.
            at([&c, error] {
                faults[c.call] = Fault{error, c.times};
                if (c.call == open_call) faults[close_call] = Fault{"Input/output error", 1};
            });
            if (c.call == open_call) {
                keys({'Y'});
                at([] { expect_not_saved("Input/output error"); });
                keys({KEY_ENTER});
            }
            for (int attempt = 0; attempt < (c.times < 0 ? 3 : 1); ++attempt) {
                keys({'Y'});
                at([shown, &c] { expect_not_saved(shown, c.last); });
                keys({KEY_ESC});
                // Never passed over: the question is asked again.
                at([] { EXPECT_EQ(box_line(10), "  Save Changes To Pilot?   "); });
            }
            at([] {
                for (Fault &f : faults) f = Fault{};
            });
            keys({'Y'});
            // Saved: back in the name field.
            at([] { EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: "); });
            keys({KEY_ESC});
            run_editor();
            PilotRecord want = record;
            pilot_status.set(want, 2);
            EXPECT_EQ(read_file("DEMO.plt"), bytes_of(want));
        }
}

TEST_F(SaveFaults, SaveThatAlwaysFailsCanBeGivenUpWithN) {
    // Failures before any byte reaches the file: it stays as it was.
    for (Call call : {stamp_file_call, write_call})
        for (const char *error : errors) {
            SCOPED_TRACE(std::string(call_names[call]) + " " + error);
            reset();
            const PilotRecord record = patterned_record();
            write_pilot("DEMO.plt", record);
            open_pilot("DEMO");
            keys({'S', 'K', KEY_ESC});
            at([call, error] { faults[call] = Fault{error, -1}; });
            for (int attempt = 0; attempt < 3; ++attempt) {
                keys({'Y'});
                at([call, error] {
                    expect_not_saved(error, call == write_call ? AS_IT_WAS : nullptr);
                });
                keys({KEY_ENTER});
            }
            keys({'N'});
            // Still running: another pilot can be opened, and Esc ends.
            at([] { EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: "); });
            keys({KEY_ESC});
            run_editor();
            faults[call] = Fault{};
            EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
        }
}

// A write that stops part way, after which nothing more can be written:
// the box says the file may hold part of the new record, and it does; the
// next save, once writes work again, writes the whole record.
TEST_F(SaveFaults, AWriteStoppedPartWayThatCannotBeTakenBackSaysSo) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    keys({'S', 'K', KEY_ESC});
    at([] { faults[write_call] = Fault{"Input/output error", -1, 4}; });
    keys({'Y'});
    at([] { expect_not_saved("Input/output error", "The file may hold part of the new record."); });
    PilotRecord want = record;
    pilot_status.set(want, 2);
    at([&] {
        Bytes part = bytes_of(record);
        std::copy_n(want.bytes, 4, part.begin());
        EXPECT_EQ(read_file("DEMO.plt"), part);
        faults[write_call] = Fault{};
    });
    keys({KEY_ENTER, 'Y'});
    at([] { EXPECT_EQ(text(5, 7, 12, 1), "Pilot Name: "); });
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(want));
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
            EXPECT_TRUE(shows("Pilot File Changed On Disk"));
            EXPECT_TRUE(shows("The file was changed by another program"));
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
    made = made && (!real.stamp_of_path("DEMO.plt", &named) || !named.same_file(held));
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
        at([] {
            EXPECT_TRUE(shows("Pilot Not Saved"));
            EXPECT_TRUE(shows("The file was deleted or replaced"));
        });
        // Every retry is refused the same way.
        keys({KEY_ENTER, 'Y'});
        at([] { EXPECT_TRUE(shows("The file was deleted or replaced")); });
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
    at([] { expect_not_saved("The file was replaced while it was being saved"); });
    keys({KEY_ENTER, 'Y'});
    at([] { expect_not_saved("The file was deleted or replaced"); });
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
