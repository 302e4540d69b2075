// Presenting frames: the window fitted, the rows of the view written where
// they changed, the cursor, the too-small notice and the bell.
#include "platform/windows/console_driver.h"

#include "console/cp437.h"
#include "platform/windows/tables/wine_safe_runs.h"
#include "platform/windows/wide_text.h"

#include <algorithm>
#include <string>

namespace vantorel {
namespace {

// The console's cursor for a PC cursor shape: hidden when bit 5 of the
// start line is set, as the BIOS has it; otherwise as tall as its scan
// lines, out of the 8 of a colour mode's character cell (14 when the end
// line says it is a monochrome one), and the whole cell when the start
// lies below the end.
CONSOLE_CURSOR_INFO cursor_look(std::uint16_t shape) {
    const int start = shape >> 8;
    const int end = shape & 0xFF;
    if (start & 0x20) return CONSOLE_CURSOR_INFO{1, FALSE};
    const int cell = end < 8 ? 8 : 14;
    const int lines = end >= start ? end - start + 1 : cell;
    return CONSOLE_CURSOR_INFO{static_cast<DWORD>(std::clamp(lines * 100 / cell, 1, 100)), TRUE};
}

bool same_cursor(const CONSOLE_CURSOR_INFO &a, const CONSOLE_CURSOR_INFO &b) {
    return a.dwSize == b.dwSize && a.bVisible == b.bVisible;
}

} // namespace

// The window may have been resized (by the user, or by the console on a
// change of font), moved over the buffer, or the buffer grown under it,
// since the last fit.
bool WinConsoleDriver::window_changed() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return false;
    const SMALL_RECT &now = info.srWindow;
    return now.Left != window_.Left || now.Top != window_.Top || now.Right != window_.Right ||
           now.Bottom != window_.Bottom || info.dwSize.X != buffer_.X || info.dwSize.Y != buffer_.Y;
}

// The buffer becomes exactly the window, at its origin, so nothing
// scrolls; the console layer learns the size and every row is written
// again. What the console made of it is kept, so that a console which
// refuses the fit is not asked again on every frame.
void WinConsoleDriver::fit_window() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(screen_, &info)) {
        columns_ = info.srWindow.Right - info.srWindow.Left + 1;
        rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
        const SMALL_RECT origin{0, 0, static_cast<SHORT>(columns_ - 1),
                                static_cast<SHORT>(rows_ - 1)};
        SetConsoleWindowInfo(screen_, TRUE, &origin);
        SetConsoleScreenBufferSize(screen_,
                                   COORD{static_cast<SHORT>(columns_), static_cast<SHORT>(rows_)});
        GetConsoleScreenBufferInfo(screen_, &info);
        window_ = info.srWindow;
        buffer_ = info.dwSize;
    }
    con_set_display_size(columns_, rows_);
    cursor_at_ = COORD{-1, -1};
    blank_window();
}

void WinConsoleDriver::blank_window() {
    const DWORD cells = static_cast<DWORD>(columns_) * static_cast<DWORD>(rows_);
    DWORD done = 0;
    FillConsoleOutputCharacterW(screen_, L' ', cells, COORD{0, 0}, &done);
    // Around a centred screen, attribute 0.
    FillConsoleOutputAttribute(screen_, 0x00, cells, COORD{0, 0}, &done);
    wine_sent_ = 0x00;
    tracker_.invalidate();
}

void WinConsoleDriver::present() {
    if (window_changed()) {
        fit_window();
        notice_shown_ = false;
    }
    const ConView view = con_view();
    if (view.notice) {
        if (!notice_shown_) show_notice();
        return;
    }
    if (notice_shown_ || view != view_) blank_window();
    notice_shown_ = false;
    view_ = view;
    write_rows(view);
    show_cursor(view);
}

// Each row of the view that changed since the last frame goes out from its
// first changed cell to its last; a row shows on the window's row counted
// from the view's first.
void WinConsoleDriver::write_rows(const ConView &view) {
    tracker_.take_marks(con_take_rows_written());
    const Cell *screen = con_video(CON_SEGMENT_COLOUR);
    for (int line = 0; line < view.rows; ++line) {
        const int y = view.first_row - 1 + line;
        const RowSpan span = tracker_.changed(screen, y);
        if (span.empty()) continue;
        const Cell *now = screen + y * CON_COLUMNS;
        CHAR_INFO cells[CON_COLUMNS];
        for (int x = span.first; x <= span.last; ++x) {
            cells[x - span.first].Char.UnicodeChar =
                static_cast<WCHAR>(cp437_to_unicode[now[x].ch]);
            cells[x - span.first].Attributes = attributes_[now[x].attr];
        }
        write_span(cells, span.last - span.first + 1, view.left + span.first, view.top + line);
        tracker_.commit(screen, y);
    }
}

// One span of a row's cells at column x, row y of the window. Under wine
// the span goes out in the writes its console translates into the right
// terminal colours (tables/wine_safe_runs.h); on Windows in one write.
void WinConsoleDriver::write_span(CHAR_INFO *cells, int count, int x, int y) {
    const auto write = [&](const CHAR_INFO *from, int n, int at) {
        SMALL_RECT where{static_cast<SHORT>(at), static_cast<SHORT>(y),
                         static_cast<SHORT>(at + n - 1), static_cast<SHORT>(y)};
        WriteConsoleOutputW(screen_, from, COORD{static_cast<SHORT>(n), 1}, COORD{0, 0}, &where);
    };
    if (!wine_) {
        write(cells, count, x);
        return;
    }
    std::uint8_t attributes[CON_COLUMNS];
    for (int i = 0; i < count; ++i) attributes[i] = static_cast<std::uint8_t>(cells[i].Attributes);
    for (const WineWrite &w :
         wine_safe_writes({attributes, static_cast<std::size_t>(count)}, wine_sent_)) {
        if (!w.primer) {
            write(cells + w.start, w.length, x + w.start);
            continue;
        }
        CHAR_INFO primer = cells[w.start];
        primer.Attributes = static_cast<WORD>((primer.Attributes & ~0xFF) | *w.primer);
        write(&primer, 1, x + w.start);
    }
    wine_sent_ = attributes[count - 1];
}

// A cursor on a row the view leaves out is not shown.
void WinConsoleDriver::show_cursor(const ConView &view) {
    std::int16_t x = 1, y = 1;
    con_cursor_position(&x, &y);
    const int line = y - view.first_row;
    CONSOLE_CURSOR_INFO look = cursor_look(con_cursor_shape());
    if (line < 0 || line >= view.rows) look.bVisible = FALSE;
    if (!same_cursor(look, cursor_)) {
        SetConsoleCursorInfo(screen_, &look);
        cursor_ = look;
    }
    const COORD at{static_cast<SHORT>(view.left + x - 1), static_cast<SHORT>(view.top + line)};
    if (look.bVisible && (at.X != cursor_at_.X || at.Y != cursor_at_.Y)) {
        SetConsoleCursorPosition(screen_, at);
        cursor_at_ = at;
    }
}

void WinConsoleDriver::show_notice() {
    blank_window();
    std::wstring lines[1 + CON_NOTICE_LINES] = {
        L"Console window too small: " + std::to_wstring(columns_) + L"x" + std::to_wstring(rows_)};
    for (int i = 0; i < CON_NOTICE_LINES; ++i)
        lines[1 + i] = wide_from_utf8(con_settings().notice[i]);
    constexpr int count = 1 + CON_NOTICE_LINES;
    const int first = std::max(0, (rows_ - count) / 2);
    for (int i = 0; i < count && first + i < rows_; ++i) {
        const int shown = std::min(static_cast<int>(lines[i].size()), columns_);
        DWORD done = 0;
        // The console's own colours, readable whatever the screen was.
        FillConsoleOutputAttribute(screen_, 0x07, static_cast<DWORD>(columns_),
                                   COORD{0, static_cast<SHORT>(first + i)}, &done);
        WriteConsoleOutputCharacterW(screen_, lines[i].c_str(), static_cast<DWORD>(shown),
                                     COORD{static_cast<SHORT>(std::max(0, (columns_ - shown) / 2)),
                                           static_cast<SHORT>(first + i)},
                                     &done);
    }
    const CONSOLE_CURSOR_INFO hidden{1, FALSE};
    SetConsoleCursorInfo(screen_, &hidden);
    cursor_ = hidden;
    notice_shown_ = true;
}

// A short bell that does not hold the program: the console sounds it on
// its own time.
void WinConsoleDriver::bell() {
    DWORD done = 0;
    WriteConsoleW(screen_, L"\a", 1, &done, nullptr);
}

} // namespace vantorel
