// The Windows pilot file calls on real files: which file a name leads to,
// files that are no pilot (devices, directories, names Windows cannot hold),
// the system's reasons, the record written in place, and names beyond
// ASCII in code page 437.
#include "platform/platform.h"
#include "platform/windows/wide_text.h"
#include "support/editor_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace vantorel::test {
namespace {

const PilotFileCalls &calls = platform_pilot_file_calls;

class WindowsPilotFiles : public EditorTest {
  protected:
    static FileHandle open(const char *name) {
        FileFault fault = FileFault::other;
        const FileHandle file = calls.open_update(name, &fault);
        EXPECT_EQ(fault, FileFault::none) << name;
        return file;
    }

    static FileStamp stamp(const char *name) {
        FileStamp stamp{};
        FileFault fault = FileFault::other;
        EXPECT_TRUE(calls.stamp_of_path(name, &stamp, &fault))
            << name << ": " << calls.last_error();
        EXPECT_EQ(fault, FileFault::none) << name;
        return stamp;
    }

    static bool may_write(const char *name, FileFault want) {
        FileFault fault = FileFault::other;
        const bool may = calls.may_write(name, &fault);
        EXPECT_EQ(fault, want) << name;
        return may;
    }

    static std::string reason(unsigned long code) {
        std::string text;
        cp437_from_wide(system_message(code), &text);
        return text;
    }
};

TEST_F(WindowsPilotFiles, NamesOfOneFileInAnyCaseAreThatFile) {
    write_pilot("Demo.plt", patterned_record());
    const FileHandle file = open("DEMO.PLT");
    ASSERT_NE(file, NO_FILE) << calls.last_error();
    FileStamp opened{};
    ASSERT_TRUE(calls.stamp_of_file(file, &opened));
    EXPECT_TRUE(opened.same_file(stamp("demo.plt")));
    EXPECT_TRUE(opened.same_version(stamp("Demo.plt")));
    std::uint8_t bytes[PILOT_RECORD_SIZE];
    EXPECT_EQ(calls.read_start(file, bytes, sizeof bytes), long{PILOT_RECORD_SIZE});
    EXPECT_EQ(Bytes(bytes, bytes + sizeof bytes), bytes_of(patterned_record()));
    EXPECT_TRUE(calls.close(file));
}

// Another file put in the place of the pilot is another file, though it has
// the name, the size and (within the clock's tick) the time.
TEST_F(WindowsPilotFiles, AFileReplacedUnderItsNameIsAnotherFile) {
    write_pilot("DEMO.plt", patterned_record());
    const FileStamp before = stamp("DEMO.plt");
    write_pilot("NEW.plt", patterned_record());
    ASSERT_TRUE(MoveFileExW(L"NEW.plt", L"DEMO.plt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(stamp("DEMO.plt").same_file(before));
}

TEST_F(WindowsPilotFiles, WhatIsNoFileIsNoPilot) {
    std::filesystem::create_directory("DIR.plt");
    // What is there but no file is no pilot file, told in Windows' words.
    struct Case {
        const char *name;
        const char *reason;
        FileFault fault;
    };
    const Case cases[] = {
        {"DIR.plt", "a folder, not a file", FileFault::not_a_file},
        {"NUL.plt", "a device name, not a file", FileFault::not_a_file},
        {"nul.plt", "a device name, not a file", FileFault::not_a_file},
        {"CON.plt", "a device name, not a file", FileFault::not_a_file},
        {"com1.plt", "a device name, not a file", FileFault::not_a_file},
        {"LPT9.plt", "a device name, not a file", FileFault::not_a_file},
        {"AUX", "a device name, not a file", FileFault::not_a_file},
        // A name Windows cannot hold is no file's: not found, and why.
        {"C:DEMO.plt", "Windows allows no : in a file name", FileFault::missing},
        {"DEMO.plt:stream", "Windows allows no : in a file name", FileFault::missing},
        {"A<B.plt", "Windows allows no < in a file name", FileFault::missing},
        {"A>B.plt", "Windows allows no > in a file name", FileFault::missing},
        {"A\"B.plt", "Windows allows no \" in a file name", FileFault::missing},
        {"A|B.plt", "Windows allows no | in a file name", FileFault::missing},
        {"A?B.plt", "Windows allows no ? in a file name", FileFault::missing},
        {"A*B.plt", "Windows allows no * in a file name", FileFault::missing},
    };
    write_pilot("DEMO.plt", patterned_record());
    for (const Case &c : cases) {
        FileFault fault = FileFault::none;
        const FileHandle file = calls.open_update(c.name, &fault);
        EXPECT_EQ(file, NO_FILE) << c.name;
        if (file != NO_FILE) calls.close(file);
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_STREQ(calls.last_error(), c.reason) << c.name;
    }
}

TEST_F(WindowsPilotFiles, TheSystemsOwnWordsSayWhy) {
    FileFault fault = FileFault::none;
    EXPECT_EQ(calls.open_update("NONE.plt", &fault), NO_FILE);
    EXPECT_EQ(fault, FileFault::missing);
    EXPECT_EQ(calls.last_error(), reason(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(calls.last_error()[0] == '\0' || std::string(calls.last_error()).ends_with("\n"));

    // A program that holds the pilot open and shares it with nobody.
    write_pilot("BUSY.plt", patterned_record());
    const HANDLE held =
        CreateFileW(L"BUSY.plt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(calls.open_update("BUSY.plt", &fault), NO_FILE);
    EXPECT_EQ(fault, FileFault::in_use);
    EXPECT_EQ(calls.last_error(), reason(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
}

// The read-only attribute: the file is not opened for update, and a file
// given it while open may not be written any more, though its handle could.
TEST_F(WindowsPilotFiles, TheReadOnlyAttributeIsReadOnly) {
    write_pilot("LOCKED.plt", patterned_record());
    write_pilot("OPEN.plt", patterned_record());
    ASSERT_TRUE(SetFileAttributesW(L"LOCKED.plt", FILE_ATTRIBUTE_READONLY));
    FileFault fault = FileFault::none;
    EXPECT_EQ(calls.open_update("LOCKED.plt", &fault), NO_FILE);
    EXPECT_EQ(fault, FileFault::read_only);
    EXPECT_FALSE(may_write("LOCKED.plt", FileFault::read_only));
    const FileHandle file = open("OPEN.plt");
    EXPECT_TRUE(may_write("OPEN.plt", FileFault::none)) << calls.last_error();
    ASSERT_TRUE(SetFileAttributesW(L"OPEN.plt", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(may_write("OPEN.plt", FileFault::read_only));
    calls.close(file);
    SetFileAttributesW(L"LOCKED.plt", FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesW(L"OPEN.plt", FILE_ATTRIBUTE_NORMAL);
}

// A name that leads nowhere is told apart from a lookup that fails: the
// save says the file was deleted, not that it could not be checked.
TEST_F(WindowsPilotFiles, ANameThatLeadsNowhereIsMissing) {
    FileStamp stamp{};
    FileFault fault = FileFault::other;
    EXPECT_FALSE(calls.stamp_of_path("NONE.plt", &stamp, &fault));
    EXPECT_EQ(fault, FileFault::missing);
    EXPECT_EQ(calls.last_error(), reason(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(may_write("NONE.plt", FileFault::missing));
}

// The attribute set while the pilot is open, as Explorer's Properties set
// it: the save is refused, the file as it was, until it is cleared.
TEST_F(WindowsPilotFiles, APilotGivenTheReadOnlyAttributeWhileOpenIsNotWrittenUntilItIsCleared) {
    const PilotRecord record = patterned_record();
    write_pilot("DEMO.plt", record);
    open_pilot("DEMO");
    keys({'S', 'K'});
    at([] { ASSERT_TRUE(SetFileAttributesW(L"DEMO.plt", FILE_ATTRIBUTE_READONLY)); });
    leave_and_answer('Y');
    at([&record] {
        expect_not_saved("Pilot Is Read-Only", AS_IT_WAS);
        EXPECT_EQ(read_file("DEMO.plt"), bytes_of(record));
        ASSERT_TRUE(SetFileAttributesW(L"DEMO.plt", FILE_ATTRIBUTE_NORMAL));
    });
    keys({KEY_ENTER, 'Y', KEY_ESC});
    run_editor();
    PilotRecord want = record;
    pilot_status.set(want, 2);
    EXPECT_EQ(read_file("DEMO.plt"), bytes_of(want));
}

// A save that failed part way is cut back to the file's old length.
TEST_F(WindowsPilotFiles, AFileIsCutBackToASize) {
    write_file("SHORT.plt", Bytes(10, 1));
    const FileHandle file = open("SHORT.plt");
    const PilotRecord record = patterned_record();
    EXPECT_EQ(calls.write_start(file, record.bytes, PILOT_RECORD_SIZE), long{PILOT_RECORD_SIZE});
    EXPECT_TRUE(calls.set_size(file, 10)) << calls.last_error();
    EXPECT_TRUE(calls.close(file));
    Bytes want = bytes_of(record);
    want.resize(10);
    EXPECT_EQ(read_file("SHORT.plt"), want);
}

// A save writes over the start of the file, whatever is beyond the record,
// and the file stays the one it was.
TEST_F(WindowsPilotFiles, TheRecordIsWrittenInPlaceAtTheStart) {
    Bytes longer(PILOT_RECORD_SIZE + 100, 0x5A);
    write_file("DEMO.plt", longer);
    const FileStamp before = stamp("DEMO.plt");
    const FileHandle file = open("DEMO.plt");
    ASSERT_NE(file, NO_FILE);
    const PilotRecord record = patterned_record();
    EXPECT_EQ(calls.write_start(file, record.bytes, PILOT_RECORD_SIZE), long{PILOT_RECORD_SIZE});
    EXPECT_TRUE(calls.sync(file));
    // A read from the start after the write: the position is no concern.
    std::uint8_t first[4] = {};
    EXPECT_EQ(calls.read_start(file, first, sizeof first), 4);
    EXPECT_EQ(first[0], record.bytes[0]);
    EXPECT_TRUE(calls.close(file));
    Bytes want = bytes_of(record);
    want.insert(want.end(), 100, 0x5A);
    EXPECT_EQ(read_file("DEMO.plt"), want);
    EXPECT_TRUE(stamp("DEMO.plt").same_file(before));

    write_file("SHORT.plt", Bytes(10, 1));
    const FileHandle short_file = open("SHORT.plt");
    std::uint8_t bytes[PILOT_RECORD_SIZE];
    EXPECT_EQ(calls.read_start(short_file, bytes, sizeof bytes), 10);
    calls.close(short_file);
}

// A file made under its UTF-16 name, which the helpers of char names
// cannot give.
void write_wide(const wchar_t *name) {
    const HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    WriteFile(file, "pilot", 5, &done, nullptr);
    CloseHandle(file);
}

// Names are code page 437, as typed and shown: Ö is 99h, ö 94h. A name the
// code page cannot show is none of the editor's: Ÿ matches ÿ (98h) but
// could not be shown or typed back.
TEST_F(WindowsPilotFiles, NamesBeyondAsciiAreCodePage437) {
    write_wide(L"PIL\u00d6T.plt");
    const FileHandle file = open("PIL\x99T.plt");
    ASSERT_NE(file, NO_FILE) << calls.last_error();
    calls.close(file);

    // Bytes 1 to 31 are the code page's symbols, not control characters,
    // and a Windows name may hold them: 01h is U+263A.
    write_wide(L"\u263a.plt");
    const FileHandle smile = open("\x01.plt");
    ASSERT_NE(smile, NO_FILE) << calls.last_error();
    calls.close(smile);

    char found[64] = {};
    EXPECT_EQ(calls.find_ignoring_case("pil\x94t.plt", found, sizeof found), NameMatch::one);
    EXPECT_STREQ(found, "PIL\x99T.plt");
    write_wide(L"\u0178.plt");
    EXPECT_EQ(calls.find_ignoring_case("\x98.plt", found, sizeof found), NameMatch::none);
    EXPECT_EQ(calls.find_ignoring_case("NONE.plt", found, sizeof found), NameMatch::none);
}

// The directory's files in code page 437; names it cannot spell and
// folders (a pilot's name or not) are left out. The directory's own name
// is the path the user knows.
TEST_F(WindowsPilotFiles, TheDirectorysFilesAreListedInCodePage437) {
    write_pilot("DEMO.plt", patterned_record());
    std::filesystem::create_directory("DIR.plt");
    write_wide(L"pil\u00f6t.plt");
    write_wide(L"\u0436.plt");
    std::vector<std::string> names;
    ASSERT_TRUE(calls.list_names(
        [](const char *name, void *context) {
            static_cast<std::vector<std::string> *>(context)->push_back(name);
        },
        &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DEMO.plt", "pil\x94t.plt"}));
    char where[512];
    ASSERT_TRUE(calls.directory_name(where, sizeof where));
    std::string expected;
    cp437_from_wide(std::filesystem::current_path().wstring(), &expected);
    EXPECT_EQ(std::string(where), expected);
}

// Two names that differ only by case need a folder that tells case apart,
// which wine cannot make (its own lookups ignore case): the host test makes
// one on the Linux side and runs this test there, with the folder in
// VANTOREL_CASE_FOLDER.
TEST(WindowsPilotFilesCaseSensitive, DISABLED_TwoNamesDifferingOnlyByCaseAreSeveral) {
    const char *folder = std::getenv("VANTOREL_CASE_FOLDER");
    ASSERT_NE(folder, nullptr) << "run by the host test, in a folder it makes";
    ASSERT_TRUE(SetCurrentDirectoryW(wide_from_utf8(folder).c_str()));
    char found[64] = {};
    EXPECT_EQ(calls.find_ignoring_case("DEMO.plt", found, sizeof found), NameMatch::several);
    EXPECT_EQ(calls.find_ignoring_case("other.PLT", found, sizeof found), NameMatch::one);
    EXPECT_STREQ(found, "Other.plt");
}

} // namespace
} // namespace vantorel::test
