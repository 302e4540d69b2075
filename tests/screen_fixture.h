// The fixture of the screen library's tests: the headless console started
// afresh, the keyboard state reset and the default colour scheme loaded, so
// every test begins on a blank screen in the colour column of the scheme.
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

using Snapshot = std::array<Cell, CON_CELLS>;

class ScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        headless::start();
        kbd_reset();
        scr_init("");
    }
    void TearDown() override { headless::stop(); }

    static Cell *cells() { return con_video(CON_SEGMENT_COLOUR); }
    static Cell &cell(int x, int y) { return cells()[(y - 1) * CON_COLUMNS + (x - 1)]; }

    static Snapshot snapshot() {
        Snapshot s;
        for (int i = 0; i < CON_CELLS; ++i) s[i] = cells()[i];
        return s;
    }

    // The cells that differ from before, as "x,y" in screen order.
    static std::vector<std::string> changed_since(const Snapshot &before) {
        std::vector<std::string> changed;
        for (int i = 0; i < CON_CELLS; ++i)
            if (cells()[i].ch != before[i].ch || cells()[i].attr != before[i].attr)
                changed.push_back(std::to_string(i % CON_COLUMNS + 1) + "," +
                                  std::to_string(i / CON_COLUMNS + 1));
        return changed;
    }

    // Every cell of the screen gets a character and attribute of its own, so
    // that any cell moved, copied or overwritten shows; the attributes (C1h
    // and up, one a row) are none the scheme uses.
    static void fill_with_pattern() {
        for (int i = 0; i < CON_CELLS; ++i)
            cells()[i] = Cell{static_cast<std::uint8_t>('!' + i % 90),
                              static_cast<std::uint8_t>(0xC1 + i / CON_COLUMNS)};
    }
};

} // namespace vantorel::test
