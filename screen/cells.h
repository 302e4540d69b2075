// Cell addressing shared by the screen routines: the cell under a position,
// through video_seg and video_off as on the PC, or nullptr when the
// position lies outside the screen buffer.
#pragma once

#include "console/console.h"

#include <cstdint>

namespace vantorel {

// The cell at linear index (y - 1) * 80 + (x - 1) counted from video_off, so
// a column past 80 runs on into the next row; nullptr outside the buffer.
// Its row is marked as written (con_mark_written): every drawing goes
// through here.
Cell *screen_cell(int x, int y);

// The cell at (x, y) when both lie on the screen (columns 1-80, rows 1-25),
// otherwise nullptr: rectangles are clipped, not wrapped.
Cell *screen_cell_clipped(int x, int y);

} // namespace vantorel
