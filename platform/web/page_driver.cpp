// The console in a page: painting rows, the cursor, keys, time and tones.
#include "platform/web/page_driver.h"

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "platform/platform.h"

#include <algorithm>
#include <emscripten.h>

// Paints screen row y (1-25): 80 code points (UTF-16 units, as code page
// 437 has only such) and 80 PC attributes.
EM_JS(void, page_paint_row, (int y, const std::uint16_t *text, const std::uint8_t *attrs), {
    Module.page.paintRow(y, HEAPU16.subarray(text >> 1, (text >> 1) + 80),
                         HEAPU8.subarray(attrs, attrs + 80));
});

// Ends a frame: the cursor at column x, row y, from scan line first to
// last of the cell's 8, in PC colour fg, or hidden.
EM_JS(void, page_frame, (int x, int y, int first, int last, int fg, int shown),
      { Module.page.frame(x, y, first, last, fg, shown); });

// The next keystroke the page queued (ASCII code plus 256 times the scan
// code), or a pasted character (its code point plus PASTED), or -1 when
// none waits.
EM_JS(int, page_take_key, (), { return Module.page.takeKey(); });

// Sleeps ms milliseconds; a key the page receives meanwhile ends the sleep
// at once when keys_end_it is not 0. The one place the program pauses.
EM_JS(void, page_sleep, (double ms, int keys_end_it),
      { Asyncify.handleSleep(function(wakeUp) { Module.page.sleep(ms, keys_end_it, wakeUp); }); });

// Sounds hz for ms milliseconds, if the user has allowed sound; returns at
// once.
EM_JS(void, page_tone, (int hz, int ms), { Module.page.tone(hz, ms); });

namespace vantorel {
namespace {

// Timers fire a little early or late; a wake 1 ms after the tick finds the
// tick's reading, where one just before it would find the old reading and
// sleep again at once (24 wake-ups a second instead of the 18.2 ticks).
constexpr std::int64_t WAKE_AFTER_TICK_US = 1'000;

// The PC's cursor shape is two scan lines of an 8-line cell in colour text
// modes; start line bit 5 hides it.
constexpr std::uint16_t CURSOR_OFF_BIT = 0x2000;
constexpr int CELL_LINES = 8;

// The page's marks of a pasted character and of a pointer event (page.js:
// PASTED, POINTER).
constexpr int PASTED = 0x1000000;
constexpr int POINTER = 0x2000000;

// Whether the pointer is asked for (platform_use_pointer).
bool pointer_wanted = true;

} // namespace

PageDriver::PageDriver() : ClockedDriver(platform_monotonic_us, platform_time_of_day_us) {}

// Takes what the page queued while there is room; true when a key came. A
// pasted character the code page lacks is no key at all.
bool PageDriver::take_keys() {
    bool any = false;
    while (con_keys_waiting() < CON_KEY_QUEUE_SIZE) {
        const int code = page_take_key();
        if (code < 0) break;
        if (code >= POINTER) {
            push_pointer(code - POINTER);
            any = true;
            continue;
        }
        PcKey key{static_cast<std::uint8_t>(code & 0xFF),
                  static_cast<std::uint8_t>((code >> 8) & 0xFF)};
        if (code >= PASTED) {
            const auto point = static_cast<char32_t>(code - PASTED);
            const int byte = point < 0x80 ? static_cast<int>(point) : unicode_to_cp437(point);
            if (byte <= 0) continue;
            key = byte < 0x80 ? pc_key_for_ascii(static_cast<std::uint8_t>(byte))
                              : PcKey{static_cast<std::uint8_t>(byte), 0};
            key.pasted = true;
        }
        con_key_push(key);
        any = true;
    }
    return any;
}

// Paints row (0-24) when it differs from what the page shows, or has never
// been painted; true when it did.
bool PageDriver::paint_row(int row) {
    const Cell *screen = con_video(CON_SEGMENT_COLOUR);
    if (tracker_.changed(screen, row).empty()) return false;
    const Cell *cells = screen + row * CON_COLUMNS;
    std::uint16_t text[CON_COLUMNS];
    std::uint8_t attrs[CON_COLUMNS];
    for (int x = 0; x < CON_COLUMNS; ++x) {
        text[x] = static_cast<std::uint16_t>(cp437_to_unicode[cells[x].ch]);
        attrs[x] = cells[x].attr;
    }
    tracker_.commit(screen, row);
    page_paint_row(row + 1, text, attrs);
    return true;
}

void PageDriver::present() {
    bool changed = false;
    tracker_.take_marks(con_take_rows_written());
    for (int row = 0; row < CON_ROWS; ++row) changed = paint_row(row) || changed;

    std::int16_t x = 1, y = 1;
    con_cursor_position(&x, &y);
    const std::uint16_t shape = con_cursor_shape();
    const std::uint8_t colour = tracker_.shown_cell(x - 1, y - 1).attr & 0x0F;
    if (!changed && x == cursor_x_ && y == cursor_y_ && shape == cursor_shape_ &&
        colour == cursor_colour_)
        return;
    cursor_x_ = x;
    cursor_y_ = y;
    cursor_shape_ = shape;
    cursor_colour_ = colour;
    // Lines past the cell's last one show as its last, as on a VGA.
    const int first = std::min((shape >> 8) & 0x1F, CELL_LINES - 1);
    const int last = std::min(shape & 0x1F, CELL_LINES - 1);
    page_frame(x, y, first, last, colour, (shape & CURSOR_OFF_BIT) == 0 && first <= last);
}

// A pointer event of the page: its kind (4096s), column - 1 (32s) and row
// - 1. A press on the cell of the press before, soon after it, is a double
// click.
void PageDriver::push_pointer(int code) {
    if (!pointer_wanted) return;
    PointerEvent event;
    event.kind = static_cast<PointerKind>(code >> 12);
    event.x = static_cast<std::int16_t>((code >> 5 & 0x7F) + 1);
    event.y = static_cast<std::int16_t>((code & 0x1F) + 1);
    if (event.kind == PointerKind::press) event.kind = clicks_.press(event.x, event.y, now_us());
    con_pointer_push(event);
}

void PageDriver::await_input() {
    if (take_keys()) return;
    present();
    const std::int64_t now = now_us();
    const std::int64_t wake = con_take_wake_time(clock(), now) + WAKE_AFTER_TICK_US;
    page_sleep(static_cast<double>(wake - now) / 1000.0, 1);
    take_keys();
}

// The caller is held for the tone; keys that come meanwhile wait in the
// page, in order, and are taken when it ends.
void PageDriver::tone(std::uint16_t hz, std::uint16_t ms) {
    present();
    page_tone(hz, ms);
    page_sleep(ms, 0);
    take_keys();
}

void platform_use_pointer(bool use) {
    pointer_wanted = use;
}

} // namespace vantorel
