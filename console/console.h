// The emulated PC console: the services the screen layer stands on.
//
// The text screen is one buffer of 25 rows of 80 cells, character byte then
// attribute byte, shared by the colour segment B800h and the monochrome
// segment B000h. The keyboard is a queue of keystrokes (ASCII code and scan
// code, as the PC BIOS reports them). Cursor shape and position, the time of
// day and the speaker complete the set. All of it is plain state in this
// layer; a driver (driver.h) decides what the screen becomes and where keys
// and time come from.
#pragma once

#include "console/pc_clock.h"

#include <cstdint>

inline constexpr int CON_COLUMNS = 80;
inline constexpr int CON_ROWS = 25;
inline constexpr int CON_CELLS = CON_COLUMNS * CON_ROWS;

inline constexpr std::uint16_t CON_SEGMENT_COLOUR = 0xB800; // text screen in colour modes
inline constexpr std::uint16_t CON_SEGMENT_MONO = 0xB000;   // text screen in video mode 7
inline constexpr std::uint8_t CON_MODE_MONO = 7;            // the BIOS video mode of a mono display
inline constexpr std::uint8_t CON_MODE_COLOUR = 3;          // 80x25 colour text
inline constexpr std::uint16_t CON_CURSOR_HIDDEN = 0x2000;  // start line 20h: no cursor drawn
inline constexpr std::uint16_t CON_CURSOR_DEFAULT = 0x0607; // the usual underline of colour modes

// One screen cell as the PC stores it.
struct Cell {
    std::uint8_t ch;   // code page 437 character
    std::uint8_t attr; // bits 0-3 foreground, 4-6 background, 7 blink
};
static_assert(sizeof(Cell) == 2, "a cell is two bytes, as in PC video memory");

// One keystroke as the BIOS queues it. Ctrl+Break queues 0/0. A key of a
// paste (a terminal's bracketed paste, a page's paste) is marked: the
// keyboard layer lets only a field being edited take it (screen/keyboard.h).
struct PcKey {
    std::uint8_t ascii;
    std::uint8_t scan;
    bool pasted = false;
};

// The current video mode, as BIOS video function 0Fh reports it.
std::uint8_t con_video_mode();

// The 2,000 cells behind a text screen segment (B800h or B000h), row by row.
// Any other segment has no screen behind it: nullptr.
Cell *con_video(std::uint16_t segment);

// Whoever writes cells marks their rows (the cell's index, 0 to 1999), so
// that a driver compares only those rows with what it showed before, and a
// waiting program touches little memory when it wakes. Reading the marks
// (bit y - 1 for row y) clears them; con_reset marks every row.
void con_mark_written(int cell);
std::uint32_t con_take_rows_written();

// Cursor shape: high byte start scan line, low byte end line; 2000h hides it.
std::uint16_t con_cursor_shape();
void con_set_cursor_shape(std::uint16_t shape);

// Cursor position, 1-based. A position off the 80x25 screen is ignored.
void con_cursor_position(std::int16_t *x, std::int16_t *y);
void con_set_cursor_position(std::int16_t x, std::int16_t y);

// The pointer (a mouse, a touch screen, a pen): what happened, at a cell of
// the 80x25 screen (column 1-80, row 1-25), wherever the display shows it.
enum class PointerKind : std::uint8_t { press, release, double_click, wheel_up, wheel_down };
struct PointerEvent {
    PointerKind kind = PointerKind::press;
    std::int16_t x = 1, y = 1;
};

// A pointer event waits in the key queue among the keys, in the order they
// came, as a keystroke of this scan code (and ASCII 0), which no key of the
// PC gives; con_pointer() tells the event of the one read or looked at
// last.
inline constexpr std::uint8_t CON_POINTER_SCAN = 0xFE;
inline bool con_is_pointer(const PcKey &key) {
    return key.ascii == 0 && key.scan == CON_POINTER_SCAN;
}

// Keyboard check (BIOS 16h/01h): true and the next keystroke in *key, which
// stays queued; false when none is waiting. An empty check first lets the
// driver show the screen and wait a little for input (see driver.h).
bool con_key_check(PcKey *key);

// Keyboard read (BIOS 16h/00h): takes the next keystroke out of the queue,
// waiting for one if the queue is empty.
PcKey con_key_read();

// What a display shows of the 80x25 screen, by one rule for every driver.
struct ConView {
    bool notice;   // the display is too small: a notice in place of the screen
    int first_row; // the screen row shown on the display's first row of it
    int rows;      // how many screen rows are shown, from first_row
    int left;      // display columns left of the screen (a wider display centres it)
    int top;       // display rows above the screen (a taller display centres it)

    bool operator==(const ConView &) const = default;
};

// What the program asks of a display that cannot show the whole screen,
// told once at start-up (con_configure). By default only a display of 80x25
// or more shows the screen, the notice has no lines of its own, and every
// key under it is dropped.
inline constexpr int CON_NOTICE_LINES = 2;
struct ConSettings {
    // The fewest rows of 80 columns that show the screen, part of it when
    // fewer than 25 (1 to CON_ROWS); a smaller display shows the notice.
    int min_rows = CON_ROWS;
    // The notice's lines under the driver's own first line (which names the
    // display and its size); nullptr stands for an empty line.
    const char *notice[CON_NOTICE_LINES] = {"", ""};
    // Whether Ctrl+C under the notice ends the program (QuitFromNotice,
    // console/driver.h) rather than being dropped as every other key there.
    bool ctrl_c_quits = false;
    // The rule of a short display, of min_rows to 24 rows: the first screen
    // row of the rows rows it shows, as the program's open windows
    // (con_windows) and the cursor need. nullptr: row 1.
    int (*short_view_first_row)(int rows) = nullptr;
};
// Takes the settings; the notice's texts are kept as pointers, so they
// must last (string literals do).
void con_configure(const ConSettings &settings);

// The settings told last (the default ones until then, and after con_reset).
const ConSettings &con_settings();

// The display's size in cells, from the driver whenever it learns it (at
// start, after a resize). Until a driver tells one, it is 80x25.
void con_set_display_size(int columns, int rows);

// The screen layer tells the console of every window's saved rectangle
// (the window and its shadow) as it is saved and as it is given back, in
// nested order, so that a short display can keep the open windows in view
// and a click can tell the window on top from what lies beside it. Up to
// CON_MAX_WINDOWS are kept; deeper ones are counted, not seen.
inline constexpr int CON_MAX_WINDOWS = 16;
void con_window_opened(int x, int y, int w, int h);
void con_window_closed();

// The open windows' rectangles as the screen layer told them, oldest first:
// rects[0] to rects[kept - 1], the first CON_MAX_WINDOWS of them; count is
// how many are open, kept or not.
struct ConRect {
    int x, y, w, h;
    bool operator==(const ConRect &) const = default;
};
struct ConWindows {
    const ConRect *rects;
    int kept;
    int count;
};
ConWindows con_windows();

// Whether cell (x, y) lies within the newest open window's rectangle (a
// click there is the window's; one beside it, outside).
bool con_in_top_window(int x, int y);

// What to show now: at 80x25 or more, the whole screen, centred in a larger
// display (the margins are the floor of half the spare columns and rows);
// 80 columns of min_rows to 24 rows, those rows from the row the short
// display's rule gives (ConSettings); narrower than 80 columns or shorter
// than min_rows, a notice. Keys must then not act on a screen nobody can
// see: con_key_push drops them, but for Ctrl+C where the settings let it
// end the program.
ConView con_view();

// Drivers put keystrokes into the queue. It holds CON_KEY_QUEUE_SIZE keys
// (more than the BIOS's 15, so a burst of pasted text or a terminal's long
// key sequences fit); a key that finds it full is dropped and false
// returned, as the BIOS drops it (and beeps: the driver sounds a short
// bell then, without holding the program). A key that comes while the view
// is a notice is dropped the same way, but for Ctrl+C when the settings
// have it end the program: then QuitFromNotice is thrown.
inline constexpr int CON_KEY_QUEUE_SIZE = 32;
bool con_key_push(PcKey key);

// Drivers put pointer events into the same queue, after the keys before
// them, by the rules of con_key_push (a notice drops them, without a bell).
bool con_pointer_push(PointerEvent event);

// The pointer event of the latest pointer entry the program looked at or
// took from the queue.
PointerEvent con_pointer();

// For drivers: the screen cell shown at column, row (1-based) of the
// display, by the view now; false where the display shows no cell of the
// screen (a margin, a row the view leaves out, the notice).
bool con_display_to_screen(int column, int row, std::int16_t *x, std::int16_t *y);

// Number of keystrokes waiting.
int con_keys_waiting();

// The hundredths of a second of the time of day (DOS 21h/2Ch), 0 to 99.
std::uint8_t con_hundredths();

// The idle routine's word on the clock: it will do nothing at any reading
// from span.low to span.high, so the driver's next wait for a key may sleep
// through the ticks that bring only such readings. Kept for that one wait.
void con_set_idle_span(vantorel::IdleSpan span);

// For drivers: the span told since the last wait, if any, in *span; true
// when there was one. Each call forgets it.
bool con_take_idle_span(vantorel::IdleSpan *span);

// For drivers: when a wait for a key that begins at now_us ends if no key
// comes: the first tick on clock that the span told since the last wait
// leaves the idle routine something to do at (the next tick when none was
// told; the span is taken), and never more than 2 s on, the longest a wait
// sleeps without looking at the clock.
std::int64_t con_take_wake_time(const vantorel::PcClock &clock, std::int64_t now_us);

// Sounds a tone of the given frequency for ms milliseconds and holds the
// caller that long.
void con_tone(std::uint16_t hz, std::uint16_t ms);

// Back to the state at power-on: blanks in attribute 07, empty key queue,
// cursor at (1, 1) with the default shape, no idle span, no window open, a
// display of 80x25 and the default settings. Test fixtures call it.
void con_reset();
