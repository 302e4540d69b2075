// What a display shows of the emulated screen, kept once for every driver:
// a copy of each row as the display last showed it, and which rows the
// screen layer wrote since (con_take_rows_written). A driver asks which span
// of a row differs from what it shows, draws that span its own way (terminal
// bytes, console cells, a page's row), and commits the row. Rows a driver
// does not show now (hidden by its view) stay pending until it does. Plain
// state: the driver passes the screen's cells in.
#pragma once

#include "console/console.h"

#include <array>
#include <cstdint>

namespace vantorel {

// Columns first to last of a row, 0-based and inclusive; empty when first
// lies past last.
struct RowSpan {
    int first = 0;
    int last = -1;

    bool empty() const { return first > last; }
};

class DisplayTracker {
  public:
    // Nothing is known of what the display shows (at the start, after a
    // resize, after a notice covered the screen): every row differs whole
    // until it is committed again.
    void invalidate();

    // Adds the rows written since the last frame (bit y - 1 for row y).
    void take_marks(std::uint32_t rows_written);

    // The columns of row y (0-24) of screen that differ from what the
    // display shows: the whole row when that is not known, empty when the
    // row is as shown. screen holds CON_CELLS cells.
    RowSpan changed(const Cell *screen, int y) const;

    // Whether the display's copy of row y is known, and that copy (its 80
    // cells; meaningful only when known).
    bool known(int y) const { return (known_ & (1u << y)) != 0; }
    const Cell *shown(int y) const { return shown_.data() + y * CON_COLUMNS; }

    // The display now shows row y as screen has it.
    void commit(const Cell *screen, int y);

    // The cell the display shows at column x, row y (0-based), once known.
    const Cell &shown_cell(int x, int y) const { return shown_[y * CON_COLUMNS + x]; }

  private:
    static constexpr std::uint32_t ALL_ROWS = (1u << CON_ROWS) - 1;

    std::array<Cell, CON_CELLS> shown_{};
    std::uint32_t known_ = 0;          // rows whose copy is what the display shows
    std::uint32_t pending_ = ALL_ROWS; // rows written since they were last committed
};

} // namespace vantorel
