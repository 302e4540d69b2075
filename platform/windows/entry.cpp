// A program's life on Windows: in the console window it was started from,
// through the console driver; its arguments from the UTF-16 command line;
// its standard streams in UTF-8.
#include "platform/platform.h"
#include "platform/windows/console_driver.h"
#include "platform/windows/tables/windows_command_line.h"
#include "platform/windows/tables/windows_console_owner.h"
#include "platform/windows/wide_text.h"

#include <cstdio>
#include <cstdlib>

namespace vantorel {
namespace {

UINT user_output_code_page = 0;

void give_back_output_code_page() {
    SetConsoleOutputCP(user_output_code_page);
}

// What the program prints (--help, --version, its errors) is UTF-8, as on
// every platform; a console shows the bytes in its output code page, which
// is UTF-8 until the program ends.
void speak_utf8() {
    if (user_output_code_page != 0) return;
    user_output_code_page = GetConsoleOutputCP();
    if (user_output_code_page == 0 || !SetConsoleOutputCP(CP_UTF8)) return;
    std::atexit(give_back_output_code_page);
}

} // namespace

int run_on_platform(const char *program, const std::function<int(PlatformSession &)> &body) {
    WinConsoleDriver console;
    std::string error;
    if (!console.open(&error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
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
    speak_utf8();
    std::vector<std::string> arguments = split_command_line(utf8_from_wide(GetCommandLineW()));
    arguments.erase(arguments.begin());
    return arguments;
}

const CommandStyle platform_command_style = CommandStyle::windows;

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
    std::fputs("Press any key to close this window.\n", stdout);
    std::fflush(stdout);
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
