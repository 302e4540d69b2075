// The console's own state: video memory, the keystroke queue and the
// cursor, and the dispatch of everything else to the installed driver.
#include "console/console.h"

#include "console/driver.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Stands in until a real driver is installed: there is no keyboard, so a
// wait for a key could never end; say so instead of hanging.
class NoDriver final : public vantorel::ConsoleDriver {
  public:
    std::uint8_t video_mode() override { return CON_MODE_COLOUR; }
    void await_input() override {
        std::fputs("waiting for a key, but no console driver is installed\n", stderr);
        std::abort();
    }
    std::uint8_t hundredths() override { return 0; }
    void tone(std::uint16_t, std::uint16_t) override {}
};

NoDriver no_driver;
vantorel::ConsoleDriver *driver = &no_driver;

constexpr std::array<Cell, CON_CELLS> blank_screen() {
    std::array<Cell, CON_CELLS> cells{};
    for (Cell &cell : cells) cell = Cell{' ', 0x07};
    return cells;
}

std::array<Cell, CON_CELLS> video_memory = blank_screen();

// Keystroke ring: head is the next key to read, count the keys waiting. A
// pointer entry's event stands beside it, at the same place.
std::array<PcKey, CON_KEY_QUEUE_SIZE> key_queue;
std::array<PointerEvent, CON_KEY_QUEUE_SIZE> pointer_queue;
PointerEvent pointer_seen;
int key_head = 0;
int key_count = 0;

constexpr std::uint32_t ALL_ROWS = (1u << CON_ROWS) - 1;
constexpr std::uint8_t CTRL_C = 3;
std::uint32_t rows_written = ALL_ROWS;

std::uint16_t cursor_shape = CON_CURSOR_DEFAULT;
std::int16_t cursor_x = 1;
std::int16_t cursor_y = 1;

vantorel::IdleSpan idle_span{};
bool idle_span_set = false;

int display_columns = CON_COLUMNS;
int display_rows = CON_ROWS;

ConSettings settings;

// The open windows' rectangles, oldest first.
std::array<ConRect, CON_MAX_WINDOWS> windows;
int window_count = 0; // may exceed CON_MAX_WINDOWS: the deeper ones are not kept

bool too_small() {
    return display_columns < CON_COLUMNS || display_rows < settings.min_rows;
}

} // namespace

namespace vantorel {

void con_install_driver(ConsoleDriver *new_driver) {
    driver = new_driver ? new_driver : &no_driver;
}

int con_run_on(ConsoleDriver &installed, const std::function<int()> &body, bool *gone) {
    struct Installed {
        explicit Installed(ConsoleDriver &d) { con_install_driver(&d); }
        ~Installed() { con_install_driver(nullptr); }
    } guard(installed);
    *gone = false;
    try {
        return body();
    } catch (const DisplayGone &) {
        *gone = true;
        return 2;
    } catch (const QuitFromNotice &) {
        return 130;
    }
}

} // namespace vantorel

std::uint8_t con_video_mode() {
    return driver->video_mode();
}

Cell *con_video(std::uint16_t segment) {
    if (segment == CON_SEGMENT_COLOUR || segment == CON_SEGMENT_MONO) return video_memory.data();
    return nullptr;
}

void con_mark_written(int cell) {
    rows_written |= 1u << (cell / CON_COLUMNS);
}

std::uint32_t con_take_rows_written() {
    const std::uint32_t rows = rows_written;
    rows_written = 0;
    return rows;
}

std::uint16_t con_cursor_shape() {
    return cursor_shape;
}

void con_set_cursor_shape(std::uint16_t shape) {
    cursor_shape = shape;
    driver->cursor_changed();
}

void con_cursor_position(std::int16_t *x, std::int16_t *y) {
    *x = cursor_x;
    *y = cursor_y;
}

void con_set_cursor_position(std::int16_t x, std::int16_t y) {
    if (x < 1 || x > CON_COLUMNS || y < 1 || y > CON_ROWS) return;
    cursor_x = x;
    cursor_y = y;
    driver->cursor_changed();
}

bool con_key_check(PcKey *key) {
    if (key_count == 0) driver->await_input();
    if (key_count == 0) return false;
    *key = key_queue[key_head];
    if (con_is_pointer(*key)) pointer_seen = pointer_queue[key_head];
    return true;
}

PcKey con_key_read() {
    while (key_count == 0) driver->await_input();
    PcKey key = key_queue[key_head];
    if (con_is_pointer(key)) pointer_seen = pointer_queue[key_head];
    key_head = (key_head + 1) % CON_KEY_QUEUE_SIZE;
    --key_count;
    return key;
}

void con_configure(const ConSettings &given) {
    settings = given;
    settings.min_rows = std::clamp(given.min_rows, 1, CON_ROWS);
    for (const char *&line : settings.notice)
        if (!line) line = "";
}

const ConSettings &con_settings() {
    return settings;
}

void con_set_display_size(int columns, int rows) {
    display_columns = columns;
    display_rows = rows;
}

void con_window_opened(int x, int y, int w, int h) {
    if (window_count < CON_MAX_WINDOWS) windows[window_count] = ConRect{x, y, w, h};
    ++window_count;
}

ConWindows con_windows() {
    return ConWindows{windows.data(), std::min(window_count, CON_MAX_WINDOWS), window_count};
}

bool con_in_top_window(int x, int y) {
    if (window_count == 0 || window_count > CON_MAX_WINDOWS) return false;
    const ConRect &top = windows[window_count - 1];
    return x >= top.x && x < top.x + top.w && y >= top.y && y < top.y + top.h;
}

void con_window_closed() {
    if (window_count > 0) --window_count;
}

ConView con_view() {
    if (too_small()) return ConView{true, 1, 0, 0, 0};
    const int left = (display_columns - CON_COLUMNS) / 2;
    if (display_rows >= CON_ROWS)
        return ConView{false, 1, CON_ROWS, left, (display_rows - CON_ROWS) / 2};
    const int first =
        settings.short_view_first_row ? settings.short_view_first_row(display_rows) : 1;
    return ConView{false, std::clamp(first, 1, CON_ROWS - display_rows + 1), display_rows, left, 0};
}

bool con_key_push(PcKey key) {
    if (too_small()) {
        // Under the notice the one way out, where the program wants one:
        // nothing is saved.
        if (key.ascii == CTRL_C && settings.ctrl_c_quits)
            throw vantorel::QuitFromNotice("Ctrl+C under the notice");
        return false;
    }
    if (key_count == CON_KEY_QUEUE_SIZE) return false;
    key_queue[(key_head + key_count) % CON_KEY_QUEUE_SIZE] = key;
    ++key_count;
    return true;
}

bool con_pointer_push(PointerEvent event) {
    if (too_small() || key_count == CON_KEY_QUEUE_SIZE) return false;
    const int at = (key_head + key_count) % CON_KEY_QUEUE_SIZE;
    key_queue[at] = PcKey{0, CON_POINTER_SCAN};
    pointer_queue[at] = event;
    ++key_count;
    return true;
}

PointerEvent con_pointer() {
    return pointer_seen;
}

bool con_display_to_screen(int column, int row, std::int16_t *x, std::int16_t *y) {
    const ConView view = con_view();
    if (view.notice) return false;
    const int sx = column - view.left;
    const int line = row - view.top; // 1-based among the rows shown
    if (sx < 1 || sx > CON_COLUMNS || line < 1 || line > view.rows) return false;
    *x = static_cast<std::int16_t>(sx);
    *y = static_cast<std::int16_t>(view.first_row + line - 1);
    return true;
}

int con_keys_waiting() {
    return key_count;
}

std::uint8_t con_hundredths() {
    return driver->hundredths();
}

void con_set_idle_span(vantorel::IdleSpan span) {
    idle_span = span;
    idle_span_set = true;
}

bool con_take_idle_span(vantorel::IdleSpan *span) {
    if (!idle_span_set) return false;
    *span = idle_span;
    idle_span_set = false;
    return true;
}

std::int64_t con_take_wake_time(const vantorel::PcClock &clock, std::int64_t now_us) {
    constexpr std::int64_t longest_sleep_us = 2'000'000;
    vantorel::IdleSpan span{};
    const bool told = con_take_idle_span(&span);
    return clock.wake_time(now_us, told ? &span : nullptr, longest_sleep_us);
}

void con_tone(std::uint16_t hz, std::uint16_t ms) {
    driver->tone(hz, ms);
}

void con_reset() {
    video_memory = blank_screen();
    rows_written = ALL_ROWS;
    key_head = 0;
    key_count = 0;
    cursor_shape = CON_CURSOR_DEFAULT;
    cursor_x = 1;
    cursor_y = 1;
    idle_span_set = false;
    display_columns = CON_COLUMNS;
    display_rows = CON_ROWS;
    window_count = 0;
    pointer_seen = PointerEvent{};
    settings = ConSettings{};
}
