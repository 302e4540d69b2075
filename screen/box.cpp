// Drawing framed, shadowed windows.
#include "screen/box.h"

#include "screen/screen.h"
#include "text/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Frame pieces in code page 437: corners top-left, top-right, bottom-left,
// bottom-right, then the horizontal and the vertical line.
struct FramePieces {
    char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr FramePieces single_line{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr FramePieces double_line{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

struct SchemeColours {
    std::uint8_t title, frame, interior;
};

SchemeColours scheme_colours(char scheme) {
    switch (scheme) {
    case 'A': return {clr_a_title, clr_a_frame, clr_a_window};
    case 'E': return {clr_e_title, clr_e_frame, clr_e_window};
    case 'H': return {clr_h_title, clr_h_frame, clr_h_window};
    case 'I': return {clr_i_title, clr_i_frame, clr_i_window};
    case 'M': return {clr_m_title, clr_m_frame, clr_m_window};
    default: return {clr_x_title, clr_x_frame, clr_x_window};
    }
}

// A frame row: the left piece, width - 2 copies of the fill piece, the right
// piece. row holds 81 bytes, enough for the 80 columns of the screen.
char *frame_row(char *row, int width, char left, char fill, char right) {
    const char piece[2] = {fill, '\0'};
    row[0] = left;
    str_repeat(row + 1, piece, static_cast<std::int16_t>(std::max(width - 2, 0)));
    std::size_t len = std::strlen(row);
    row[len] = right;
    row[len + 1] = '\0';
    return row;
}

} // namespace

void scr_box(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
             std::int16_t style, const char *title, char align, char shadow, char scheme) {
    const int w = std::min<int>(width, 80);
    const FramePieces &pieces = style == 1 ? single_line : double_line;
    const SchemeColours colours = scheme_colours(scheme);

    char top[82], middle[82], bottom[82];
    frame_row(top, w, pieces.top_left, pieces.horizontal, pieces.top_right);
    frame_row(middle, w, pieces.vertical, ' ', pieces.vertical);
    frame_row(bottom, w, pieces.bottom_left, pieces.horizontal, pieces.bottom_right);

    int row = y;
    scr_puts(x, static_cast<std::int16_t>(row++), colours.frame, top);
    for (int i = 0; i < height - 2; ++i)
        scr_puts(x, static_cast<std::int16_t>(row++), colours.frame, middle);
    scr_puts(x, static_cast<std::int16_t>(row), colours.frame, bottom);
    scr_attr(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1),
             static_cast<std::int16_t>(w - 2), static_cast<std::int16_t>(height - 2),
             colours.interior);

    if (*title) {
        const int len = static_cast<int>(std::strlen(title));
        int offset = (w - len) / 2; // 'C', and any letter other than L and R
        if (align == 'L' || align == 'l') offset = 1;
        if (align == 'R' || align == 'r') offset = w - len - 1;
        // A title longer than the top line is cut to it.
        char shown[81];
        const int room = std::max(w - std::max(offset, 0), 0);
        std::snprintf(shown, sizeof shown, "%.*s", std::min(len, room), title);
        scr_puts(static_cast<std::int16_t>(x + std::max(offset, 0)), y, colours.title, shown);
    }

    if (shadow) {
        scr_attr(static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + 1), 2, height,
                 clr_shadow);
        scr_attr(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + height),
                 static_cast<std::int16_t>(w - 1), 1, clr_shadow);
    }
}
