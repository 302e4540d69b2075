// Saves that fail, and files changed behind the editor's back: the user is
// told, the question stays open, and nothing is passed over as saved.
#include "app_support.h"

#include <cerrno>
#include <cstring>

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

class SaveFaults : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (Fault &f : faults) f = Fault{};
        file_calls = faulty_calls;
    }
    // A row of a message box with lines of up to 25 characters.
    static std::string line(int row) { return text(25, row, 27, 1); }
    static bool shows(const char *words) {
        return headless::screen().find(words) != std::string::npos;
    }
};

TEST_F(SaveFaults, FailedSaveIsReportedWithItsReasonAndCanBeRetried) {
    const int errors[] = {ENOSPC, EIO, EFBIG};
    for (Call call : {seek_call, write_call, flush_call, sync_call, close_call})
        for (int error : errors) {
            SCOPED_TRACE(std::string(call_names[call]) + " " + std::strerror(error));
            headless::start();
            kbd_reset();
            const PilotRecord record = patterned_record();
            write_pilot("DEMO.plt", record);
            faults[call] = Fault{error, 1};
            open_pilot("DEMO");
            keys({'S', 'K'});
            leave_and_answer('Y');
            at([error] {
                EXPECT_EQ(line(10), "      Pilot Not Saved      ");
                char reason[28];
                std::snprintf(reason, sizeof reason, "%s", std::strerror(error));
                EXPECT_NE(line(11).find(reason), std::string::npos) << line(11);
                EXPECT_EQ(line(13), " Press any key to continue ");
            });
            keys({KEY_ESC});
            at([] { EXPECT_EQ(line(10), "  Save Changes To Pilot?   "); });
            keys({'Y', KEY_ESC});
            run_editor();
            PilotRecord want = record;
            pilot_status.set(want, 2);
            EXPECT_EQ(read_file("DEMO.plt"), bytes_of(want));
        }
}

TEST_F(SaveFaults, SaveThatAlwaysFailsCanBeGivenUpWithN) {
    // Failures before any byte reaches the file: it stays as it was.
    for (Call call : {seek_call, write_call}) {
        SCOPED_TRACE(call_names[call]);
        headless::start();
        kbd_reset();
        const PilotRecord record = patterned_record();
        write_pilot("DEMO.plt", record);
        faults[call] = Fault{ENOSPC, -1};
        open_pilot("DEMO");
        keys({'S', 'K'});
        for (int attempt = 0; attempt < 3; ++attempt) {
            keys({attempt == 0 ? KEY_ESC : 'Y'});
            if (attempt == 0) keys({'Y'});
            at([] { EXPECT_EQ(line(10), "      Pilot Not Saved      "); });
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
    for (Call call : {open_call, read_call}) {
        SCOPED_TRACE(call_names[call]);
        headless::start();
        kbd_reset();
        const PilotRecord record = patterned_record();
        write_pilot("DEMO.plt", record);
        faults[call] = Fault{EIO, 1};
        open_pilot("DEMO");
        at([] { EXPECT_EQ(line(10), "      Pilot Not Found      "); });
        keys({KEY_ENTER, KEY_ESC});
        run_editor();
        EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
    }
}

TEST_F(SaveFaults, FileChangedInPlaceIsNotOverwrittenUnseen) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    Bytes theirs = bytes_of(record);
    theirs[100] ^= 0xFF;
    theirs.push_back(1);
    open_pilot("DEMO");
    keys({'S', 'K'});
    at([&] { write_file("DEMO.plt", theirs); });
    leave_and_answer('Y');
    at([] {
        EXPECT_TRUE(shows("Pilot File Changed On Disk"));
        EXPECT_TRUE(shows("The file was changed by another program"));
    });
    keys({KEY_ENTER});
    // Asked again: N keeps what the other program wrote.
    keys({'N', KEY_ESC});
    run_editor();
    EXPECT_EQ(read_file("DEMO.plt"), theirs);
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
    struct Case {
        const char *what;
        void (*change)();
    };
    const Case cases[] = {
        {"deleted", [] { std::filesystem::remove("DEMO.plt"); }},
        {"replaced",
         [] {
             write_file("NEW.plt", Bytes(PILOT_RECORD_SIZE, 0x11));
             std::filesystem::rename("NEW.plt", "DEMO.plt");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        headless::start();
        kbd_reset();
        write_pilot("DEMO.plt", patterned_record());
        open_pilot("DEMO");
        keys({'S', 'K'});
        at(c.change);
        const bool existed_after = std::string(c.what) == "replaced";
        const Bytes after = existed_after ? Bytes(PILOT_RECORD_SIZE, 0x11) : Bytes{};
        leave_and_answer('Y');
        at([] {
            EXPECT_TRUE(shows("Pilot Not Saved"));
            EXPECT_TRUE(shows("The file was deleted or replaced"));
        });
        keys({KEY_ENTER, 'N', KEY_ESC});
        run_editor();
        EXPECT_EQ(std::filesystem::exists("DEMO.plt"), existed_after);
        if (existed_after) {
            EXPECT_EQ(read_file("DEMO.plt"), after);
        }
    }
}

} // namespace
} // namespace vantorel::testing
