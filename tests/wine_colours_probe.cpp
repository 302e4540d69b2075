// A plain console program that shows how wine's console colours cells in
// a terminal: the same cells written in one WriteConsoleOutputW call and as
// runs in a safe order, and, for a table of attribute pairs, written in one
// call and in the writes wine_safe_writes gives. It checks nothing itself:
// tests/host_windows_wine_colours_test.cpp runs it under wine in tmux and
// reads the pane's colours. A label starts with two blanks, in 08h and
// 07h: going to foreground 7 from another, wine sends ESC [ m, which puts
// the terminal's colours and wine's idea of them together again, whatever
// the cells before left; the label's text is in 08h.
//
//   row 0   "one call"  at column 12: 1F X, 17 aaaaa, 1F X in one call
//   row 1   "runs"      the same: the 17h run first, then each 1F X
//   row 3+  "PP QQ"     at column 8: PP X, QQ aaa, PP X in one call;
//                       at column 24 the same in the safe writes
//   row 22  "READY"     then it waits for a key
#include "platform/windows/tables/wine_safe_runs.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

HANDLE screen;

struct Run {
    std::uint8_t attribute;
    const char *text;
};

std::vector<CHAR_INFO> cells_of(std::initializer_list<Run> runs) {
    std::vector<CHAR_INFO> cells;
    for (const Run &run : runs)
        for (const char *c = run.text; *c; ++c) {
            CHAR_INFO cell{};
            cell.Char.UnicodeChar = static_cast<WCHAR>(*c);
            cell.Attributes = run.attribute;
            cells.push_back(cell);
        }
    return cells;
}

// One WriteConsoleOutputW call: count cells from first, at (x, y).
void write(const CHAR_INFO *first, int count, int x, int y) {
    SMALL_RECT where{static_cast<SHORT>(x), static_cast<SHORT>(y),
                     static_cast<SHORT>(x + count - 1), static_cast<SHORT>(y)};
    WriteConsoleOutputW(screen, first, COORD{static_cast<SHORT>(count), 1}, COORD{0, 0}, &where);
}

void write(const std::vector<CHAR_INFO> &cells, int x, int y) {
    write(cells.data(), static_cast<int>(cells.size()), x, y);
}

void label(const char *text, int x, int y) {
    write(cells_of({{0x08, " "}, {0x07, " "}, {0x08, text}}), x, y);
}

// The cells through the writes wine_safe_writes gives, after a label.
void write_safe(const std::vector<CHAR_INFO> &cells, int x, int y) {
    std::vector<std::uint8_t> attributes;
    for (const CHAR_INFO &cell : cells)
        attributes.push_back(static_cast<std::uint8_t>(cell.Attributes));
    for (const vantorel::WineWrite &w : vantorel::wine_safe_writes(attributes, 0x08)) {
        CHAR_INFO primer = cells[w.start];
        if (w.primer) primer.Attributes = *w.primer;
        write(w.primer ? &primer : &cells[w.start], w.length, x + w.start, y);
    }
}

// The pairs of the host test's table, in its order.
constexpr std::uint8_t pairs[][2] = {
    {0x1F, 0x17}, {0x4F, 0x47}, {0x7F, 0x77}, {0x9F, 0x97}, {0x1E, 0x17}, {0x17, 0x07},
    {0x77, 0x07}, {0x47, 0x07}, {0x07, 0x17}, {0x70, 0x07}, {0x1F, 0x07}, {0x0F, 0x07},
    {0x17, 0x1F}, {0x17, 0x70}, {0x70, 0x17}, {0x27, 0x17},
};

} // namespace

int main() {
    screen = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) {
        std::fputs("wine_colours_probe: no console\n", stderr);
        return 2;
    }
    std::vector<CHAR_INFO> blank(80, cells_of({{0x08, " "}})[0]);
    for (int y = 0; y < 25; ++y) write(blank, 0, y);

    label("one call", 0, 0);
    write(cells_of({{0x1F, "X"}, {0x17, "aaaaa"}, {0x1F, "X"}}), 12, 0);
    label("runs", 0, 1);
    // The 17h run goes first, from the label's 08h; then the 1F X cells,
    // after it and after each other.
    const std::vector<CHAR_INFO> row = cells_of({{0x1F, "X"}, {0x17, "aaaaa"}, {0x1F, "X"}});
    write(&row[1], 5, 13, 1);
    write(&row[0], 1, 12, 1);
    write(&row[6], 1, 18, 1);

    int y = 3;
    for (const auto &pair : pairs) {
        char name[8];
        std::snprintf(name, sizeof name, "%02X %02X", pair[0], pair[1]);
        label(name, 0, y);
        const auto cells = cells_of({{pair[0], "X"}, {pair[1], "aaa"}, {pair[0], "X"}});
        write(cells, 8, y);
        label("|", 20, y);
        write_safe(cells, 24, y);
        ++y;
    }
    label("READY", 0, 22);

    HANDLE keys = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(keys, &record, 1, &got)) return 1;
        if (got && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return 0;
    }
}
