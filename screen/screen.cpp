// The drawing primitives: strings, fills, recolouring and status lines,
// written straight into the emulated text screen.
#include "screen/screen.h"

#include "screen/cells.h"

#include <algorithm>
#include <cstring>

std::uint16_t video_seg = CON_SEGMENT_COLOUR;
std::uint16_t video_off = 0;

namespace vantorel {

Cell *screen_cell(int x, int y) {
    Cell *cells = con_video(video_seg);
    if (!cells) return nullptr;
    const long index = video_off / 2 + static_cast<long>(y - 1) * CON_COLUMNS + (x - 1);
    if (index < 0 || index >= CON_CELLS) return nullptr;
    con_mark_written(static_cast<int>(index));
    return cells + index;
}

Cell *screen_cell_clipped(int x, int y) {
    if (x < 1 || x > CON_COLUMNS || y < 1 || y > CON_ROWS) return nullptr;
    return screen_cell(x, y);
}

} // namespace vantorel

using vantorel::screen_cell;

void scr_puts(std::int16_t x, std::int16_t y, std::uint8_t attr, const char *text) {
    for (int i = 0; text[i]; ++i) {
        if (Cell *cell = screen_cell(x + i, y))
            *cell = Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
}

void scr_fill(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
              std::uint8_t attr, char ch) {
    // A row of the screen is 80 cells; the line never needs more.
    char line[CON_COLUMNS + 1];
    const int n = std::clamp<int>(width, 0, CON_COLUMNS);
    std::memset(line, ch, static_cast<std::size_t>(n));
    line[n] = '\0';
    // A NUL fill character makes an empty line, as on the PC.
    for (int row = 0; row < height; ++row)
        scr_puts(x, static_cast<std::int16_t>(y + row), attr, line);
}

void scr_attr(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
              std::uint8_t attr) {
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col)
            if (Cell *cell = screen_cell(col, row)) cell->attr = attr;
}

void scr_status(std::int16_t x, std::int16_t y, std::int16_t width, const char *text) {
    scr_fill(x, y, width, 1, clr_status_fill, ' ');
    bool highlight = false;
    int col = x;
    for (const char *p = text; *p; ++p) {
        if (*p == '/') {
            highlight = true;
            continue;
        }
        if (Cell *cell = screen_cell(col, y))
            *cell =
                Cell{static_cast<std::uint8_t>(*p), highlight ? clr_status_key : clr_status_text};
        highlight = false;
        ++col;
    }
}
