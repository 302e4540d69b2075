// Saving, restoring and scrolling screen rectangles.
#include "screen/rect.h"

#include "console/console.h"
#include "screen/cells.h"

#include <algorithm>
#include <new>

using vantorel::screen_cell_clipped;

void scr_save(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
              std::uint8_t *buffer) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c, buffer += 2)
            if (const Cell *cell = screen_cell_clipped(x + c, y + r)) {
                buffer[0] = cell->ch;
                buffer[1] = cell->attr;
            }
}

void scr_restore(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                 const std::uint8_t *buffer) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c, buffer += 2)
            if (Cell *cell = screen_cell_clipped(x + c, y + r)) *cell = Cell{buffer[0], buffer[1]};
}

namespace {

// Copies the cell at (fx, fy) to (tx, ty) when both are on the screen.
void move_cell(int fx, int fy, int tx, int ty) {
    const Cell *from = screen_cell_clipped(fx, fy);
    Cell *to = screen_cell_clipped(tx, ty);
    if (from && to) *to = *from;
}

} // namespace

void scr_scroll(char direction, std::int16_t x, std::int16_t y, std::int16_t width,
                std::int16_t height) {
    // The order of the copies is what makes each shift safe against overlap:
    // away from the side the content moves to.
    switch (direction) {
    case 'U':
        for (int r = 0; r <= height - 2; ++r)
            for (int c = 0; c < width; ++c) move_cell(x + c, y + r + 1, x + c, y + r);
        break;
    case 'D':
        for (int r = height - 1; r >= 1; --r)
            for (int c = 0; c < width; ++c) move_cell(x + c, y + r - 1, x + c, y + r);
        break;
    case 'L':
        for (int r = 0; r < height; ++r)
            for (int c = 0; c <= width - 2; ++c) move_cell(x + c + 1, y + r, x + c, y + r);
        break;
    case 'R':
        for (int r = 0; r < height; ++r)
            for (int c = width - 1; c >= 1; --c) move_cell(x + c - 1, y + r, x + c, y + r);
        break;
    default: break;
    }
}

namespace vantorel {

SavedRect::SavedRect(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height)
    : x_(x), y_(y), width_(std::max<std::int16_t>(width, 0)),
      height_(std::max<std::int16_t>(height, 0)) {
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 2;
    buffer_.reset(new (std::nothrow) std::uint8_t[bytes > 0 ? bytes : 1]());
    if (!buffer_) return;
    scr_save(x_, y_, width_, height_, buffer_.get());
    con_window_opened(x_, y_, width_, height_);
}

SavedRect::~SavedRect() {
    if (!buffer_) return;
    scr_restore(x_, y_, width_, height_, buffer_.get());
    con_window_closed();
}

} // namespace vantorel
