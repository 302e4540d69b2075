// The pilot file's system calls on Windows: CreateFileW on the UTF-16 form
// of the name, reads and writes at offset 0, the end of file set,
// FlushFileBuffers, and scans of the current directory. Names come and go in code page 437, the
// characters the keyboard typed and the screen shows.
#include "platform/platform.h"
#include "platform/windows/wide_text.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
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

// The first character of name that Windows allows in no file name: < > :
// " | ? * and the control characters; 0 when there is none. ('/' and '\'
// separate the names of a path; the callers' names hold none.)
wchar_t refused_character(std::wstring_view name) {
    for (const wchar_t c : name)
        if (c < 32 || std::wcschr(L"<>:\"|?*", c)) return c;
    return 0;
}

// A name Windows can hold as a file of the current folder: no file has any
// other, and a colon would name a drive ("C:DEMO") or a stream of another
// file ("A:B"). Code page 437 gives no control character (its bytes 1 to
// 31 are symbols, from U+263A on), so what is refused is one of the seven.
bool plain_name(const char *path) {
    const wchar_t refused = refused_character(wide_from_cp437(path));
    if (refused == 0) return true;
    char text[64];
    std::snprintf(text, sizeof text, "Windows allows no %c in a file name",
                  static_cast<char>(refused));
    return fail_with(text);
}

// The names Windows keeps for devices, in any case and with any extension:
// CON, PRN, AUX, NUL, COM1-9 and LPT1-9. They are never a file of the
// folder, whatever an open of them does (wine, for one, refuses some as
// other failures).
bool reserved_name(const char *path) {
    char stem[8] = {};
    std::size_t n = 0;
    for (; path[n] && path[n] != '.' && n < sizeof stem - 1; ++n)
        stem[n] =
            static_cast<char>(path[n] >= 'a' && path[n] <= 'z' ? path[n] - 'a' + 'A' : path[n]);
    if (path[n] && path[n] != '.') return false;
    for (const char *name : {"CON", "PRN", "AUX", "NUL"})
        if (std::strcmp(stem, name) == 0) return true;
    return n == 4 && (std::strncmp(stem, "COM", 3) == 0 || std::strncmp(stem, "LPT", 3) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// The kind of failure of an open for update: code, and the attributes of
// the name (INVALID_FILE_ATTRIBUTES when it has none).
FileFault fault_of(DWORD code, DWORD attributes) {
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return FileFault::missing;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileFault::in_use;
    case ERROR_WRITE_PROTECT: return FileFault::read_only;
    case ERROR_ACCESS_DENIED:
        // A directory cannot be opened for writing at all.
        if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileFault::not_a_file;
        return FileFault::read_only;
    default: return FileFault::other;
    }
}

// The kind of failure of a lookup of a name: nothing there, or a lookup
// that failed.
FileFault lookup_fault(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? FileFault::missing
                                                                        : FileFault::other;
}

void fill_stamp(const BY_HANDLE_FILE_INFORMATION &info, FileStamp *stamp) {
    stamp->file[0] = info.dwVolumeSerialNumber;
    stamp->file[1] = joined(info.nFileIndexHigh, info.nFileIndexLow);
    stamp->version[0] = joined(info.nFileSizeHigh, info.nFileSizeLow);
    stamp->version[1] =
        joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    stamp->version[2] = 0;
}

// Each transfer names its offset, so the file position never matters.
OVERLAPPED at_offset(std::size_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    return where;
}

} // namespace

namespace platform_files {

FileHandle open_update(const char *path, FileFault *fault) {
    *fault = FileFault::none;
    if (!plain_name(path)) {
        *fault = FileFault::missing;
        return NO_FILE;
    }
    if (reserved_name(path)) {
        *fault = FileFault::not_a_file;
        fail_with("a device name, not a file");
        return NO_FILE;
    }
    const std::wstring wide = wide_from_cp437(path);
    // The read-only attribute refuses writing; wine lets an administrator
    // open such a file anyway, so it is asked for first.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *fault = FileFault::read_only;
        fail_code(ERROR_ACCESS_DENIED);
        return NO_FILE;
    }
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        *fault = fault_of(code, GetFileAttributesW(wide.c_str()));
        if (*fault == FileFault::not_a_file)
            fail_with("a folder, not a file");
        else
            fail_code(code);
        return NO_FILE;
    }
    // The reserved names (CON, NUL, AUX, PRN, COM1-9, LPT1-9, with any
    // extension) open devices, and a pipe may stand behind a name too.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        *fault = FileFault::not_a_file;
        fail_with("a device, not a file");
        return NO_FILE;
    }
    return reinterpret_cast<FileHandle>(file);
}

bool stamp_of_file(FileHandle file, FileStamp *stamp) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle_of(file), &info)) return fail_system();
    fill_stamp(info, stamp);
    return true;
}

// Opened for no access at all, which asks nothing of the file's sharing,
// just to learn which file the name leads to now.
bool stamp_of_path(const char *path, FileStamp *stamp, FileFault *fault) {
    *fault = FileFault::missing;
    if (!plain_name(path)) return false;
    const HANDLE file = CreateFileW(wide_from_cp437(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *fault = lookup_fault(GetLastError());
        return fail_system();
    }
    *fault = FileFault::none;
    const bool stamped = stamp_of_file(reinterpret_cast<FileHandle>(file), stamp);
    CloseHandle(file);
    return stamped;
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

bool set_size(FileHandle file, std::size_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end) ||
           fail_system();
}

bool sync(FileHandle file) {
    return FlushFileBuffers(handle_of(file)) || fail_system();
}

bool close(FileHandle file) {
    return CloseHandle(handle_of(file)) || fail_system();
}

// The read-only attribute, then an open for writing alone, which the
// file's permissions and a write-protected volume refuse; one refused only
// because another program holds the file is no sign of a read-only file.
bool may_write(const char *path, FileFault *fault) {
    *fault = FileFault::missing;
    if (!plain_name(path)) return false;
    const std::wstring wide = wide_from_cp437(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *fault = lookup_fault(GetLastError());
        return fail_system();
    }
    *fault = FileFault::read_only;
    if (attributes & FILE_ATTRIBUTE_READONLY) return fail_code(ERROR_ACCESS_DENIED);
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (fault_of(code, attributes) == FileFault::read_only) return fail_code(code);
    } else {
        CloseHandle(file);
    }
    *fault = FileFault::none;
    return true;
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
    return name_match_for(matches);
}

// Only files are given: folders (".", ".." among them) and the names
// open_update refuses before it asks the system (a device's, one with a
// character Windows allows in no file name, which wine shows for a Linux
// file) are left out, as are names that code page 437 cannot spell, which
// can be neither typed nor shown here. The scan's own attributes tell
// folders, so nothing more is asked of the system.
bool list_names(void (*each)(const char *name, void *context), void *context) {
    WIN32_FIND_DATAW entry;
    const HANDLE scan =
        FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (scan == INVALID_HANDLE_VALUE) return fail_system();
    std::string name;
    do {
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
        if (refused_character(entry.cFileName) != 0 || !cp437_from_wide(entry.cFileName, &name) ||
            reserved_name(name.c_str()))
            continue;
        each(name.c_str(), context);
    } while (FindNextFileW(scan, &entry));
    FindClose(scan);
    return true;
}

bool directory_name(char *out, std::size_t size) {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return fail_system();
    std::wstring path(length, L'\0');
    const DWORD got = GetCurrentDirectoryW(length, path.data());
    if (got == 0 || got >= length) return fail_system();
    path.resize(got);
    std::string shown;
    cp437_from_wide(path, &shown);
    std::snprintf(out, size, "%s", shown.c_str());
    return true;
}

const char *last_error() {
    return error_text;
}

} // namespace platform_files
} // namespace vantorel
