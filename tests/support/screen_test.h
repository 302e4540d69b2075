// The shared fixture of the tests that draw: the headless console started
// afresh, the keyboard state reset and the default colour scheme loaded, so
// every test (and every case of a table, through reset()) begins on a blank
// screen in the colour column of the scheme. Also the one snapshot of the
// screen that tests compare with.
#pragma once

#include "console/console.h"
#include "console/headless.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vantorel::test {

// The region of the screen a test watches: what a snapshot shows as text.
struct Region {
    int x = 1, y = 1, w = CON_COLUMNS, h = CON_ROWS;
};
inline Region watched;

// The screen as it stood at one moment: every cell and the cursor, and the
// watched region as text and as attributes (headless::text and attrs).
struct Snapshot {
    std::array<Cell, CON_CELLS> cells{};
    std::int16_t cursor_x = 0, cursor_y = 0;
    std::string text;
    std::string attrs;

    const Cell &operator[](int i) const { return cells[i]; }
};

// The screen's cells, row by row.
inline Cell *cells() {
    return con_video(CON_SEGMENT_COLOUR);
}

inline Snapshot snapshot() {
    Snapshot s;
    const Cell *now = con_video(CON_SEGMENT_COLOUR);
    for (int i = 0; i < CON_CELLS; ++i) s.cells[i] = now[i];
    con_cursor_position(&s.cursor_x, &s.cursor_y);
    s.text = headless::text(watched.x, watched.y, watched.w, watched.h);
    s.attrs = headless::attrs(watched.x, watched.y, watched.w, watched.h);
    return s;
}

// The cells that differ from before, as "x,y" in screen order.
inline std::vector<std::string> changed_since(const Snapshot &before) {
    const Cell *now = con_video(CON_SEGMENT_COLOUR);
    std::vector<std::string> changed;
    for (int i = 0; i < CON_CELLS; ++i)
        if (now[i].ch != before.cells[i].ch || now[i].attr != before.cells[i].attr)
            changed.push_back(std::to_string(i % CON_COLUMNS + 1) + "," +
                              std::to_string(i / CON_COLUMNS + 1));
    return changed;
}

// n cells of one attribute, as headless::attrs writes them.
inline std::string attr_run(const char *attr, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " " : "") + std::string(attr);
    return out;
}

inline Cell &cell(int x, int y) {
    return cells()[(y - 1) * CON_COLUMNS + (x - 1)];
}

// Every cell of the screen gets a character and attribute of its own, so
// that any cell moved, copied or overwritten shows; the attributes (C1h and
// up, one a row) are none the scheme uses.
inline void fill_with_pattern() {
    Cell *cells = con_video(CON_SEGMENT_COLOUR);
    for (int i = 0; i < CON_CELLS; ++i)
        cells[i] = Cell{static_cast<std::uint8_t>('!' + i % 90),
                        static_cast<std::uint8_t>(0xC1 + i / CON_COLUMNS)};
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        kbd_reset();
        headless::stop();
    }

    // Console, screen and keyboard as at the start of a test: called between
    // the cases of a table too.
    virtual void reset() {
        headless::start();
        kbd_reset();
        scr_init("");
        watched = Region{};
    }
};

} // namespace vantorel::test
