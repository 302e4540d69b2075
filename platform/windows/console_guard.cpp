// Putting the console back from every way out, and the control handler.
#include "platform/windows/console_guard.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace vantorel::console_guard {
namespace {

// Written by arm() before any handler is installed, read by them.
HANDLE input_handle = INVALID_HANDLE_VALUE;
DWORD saved_input_mode = 0;
HANDLE user_screen_handle = INVALID_HANDLE_VALUE;
std::atomic<bool> restored{true};
HANDLE gone = nullptr;
HANDLE interrupted = nullptr; // Ctrl+C came as a signal, not as a key
HANDLE ended = nullptr;       // set by disarm(): the driver has put the console back

LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
void (*previous_abort)(int) = SIG_DFL;
bool at_exit_registered = false;

// How long the control handler waits for the program to end by itself. The
// system ends a program 5 seconds after the window's close.
constexpr DWORD ENDING_WAIT_MS = 4000;

LONG WINAPI on_crash(EXCEPTION_POINTERS *exception) {
    restore_now();
    return previous_filter ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void on_abort(int) {
    restore_now();
}

} // namespace

BOOL WINAPI on_control(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: SetEvent(interrupted); return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The program's wait throws, and the driver puts the console back
        // on its way out; only a program stuck elsewhere leaves that to
        // this thread. The system ends the process once this returns.
        SetEvent(gone);
        WaitForSingleObject(ended, ENDING_WAIT_MS);
        restore_now();
        return TRUE;
    default: return FALSE;
    }
}

void arm(HANDLE input, DWORD input_mode, HANDLE user_screen) {
    input_handle = input;
    saved_input_mode = input_mode;
    user_screen_handle = user_screen;
    if (!gone) gone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!interrupted) interrupted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(interrupted);
    if (!ended) ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(gone);
    ResetEvent(ended);
    restored = false;
    SetConsoleCtrlHandler(on_control, TRUE);
    previous_filter = SetUnhandledExceptionFilter(on_crash);
    previous_abort = std::signal(SIGABRT, on_abort);
    if (!at_exit_registered) std::atexit(restore_now);
    at_exit_registered = true;
}

void restore_now() {
    if (restored.exchange(true)) return;
    SetConsoleActiveScreenBuffer(user_screen_handle);
    SetConsoleMode(input_handle, saved_input_mode);
}

void disarm() {
    SetConsoleCtrlHandler(on_control, FALSE);
    SetUnhandledExceptionFilter(previous_filter);
    std::signal(SIGABRT, previous_abort == SIG_ERR ? SIG_DFL : previous_abort);
    SetEvent(ended);
}

HANDLE interrupt_event() {
    return interrupted;
}

HANDLE gone_event() {
    return gone;
}

} // namespace vantorel::console_guard
