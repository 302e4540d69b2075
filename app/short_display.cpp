// The editor's rule of a short display.
#include "app/short_display.h"

#include <algorithm>

namespace vantorel {
namespace {

int on_screen(int row) {
    return std::clamp(row, 1, CON_ROWS);
}

} // namespace

int short_display_first_row(int rows) {
    // The rows needed: from the highest to the lowest of the open windows'
    // rows and the cursor's.
    const ConWindows open = con_windows();
    int low = CON_ROWS + 1, high = 0;
    for (int i = 0; i < open.kept; ++i) {
        low = std::min(low, on_screen(open.rects[i].y));
        high = std::max(high, on_screen(open.rects[i].y + open.rects[i].h - 1));
    }
    if (!(con_cursor_shape() & CON_CURSOR_HIDDEN)) {
        std::int16_t x = 0, y = 0;
        con_cursor_position(&x, &y);
        low = std::min<int>(low, y);
        high = std::max<int>(high, y);
    }
    // The rows left out go from the top, the title bar's first: the
    // key-help line stays while nothing needed is pushed out for it.
    const int with_key_line = CON_ROWS - rows + 1;
    if (high == 0) return with_key_line;
    // They fit: as low down the screen as they allow.
    if (high - low + 1 <= rows) return std::min(low, with_key_line);
    // They do not: the newest window from its top.
    return open.kept > 0 ? on_screen(open.rects[open.kept - 1].y) : low;
}

} // namespace vantorel
