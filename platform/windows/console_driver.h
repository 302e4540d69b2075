// The console driver: the emulated PC console in a Windows console window,
// through the classic console API. It draws on a screen buffer of its own,
// sized to the window so that it never scrolls, with the 80x25 screen at the
// top left; a cell's attribute is the PC's own byte, but for bit 7, which is
// blink on the PC and a bright background here. Each frame writes only the
// changed span of each row. Keys are read as console input records and
// mapped to PC keystrokes (tables/windows_keys.h); the wait sleeps on the
// input handle until a key, the clock tick the program's idle routine waits
// for, or the window's end.
//
// The screen is CONOUT$ and the keyboard CONIN$, whatever the standard
// streams are; the user's screen buffer and input mode come back from
// close(), the destructor, and every other way out (console_guard.h).
#pragma once

#include "console/console.h"
#include "console/display_tracker.h"
#include "console/driver.h"

#include <array>
#include <cstdint>
#include <string>
#include <windows.h>

namespace vantorel {

class WinConsoleDriver final : public ClockedDriver {
  public:
    WinConsoleDriver();
    ~WinConsoleDriver() override;
    WinConsoleDriver(const WinConsoleDriver &) = delete;
    WinConsoleDriver &operator=(const WinConsoleDriver &) = delete;

    // Opens the console and sets it up: our screen buffer active, keys as
    // input records, the control handler. False with a one-line reason in
    // *error when the process has no console (then nothing was changed).
    bool open(std::string *error);

    // Gives the console back as it was: the user's screen buffer and input
    // mode. Safe to call twice, and without open().
    void close();

    std::uint8_t video_mode() override;
    void await_input() override;
    void tone(std::uint16_t hz, std::uint16_t ms) override;

  private:
    // console_screen.cpp
    void present();
    bool window_changed();
    void fit_window();
    void blank_window();
    void write_rows(const ConView &view);
    void write_span(CHAR_INFO *cells, int count, int x, int y);
    void show_cursor(const ConView &view);
    void show_notice();
    void bell();
    // console_input.cpp
    void wait_for_input(std::int64_t now, std::int64_t until_us);
    void read_input();
    void push_pointer(const MOUSE_EVENT_RECORD &record);

    HANDLE input_ = INVALID_HANDLE_VALUE;       // CONIN$
    HANDLE user_screen_ = INVALID_HANDLE_VALUE; // CONOUT$ at the start: the user's buffer
    HANDLE screen_ = INVALID_HANDLE_VALUE;      // the buffer the program draws on
    bool mono_ = false;                         // NO_COLOR: video mode 7
    std::array<WORD, 256> attributes_{};        // the console attribute of each PC one
    int columns_ = CON_COLUMNS;                 // the window, in cells
    int rows_ = CON_ROWS;
    SMALL_RECT window_{}; // the window and buffer after the last fit
    COORD buffer_{};
    DisplayTracker tracker_;                 // the screen as the console has it
    bool wine_ = false;                      // the console is wine's
    bool left_down_ = false;                 // the mouse's left button, as last reported
    std::uint8_t wine_sent_ = 0x07;          // there, the attribute it last sent the terminal
    ConView view_{false, 1, CON_ROWS, 0, 0}; // what the latest frame showed
    bool notice_shown_ = false;
    CONSOLE_CURSOR_INFO cursor_{}; // as last set
    COORD cursor_at_{-1, -1};      // where last set
};

} // namespace vantorel
