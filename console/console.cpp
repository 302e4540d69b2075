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
        std::fputs("vantorel: waiting for a key, but no console driver is installed\n", stderr);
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

// Keystroke ring: head is the next key to read, count the keys waiting.
std::array<PcKey, CON_KEY_QUEUE_SIZE> key_queue;
int key_head = 0;
int key_count = 0;

constexpr std::uint32_t ALL_ROWS = (1u << CON_ROWS) - 1;
std::uint32_t rows_written = ALL_ROWS;

std::uint16_t cursor_shape = CON_CURSOR_DEFAULT;
std::int16_t cursor_x = 1;
std::int16_t cursor_y = 1;

vantorel::IdleSpan idle_span{};
bool idle_span_set = false;

int display_columns = CON_COLUMNS;
int display_rows = CON_ROWS;
// Row 25 as first drawn, once something other than blanks stood there.
std::array<Cell, CON_COLUMNS> first_row25;
bool first_row25_known = false;

bool blank(const Cell &cell) {
    return cell.ch == ' ' || cell.ch == 0;
}

// Whether row 25 holds anything that the rows 1 to 24 of an 80x24 display
// would hide: not when it is blank or as it was first drawn.
bool row25_matters() {
    const Cell *row = video_memory.data() + (CON_ROWS - 1) * CON_COLUMNS;
    bool empty = true;
    for (int x = 0; x < CON_COLUMNS; ++x) empty = empty && blank(row[x]);
    if (empty) return false;
    if (!first_row25_known) {
        std::copy(row, row + CON_COLUMNS, first_row25.begin());
        first_row25_known = true;
        return false;
    }
    for (int x = 0; x < CON_COLUMNS; ++x)
        if (row[x].ch != first_row25[x].ch || row[x].attr != first_row25[x].attr) return true;
    return false;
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
    return true;
}

PcKey con_key_read() {
    while (key_count == 0) driver->await_input();
    PcKey key = key_queue[key_head];
    key_head = (key_head + 1) % CON_KEY_QUEUE_SIZE;
    --key_count;
    return key;
}

void con_set_display_size(int columns, int rows) {
    display_columns = columns;
    display_rows = rows;
}

ConView con_view() {
    // Looked at on every view, so that row 25 as first drawn is known
    // before the display shrinks.
    const bool row25 = row25_matters();
    if (display_columns < CON_COLUMNS || display_rows < CON_ROWS - 1) return ConView{true, 1, 0};
    if (display_rows >= CON_ROWS) return ConView{false, 1, CON_ROWS};
    return ConView{false, row25 ? 2 : 1, CON_ROWS - 1};
}

bool con_key_push(PcKey key) {
    if (key_count == CON_KEY_QUEUE_SIZE) return false;
    if (display_columns < CON_COLUMNS || display_rows < CON_ROWS - 1) return false;
    key_queue[(key_head + key_count) % CON_KEY_QUEUE_SIZE] = key;
    ++key_count;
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
    first_row25_known = false;
}
