// Saves that fail, and files changed behind the editor's back: the user is
// told, the question stays open, and nothing is passed over as saved.
#include "app_support.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace vantorel::testing {
namespace {

enum Call { open_call, read_call, seek_call, write_call, flush_call, sync_call, close_call, calls };
constexpr const char *call_names[calls] = {"open",  "read",  "seek", "write",
                                           "flush", "fsync", "close"};

// How each call fails: with which errno, and how many more times (-1: always).
struct Fault {
    int error = 0;
    int times = 0;
};
Fault faults[calls];

bool trip(Call call) {
    Fault &fault = faults[call];
    if (fault.times == 0) return false;
    if (fault.times > 0) --fault.times;
    errno = fault.error;
    return true;
}

const FileCalls faulty_calls = {
    [](const char *path, int flags) {
        return trip(open_call) ? -1 : system_file_calls.open(path, flags);
    },
    [](std::FILE *f, void *b, std::size_t n) {
        return trip(read_call) ? -1L : system_file_calls.read(f, b, n);
    },
    [](std::FILE *f, long at) { return trip(seek_call) ? -1 : system_file_calls.seek(f, at); },
    [](std::FILE *f, const void *b, std::size_t n) {
        return trip(write_call) ? -1L : system_file_calls.write(f, b, n);
    },
    [](std::FILE *f) { return trip(flush_call) ? -1 : system_file_calls.flush(f); },
    [](int fd) { return trip(sync_call) ? -1 : system_file_calls.sync(fd); },
    [](std::FILE *f) {
        // A close that fails has still let go of the stream.
        const int closed = system_file_calls.close(f);
        return trip(close_call) ? -1 : closed;
    },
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
        file_calls = faulty_calls;
    }
    static bool shows(const char *words) {
        return headless::screen().find(words) != std::string::npos;
    }
};

constexpr int errors[] = {ENOSPC, EIO, EFBIG};

// The box after a failed save: the headline and the system's reason.
void expect_not_saved(int error) {
    EXPECT_EQ(box_line(10), "      Pilot Not Saved      ");
    char reason[28];
    std::snprintf(reason, sizeof reason, "%s", std::strerror(error));
    EXPECT_NE(box_line(11).find(reason), std::string::npos) << box_line(11);
    EXPECT_EQ(box_line(13), " Press any key to continue ");
}

TEST_F(SaveFaults, FailedSaveIsReportedWithItsReasonAndCanBeRetried) {
    // Every call of the save path, failing once or (here: three saves in a
    // row) always. The open of the save path comes after a failed close,
    // which lost the stream: the retry opens the file again.
    struct Case {
        Call call;
        int times;
    };
    constexpr Case cases[] = {{open_call, 1},  {open_call, -1},  {seek_call, 1},  {seek_call, -1},
                              {write_call, 1}, {write_call, -1}, {flush_call, 1}, {flush_call, -1},
                              {sync_call, 1},  {sync_call, -1},  {close_call, 1}, {close_call, -1}};
    for (const Case &c : cases)
        for (int error : errors) {
            SCOPED_TRACE(std::string(call_names[c.call]) + (c.times < 0 ? " always " : " once ") +
                         std::strerror(error));
            headless::start();
            kbd_reset();
            const PilotRecord record = patterned_record();
            write_pilot("DEMO.plt", record);
            open_pilot("DEMO");
            keys({'S', 'K'});
            keys({KEY_ESC});
            // Armed at the save question, so that opening the pilot works.
            at([&c, error] {
                faults[c.call] = Fault{error, c.times};
                if (c.call == open_call) faults[close_call] = Fault{EIO, 1};
            });
            if (c.call == open_call) {
                keys({'Y'});
                at([] { expect_not_saved(EIO); });
                keys({KEY_ENTER});
            }
            for (int attempt = 0; attempt < (c.times < 0 ? 3 : 1); ++attempt) {
                keys({'Y'});
                at([error] { expect_not_saved(error); });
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
    for (Call call : {seek_call, write_call})
        for (int error : errors) {
            SCOPED_TRACE(std::string(call_names[call]) + " " + std::strerror(error));
            headless::start();
            kbd_reset();
            const PilotRecord record = patterned_record();
            write_pilot("DEMO.plt", record);
            faults[call] = Fault{error, -1};
            open_pilot("DEMO");
            keys({'S', 'K'});
            for (int attempt = 0; attempt < 3; ++attempt) {
                keys({attempt == 0 ? KEY_ESC : 'Y'});
                if (attempt == 0) keys({'Y'});
                at([error] { expect_not_saved(error); });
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

TEST_F(SaveFaults, FileThatCannotBeOpenedOrReadIsNoPilot) {
    // Once: the next Enter opens the pilot, and it saves. Always: never a
    // pilot, and the file is left alone.
    for (Call call : {open_call, read_call})
        for (int times : {1, -1})
            for (int error : errors) {
                SCOPED_TRACE(std::string(call_names[call]) + (times < 0 ? " always " : " once ") +
                             std::strerror(error));
                headless::start();
                kbd_reset();
                const PilotRecord record = patterned_record();
                write_pilot("DEMO.plt", record);
                faults[call] = Fault{error, times};
                open_pilot("DEMO");
                at([] { EXPECT_EQ(box_line(10), "      Pilot Not Found      "); });
                keys({KEY_ENTER});
                // Enter again in the name field, which still holds DEMO.
                keys({KEY_ENTER});
                if (times < 0) {
                    at([] { EXPECT_EQ(box_line(10), "      Pilot Not Found      "); });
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
                EXPECT_EQ(read_file("DEMO.plt"), bytes_of(want));
            }
}

// Sets the file's modification time some seconds after its current one:
// another program's write, later than the editor's read however fast the
// test runs (the clock files are stamped with is coarse).
void touch_later(const char *name) {
    struct stat st {};
    ASSERT_EQ(::stat(name, &st), 0);
    const struct timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name, times, 0), 0);
}

TEST_F(SaveFaults, FileChangedInPlaceIsNotOverwrittenUnseen) {
    struct Case {
        const char *what;
        Bytes (*theirs)(const PilotRecord &);
        bool later; // stamped later than the read
    };
    const Case cases[] = {
        {"grown, one byte changed",
         [](const PilotRecord &r) {
             Bytes b = bytes_of(r);
             b[100] ^= 0xFF;
             b.push_back(1);
             return b;
         },
         false},
        {"cut short", [](const PilotRecord &r) { return Bytes(r.bytes, r.bytes + 1000); }, false},
        {"same size, other bytes", [](const PilotRecord &) { return Bytes(PILOT_RECORD_SIZE, 9); },
         true},
        {"only touched", [](const PilotRecord &r) { return bytes_of(r); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        headless::start();
        kbd_reset();
        const PilotRecord record = patterned_record();
        write_pilot("DEMO.plt", record);
        const Bytes theirs = c.theirs(record);
        open_pilot("DEMO");
        keys({'S', 'K'});
        at([&] {
            write_file("DEMO.plt", theirs);
            if (c.later) touch_later("DEMO.plt");
        });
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
        headless::start();
        kbd_reset();
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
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

} // namespace
} // namespace vantorel::testing
