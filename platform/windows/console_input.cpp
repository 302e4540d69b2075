// Reading the console's keys, the wait between them, and the tone.
#include "platform/windows/console_driver.h"

#include "platform/windows/console_guard.h"
#include "platform/windows/tables/windows_keys.h"
#include "platform/windows/tables/windows_mouse.h"

#include <algorithm>
#include <cstdint>

namespace vantorel {
namespace {

// How much longer than its time a tone may hold the program, should the
// system's beep take longer.
constexpr DWORD TONE_GRACE_MS = 500;

DWORD WINAPI beep_thread(LPVOID tone) {
    const auto packed = reinterpret_cast<std::uintptr_t>(tone);
    Beep(static_cast<DWORD>(packed >> 16), static_cast<DWORD>(packed & 0xFFFF));
    return 0;
}

// Beep holds its caller for the tone, so it sounds on a thread of its own
// while the driver goes on reading keys; the tone is waited for at the end.
class BeepThread {
  public:
    BeepThread(std::uint16_t hz, std::uint16_t ms) {
        const auto packed = std::uintptr_t{hz} << 16 | ms;
        thread_ =
            CreateThread(nullptr, 0, beep_thread, reinterpret_cast<LPVOID>(packed), 0, nullptr);
    }
    ~BeepThread() {
        if (!thread_) return;
        WaitForSingleObject(thread_, TONE_GRACE_MS);
        CloseHandle(thread_);
    }
    BeepThread(const BeepThread &) = delete;
    BeepThread &operator=(const BeepThread &) = delete;

  private:
    HANDLE thread_ = nullptr;
};

ConsoleKey key_of(const KEY_EVENT_RECORD &record) {
    return ConsoleKey{record.bKeyDown != 0, record.wVirtualKeyCode, record.dwControlKeyState,
                      static_cast<char16_t>(record.uChar.UnicodeChar)};
}

[[noreturn]] void gone() {
    throw DisplayGone("the console has gone");
}

} // namespace

// Takes as many input records as the key queue has room for; the rest wait
// in the console's own buffer, in order. Keys the console layer refuses
// (while the window is too small to show the screen) are dropped with a
// short bell. Records other than keys only wake the wait: a window's
// change of size is seen when the next frame is presented.
void WinConsoleDriver::read_input() {
    INPUT_RECORD records[CON_KEY_QUEUE_SIZE];
    const auto room = static_cast<DWORD>(CON_KEY_QUEUE_SIZE - con_keys_waiting());
    DWORD count = 0;
    if (room == 0) return;
    if (!ReadConsoleInputW(input_, records, room, &count)) gone();
    bool refused = false;
    for (DWORD i = 0; i < count; ++i) {
        if (records[i].EventType == MOUSE_EVENT) {
            push_pointer(records[i].Event.MouseEvent);
            continue;
        }
        if (records[i].EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD &record = records[i].Event.KeyEvent;
        PcKey key{};
        if (!pc_key_for_console(key_of(record), &key)) continue;
        for (int n = std::max<int>(1, record.wRepeatCount); n > 0; --n)
            refused = !con_key_push(key) || refused;
    }
    if (refused) bell();
}

// A mouse record as the pointer event it stands for, at the screen's cell
// under it (the buffer is the window, from its origin); one off the screen
// is none.
void WinConsoleDriver::push_pointer(const MOUSE_EVENT_RECORD &record) {
    const ConsoleMouse mouse{record.dwButtonState, record.dwEventFlags, record.dwMousePosition.X,
                             record.dwMousePosition.Y};
    PointerEvent event;
    if (pointer_for_console(mouse, &left_down_, &event.kind) &&
        con_display_to_screen(mouse.x + 1, mouse.y + 1, &event.x, &event.y))
        con_pointer_push(event);
}

// Sleeps until input comes, the console goes or until_us, then reads what
// came. With the key queue full it waits for the time alone.
void WinConsoleDriver::wait_for_input(std::int64_t now, std::int64_t until_us) {
    const auto timeout_ms =
        static_cast<DWORD>(std::max<std::int64_t>(0, (until_us - now + 999) / 1000));
    const HANDLE events[3] = {console_guard::gone_event(), console_guard::interrupt_event(),
                              input_};
    const DWORD count = con_keys_waiting() < CON_KEY_QUEUE_SIZE ? 3 : 2;
    const DWORD woke = WaitForMultipleObjects(count, events, FALSE, timeout_ms);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) gone();
    if (woke == WAIT_OBJECT_0 + 1) {
        // Ctrl+C as the key it is on the PC: it quits under the notice.
        ResetEvent(events[1]);
        con_key_push(PcKey{0x03, 0x2E});
    }
    if (woke == WAIT_OBJECT_0 + 2) read_input();
}

void WinConsoleDriver::await_input() {
    if (screen_ == INVALID_HANDLE_VALUE) gone();
    present();
    const std::int64_t now = now_us();
    wait_for_input(now, con_take_wake_time(clock(), now));
}

// The caller is held for the tone while keys typed meanwhile reach the
// queue in the order they came.
void WinConsoleDriver::tone(std::uint16_t hz, std::uint16_t ms) {
    if (screen_ == INVALID_HANDLE_VALUE) gone();
    present();
    const BeepThread sound(hz, ms);
    const std::int64_t end_us = now_us() + std::int64_t{ms} * 1000;
    for (std::int64_t now = now_us(); now < end_us; now = now_us()) wait_for_input(now, end_us);
}

} // namespace vantorel
