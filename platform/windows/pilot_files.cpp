// The pilot file's system calls on Windows: CreateFileW on the UTF-16 form
// of the name, reads and writes at offset 0, FlushFileBuffers, and a scan
// of the current directory. Names come and go in code page 437, the
// characters the keyboard typed and the screen shows.
#include "platform/platform.h"
#include "platform/windows/wide_text.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

namespace vantorel {
namespace {

// The text of the latest failure, in code page 437: the system's own, or
// ours.
char error_text[128];

bool fail_with(const char *text) {
    std::snprintf(error_text, sizeof error_text, "%s", text);
    return false;
}

bool fail_code(DWORD code) {
    std::string text;
    cp437_from_wide(system_message(code != 0 ? code : ERROR_GEN_FAILURE), &text);
    return fail_with(text.c_str());
}

bool fail_system() {
    return fail_code(GetLastError());
}

HANDLE handle_of(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

std::uint64_t joined(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

// A name with a colon is a drive ("C:DEMO") or a stream of another file
// ("A:B"), never a file of the current directory.
bool plain_name(const char *path) {
    return std::strchr(path, ':') == nullptr || fail_with("Not a file name of this folder");
}

FileHandle open_update(const char *path, bool *missing) {
    *missing = false;
    if (!plain_name(path)) return NO_FILE;
    const HANDLE file = CreateFileW(wide_from_cp437(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        *missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        // A directory cannot be opened for writing at all; say what it is.
        const DWORD attributes = GetFileAttributesW(wide_from_cp437(path).c_str());
        if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY))
            fail_with("Not a regular file");
        else
            fail_code(code);
        return NO_FILE;
    }
    // The reserved names (CON, NUL, AUX, PRN, COM1-9, LPT1-9, with any
    // extension) open devices, and a pipe may stand behind a name too.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        fail_with("Not a regular file");
        return NO_FILE;
    }
    return reinterpret_cast<FileHandle>(file);
}

void fill_stamp(const BY_HANDLE_FILE_INFORMATION &info, FileStamp *stamp) {
    stamp->file[0] = info.dwVolumeSerialNumber;
    stamp->file[1] = joined(info.nFileIndexHigh, info.nFileIndexLow);
    stamp->version[0] = joined(info.nFileSizeHigh, info.nFileSizeLow);
    stamp->version[1] =
        joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    stamp->version[2] = 0;
}

bool stamp_of_file(FileHandle file, FileStamp *stamp) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle_of(file), &info)) return fail_system();
    fill_stamp(info, stamp);
    return true;
}

// Opened for no access at all, which asks nothing of the file's sharing,
// just to learn which file the name leads to now.
bool stamp_of_path(const char *path, FileStamp *stamp) {
    if (!plain_name(path)) return false;
    const HANDLE file = CreateFileW(wide_from_cp437(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return fail_system();
    const bool stamped = stamp_of_file(reinterpret_cast<FileHandle>(file), stamp);
    CloseHandle(file);
    return stamped;
}

// Each transfer names its offset, so the file position never matters.
OVERLAPPED at_offset(std::size_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    return where;
}

long read_start(FileHandle file, void *buffer, std::size_t size) {
    auto *bytes = static_cast<char *>(buffer);
    std::size_t got = 0;
    while (got < size) {
        OVERLAPPED where = at_offset(got);
        DWORD n = 0;
        if (!ReadFile(handle_of(file), bytes + got, static_cast<DWORD>(size - got), &n, &where)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return fail_system(), -1;
        }
        if (n == 0) break;
        got += n;
    }
    return static_cast<long>(got);
}

long write_start(FileHandle file, const void *buffer, std::size_t size) {
    const auto *bytes = static_cast<const char *>(buffer);
    std::size_t put = 0;
    while (put < size) {
        OVERLAPPED where = at_offset(put);
        DWORD n = 0;
        if (!WriteFile(handle_of(file), bytes + put, static_cast<DWORD>(size - put), &n, &where))
            return fail_system(), -1;
        if (n == 0) return fail_with("Nothing was written"), -1;
        put += n;
    }
    return static_cast<long>(put);
}

bool sync(FileHandle file) {
    return FlushFileBuffers(handle_of(file)) || fail_system();
}

bool close(FileHandle file) {
    return CloseHandle(handle_of(file)) || fail_system();
}

// The exact name has been tried and found missing, which on a folder that
// ignores case means no name matches; only a case-sensitive folder can
// hold other names that match, or several. A name with characters that
// code page 437 lacks can be neither typed nor shown here: it is no
// pilot of this editor's.
NameMatch find_ignoring_case(const char *name, char *found, std::size_t size) {
    const std::wstring wanted = wide_from_cp437(name);
    WIN32_FIND_DATAW entry;
    const HANDLE scan =
        FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (scan == INVALID_HANDLE_VALUE) {
        fail_system();
        return NameMatch::none;
    }
    int matches = 0;
    std::string shown;
    do {
        if (CompareStringOrdinal(entry.cFileName, -1, wanted.c_str(), -1, TRUE) != CSTR_EQUAL)
            continue;
        if (!cp437_from_wide(entry.cFileName, &shown)) continue;
        if (++matches == 1) std::snprintf(found, size, "%s", shown.c_str());
    } while (FindNextFileW(scan, &entry));
    FindClose(scan);
    return matches == 0 ? NameMatch::none : matches == 1 ? NameMatch::one : NameMatch::several;
}

const char *last_error() {
    return error_text;
}

} // namespace

const PilotFileCalls platform_pilot_file_calls = {
    open_update, stamp_of_file, stamp_of_path,      read_start, write_start,
    sync,        close,         find_ignoring_case, last_error,
};

} // namespace vantorel
