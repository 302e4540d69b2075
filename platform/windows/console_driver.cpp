// The console driver's set-up and teardown, and what it tells the program
// about the display and the clock.
#include "platform/windows/console_driver.h"

#include "console/attribute_look.h"
#include "platform/platform.h"
#include "platform/windows/console_guard.h"
#include "platform/windows/wide_text.h"

#include <cstdlib>

namespace vantorel {
namespace {

HANDLE open_console(const wchar_t *name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

void close_handle(HANDLE &handle) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

// Keys as input records, Ctrl+C among them, and the window's size changes;
// no line editing or echo, and no Quick Edit, whose selection would stop
// the program's output until the user ends it. The mouse's records too,
// unless the program leaves the mouse to the console (--no-mouse).
constexpr DWORD INPUT_MODE = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// Whether the pointer is asked for (platform_use_pointer).
bool pointer_wanted = true;

// The console attribute that shows PC attribute attr. In colour it is the
// same byte but for blink, which would be a bright background here. A
// monochrome display's looks (console/attribute_look.h) become the
// console's greys:
// reverse as black on grey (on white when bright), bright as white,
// underline with the console's own underline.
WORD console_attribute(std::uint8_t attr, bool mono) {
    if (!mono) return attr & 0x7F;
    const AttributeLook look = attribute_look(attr, true);
    WORD shown = look.hidden    ? 0x00
                 : look.reverse ? (look.bold ? 0xF0 : 0x70)
                 : look.dim     ? 0x08
                 : look.bold    ? 0x0F
                                : 0x07;
    if (look.underline) shown |= COMMON_LVB_UNDERSCORE;
    return shown;
}

// Wine's ntdll, and only wine's, exports wine_get_version.
bool running_under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string reason(const char *what) {
    return std::string(what) + ": " + utf8_from_wide(system_message(GetLastError()));
}

} // namespace

WinConsoleDriver::WinConsoleDriver()
    : ClockedDriver(platform_monotonic_us, platform_time_of_day_us) {}

WinConsoleDriver::~WinConsoleDriver() {
    close();
}

bool WinConsoleDriver::open(std::string *error) {
    if (screen_ != INVALID_HANDLE_VALUE) return true;
    input_ = open_console(L"CONIN$");
    user_screen_ = open_console(L"CONOUT$");
    DWORD user_mode = 0;
    if (input_ == INVALID_HANDLE_VALUE || user_screen_ == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(input_, &user_mode)) {
        *error = reason("no console to run in");
        close_handle(input_);
        close_handle(user_screen_);
        return false;
    }
    screen_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen_ == INVALID_HANDLE_VALUE) {
        *error = reason("cannot make a screen buffer");
        close_handle(input_);
        close_handle(user_screen_);
        return false;
    }
    // Processed output, for the bell; underlines in every code page where
    // the console knows them.
    if (!SetConsoleMode(screen_, ENABLE_PROCESSED_OUTPUT | ENABLE_LVB_GRID_WORLDWIDE))
        SetConsoleMode(screen_, ENABLE_PROCESSED_OUTPUT);

    const char *no_color = std::getenv("NO_COLOR");
    mono_ = no_color && *no_color;
    for (int attr = 0; attr < 256; ++attr)
        attributes_[attr] = console_attribute(static_cast<std::uint8_t>(attr), mono_);
    restart_clock();
    wine_ = running_under_wine();

    if (!SetConsoleActiveScreenBuffer(screen_)) {
        *error = reason("cannot show a screen buffer");
        close_handle(screen_);
        close_handle(input_);
        close_handle(user_screen_);
        return false;
    }
    console_guard::arm(input_, user_mode, user_screen_);
    SetConsoleMode(input_, pointer_wanted ? INPUT_MODE | ENABLE_MOUSE_INPUT : INPUT_MODE);
    cursor_ = CONSOLE_CURSOR_INFO{};
    notice_shown_ = false;
    fit_window();
    return true;
}

void WinConsoleDriver::close() {
    if (screen_ == INVALID_HANDLE_VALUE) return;
    console_guard::restore_now();
    console_guard::disarm();
    close_handle(screen_);
    close_handle(user_screen_);
    close_handle(input_);
}

std::uint8_t WinConsoleDriver::video_mode() {
    return mono_ ? CON_MODE_MONO : CON_MODE_COLOUR;
}

void platform_use_pointer(bool use) {
    pointer_wanted = use;
}

} // namespace vantorel
