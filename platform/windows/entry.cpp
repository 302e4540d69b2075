// A program's life on Windows: in the console window it was started from,
// through the console driver; its arguments from the UTF-16 command line;
// its own lines in the console's characters, or in UTF-8 where they go to a
// file or a pipe.
#include "platform/platform.h"
#include "platform/windows/console_driver.h"
#include "platform/windows/tables/windows_command_line.h"
#include "platform/windows/tables/windows_console_owner.h"
#include "platform/windows/wide_text.h"

#include <algorithm>
#include <string>

namespace vantorel {
namespace {

// Text with CR LF line ends, as Windows' own texts have them.
std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A console is given UTF-16, which it shows whatever its code pages are:
// the bytes of the C library would be read in the console's output code
// page, and setting that to UTF-8 is both the user's business and, on
// Windows 7, faulty. Pieces of at most 4,096 characters, since Windows 7's
// console refuses large writes; a pair of surrogates stays in one piece.
void write_console(HANDLE console, std::string_view text) {
    const std::wstring wide = wide_from_utf8(with_crlf(text));
    std::size_t done = 0;
    while (done < wide.size()) {
        std::size_t piece = std::min<std::size_t>(wide.size() - done, 4096);
        if (done + piece < wide.size() && IS_HIGH_SURROGATE(wide[done + piece - 1])) --piece;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(piece), &written,
                           nullptr) ||
            written == 0)
            return;
        done += written;
    }
}

void write_bytes(HANDLE file, std::string_view text) {
    const std::string bytes = with_crlf(text);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                       nullptr) ||
            written == 0)
            return;
        done += written;
    }
}

} // namespace

int run_on_platform(const char *program, const std::function<int(PlatformSession &)> &body) {
    WinConsoleDriver console;
    std::string error;
    if (!console.open(&error)) {
        platform_write_text(TextStream::error, std::string(program) + ": " + error + "\n");
        return 2;
    }
    PlatformSession session;
    bool gone = false;
    // A window closing or a session ending: nothing more is shown and
    // nothing is saved.
    const int status = con_run_on(
        console, [&] { return body(session); }, &gone);
    console.close();
    return status;
}

// main's argv is in the ANSI code page, which cannot hold every name; the
// command line itself is UTF-16.
std::vector<std::string> platform_arguments(int, char **) {
    std::vector<std::string> arguments = split_command_line(utf8_from_wide(GetCommandLineW()));
    arguments.erase(arguments.begin());
    return arguments;
}

const CommandStyle platform_command_style = CommandStyle::windows;

void platform_write_text(TextStream stream, std::string_view text) {
    const HANDLE out =
        GetStdHandle(stream == TextStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode))
        write_console(out, text);
    else
        write_bytes(out, text);
}

// The console is the program's own when it is the only process attached
// to it (a double-click, a drop onto the .exe, a shortcut); cmd, PowerShell
// and Windows Terminal's shell are attached too when they start it. Under
// wine a program started from a Linux shell is alone as well, in a
// terminal that stays: there it never waits.
void platform_hold_message() {
    DWORD processes[4];
    const DWORD count = GetConsoleProcessList(processes, 4);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    if (!console_closes_at_exit(count, wine)) return;
    platform_write_text(TextStream::output, "Press any key to close this window.\n");
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

// A drive's own current directory ("C:") ends a folder's name too.
const char *const platform_path_separators = "\\/:";

PathKind platform_path_kind(const std::string &path, std::string *error) {
    const DWORD attributes = GetFileAttributesW(wide_from_utf8(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *error = utf8_from_wide(system_message(GetLastError()));
        return PathKind::missing;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::directory;
    return attributes & FILE_ATTRIBUTE_DEVICE ? PathKind::other : PathKind::file;
}

bool platform_change_directory(const std::string &path, std::string *error) {
    if (SetCurrentDirectoryW(wide_from_utf8(path).c_str())) return true;
    *error = utf8_from_wide(system_message(GetLastError()));
    return false;
}

} // namespace vantorel
