// Frames to terminal bytes, by difference with the frame shown before.
#include "vt/renderer.h"

#include "console/cp437.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace vantorel {
namespace {

constexpr const char *SYNC_BEGIN = "\x1b[?2026h";
constexpr const char *SYNC_END = "\x1b[?2026l";
constexpr const char *CLEAR = "\x1b[0m\x1b[H\x1b[2J";

bool same(const Cell &a, const Cell &b) {
    return a.ch == b.ch && a.attr == b.attr;
}

// Bytes of the cursor position sequence for (x, y): ESC [ y ; x H, with the
// column left out when it is 1.
int move_cost(int x, int y) {
    const int digits_y = y >= 10 ? 2 : 1;
    const int digits_x = x >= 10 ? 2 : 1;
    return 3 + digits_y + (x == 1 ? 0 : 1 + digits_x);
}

// The bytes of each glyph's UTF-8 form.
constexpr std::array<std::uint8_t, 256> make_glyph_sizes() {
    std::array<std::uint8_t, 256> sizes{};
    for (int ch = 0; ch < 256; ++ch)
        while (sizes[ch] < 4 && cp437_to_utf8[ch][sizes[ch]] != '\0') ++sizes[ch];
    return sizes;
}
constexpr auto glyph_sizes = make_glyph_sizes();

int glyph_size(std::uint8_t ch) {
    return glyph_sizes[ch];
}

// Appends n (0-999) in decimal: a frame's positions, without printf's cost
// on the path every marquee step takes.
void append_number(std::string &out, int n) {
    if (n >= 100) out += static_cast<char>('0' + n / 100);
    if (n >= 10) out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
}

} // namespace

TerminalRenderer::TerminalRenderer(const RendererOptions &options) : options_(options) {
    if (options.encoding == Encoding::latin1) narrow_ = &latin1_glyphs;
    if (options.encoding == Encoding::ascii) narrow_ = &ascii_glyphs;
}

void TerminalRenderer::invalidate() {
    tracker_.invalidate();
    cleared_ = false;
    sgr_known_ = false;
    at_x_ = at_y_ = 0;
    cursor_ = CursorLook::unknown;
    style_ = CursorLook::unknown;
    graphics_ = -1;
}

void TerminalRenderer::move_to(int x, int y, std::string &out) {
    if (at_x_ == x && at_y_ == y) return;
    out += "\x1b[";
    if (y != 1 || x != 1) append_number(out, y);
    if (x != 1) {
        out += ';';
        append_number(out, x);
    }
    out += 'H';
    at_x_ = x;
    at_y_ = y;
}

// The unchanged cells between changed cells last and next of row y (0-based
// columns) are worth sending again when that is cheaper than moving the
// cursor over them and needs no colour change. Returns next when they are,
// -1 when a new run should start at next.
int TerminalRenderer::gap_to_bridge(const Cell *cells, int y, int last, int next) const {
    const Cell *row = cells + y * CON_COLUMNS;
    int bytes = 0;
    for (int x = last + 1; x < next; ++x) {
        if (row[x].attr != row[last].attr) return -1;
        bytes += narrow_ ? 1 : glyph_size(row[x].ch);
    }
    return bytes < move_cost(terminal_x(next), terminal_y(y)) ? next : -1;
}

// One glyph: UTF-8, or without it a byte of the terminal's set or of the
// DEC graphics set, switched to as the glyphs need.
void TerminalRenderer::emit_glyph(std::uint8_t ch, std::string &out) {
    if (!narrow_) {
        out.append(cp437_to_utf8[ch].data(), glyph_sizes[ch]);
        return;
    }
    const NarrowGlyph glyph = (*narrow_)[ch];
    if (graphics_ != (glyph.graphics ? 1 : 0)) {
        out += glyph.graphics ? DEC_GRAPHICS_ON : DEC_GRAPHICS_OFF;
        graphics_ = glyph.graphics ? 1 : 0;
    }
    out += glyph.byte;
}

// Sends cells x0..x1 (0-based, inclusive) of screen row y (0-based).
void TerminalRenderer::emit_run(const Cell *cells, int y, int x0, int x1, std::string &out) {
    move_to(terminal_x(x0), terminal_y(y), out);
    bool ascii = true;
    int attr = -1; // the attribute whose rendition want holds
    Rendition want;
    for (int x = x0; x <= x1; ++x) {
        const Cell &cell = cells[y * CON_COLUMNS + x];
        if (cell.attr != attr) {
            want = rendition_for(cell.attr, options_.depth);
            attr = cell.attr;
        }
        if (!sgr_known_ || !(want == sgr_)) {
            append_sgr(out, sgr_known_ ? &sgr_ : nullptr, want, options_.depth);
            sgr_ = want;
            sgr_known_ = true;
        }
        emit_glyph(cell.ch, out);
        ascii = ascii && (narrow_ || glyph_sizes[cell.ch] == 1);
    }
    // Past a non-ASCII glyph the terminal may have counted a cell more, and
    // past the last column the cursor waits in a state of its own.
    if (ascii && x1 + 1 < CON_COLUMNS) {
        at_x_ = terminal_x(x1 + 1);
    } else {
        at_x_ = at_y_ = 0;
    }
}

void TerminalRenderer::render(const Frame &frame, std::string &out) {
    const std::size_t start = out.size();
    // Another view puts other rows on the terminal's rows: all afresh.
    if (frame.view != view_ || frame.display_columns != display_columns_ ||
        frame.display_rows != display_rows_) {
        tracker_.invalidate();
        cleared_ = false;
        view_ = frame.view;
        display_columns_ = frame.display_columns;
        display_rows_ = frame.display_rows;
    }
    tracker_.take_marks(frame.rows_written);
    const int top = view_.first_row - 1; // the first screen row shown, 0-based
    const int rows = view_.rows;
    const bool cursor_in_view =
        frame.cursor_y >= view_.first_row && frame.cursor_y < view_.first_row + rows;
    // Start line bit 5 hides the cursor, as on the PC.
    const bool hidden = (frame.cursor_shape & CON_CURSOR_HIDDEN) != 0 || !cursor_in_view;
    const CursorLook style =
        ((frame.cursor_shape >> 8) & 0x1F) == 0 ? CursorLook::block : CursorLook::underline;

    if (hidden && cursor_ != CursorLook::hidden) {
        out += "\x1b[?25l";
        cursor_ = CursorLook::hidden;
    }
    if (!cleared_) {
        out += CLEAR;
        sgr_known_ = false;
        // Around the screen, attribute 0: cleared once more in its colours.
        if (display_columns_ > CON_COLUMNS || display_rows_ > rows) {
            sgr_ = rendition_for(0, options_.depth);
            append_sgr(out, nullptr, sgr_, options_.depth);
            sgr_known_ = true;
            out += "\x1b[2J";
        }
        at_x_ = at_y_ = 1;
        cleared_ = true;
    }
    int runs = 0;
    for (int y = top; y < top + rows; ++y) {
        const RowSpan span = tracker_.changed(frame.cells, y);
        if (span.empty()) continue;
        // A row the terminal's copy of is not known goes out whole.
        const bool whole = !tracker_.known(y);
        const Cell *row = frame.cells + y * CON_COLUMNS;
        const Cell *old = tracker_.shown(y);
        int x = span.first;
        while (x <= span.last) {
            if (!whole && same(row[x], old[x])) {
                ++x;
                continue;
            }
            int last = x;
            for (int next = x + 1; next <= span.last; ++next) {
                if (!whole && same(row[next], old[next])) continue;
                if (next != last + 1 && gap_to_bridge(frame.cells, y, last, next) < 0) break;
                last = next;
            }
            emit_run(frame.cells, y, x, last, out);
            ++runs;
            x = last + 1;
        }
        tracker_.commit(frame.cells, y);
    }

    if (!hidden) {
        if (options_.cursor_style && style != style_) {
            // Blinking forms: the PC's hardware cursor blinks.
            out += style == CursorLook::block ? "\x1b[1 q" : "\x1b[3 q";
            style_ = style;
        }
        move_to(terminal_x(frame.cursor_x - 1), terminal_y(frame.cursor_y - 1), out);
        if (cursor_ != style) {
            if (cursor_ == CursorLook::hidden || cursor_ == CursorLook::unknown) out += "\x1b[?25h";
            cursor_ = style;
        }
    }
    if (options_.synchronized && runs > 1) {
        out.insert(start, SYNC_BEGIN);
        out += SYNC_END;
    }
}

void TerminalRenderer::render_too_small(int columns, int rows,
                                        const char *const (&notice)[CON_NOTICE_LINES],
                                        std::string &out) {
    invalidate();
    out += "\x1b[?25l";
    out += CLEAR;
    if (narrow_) {
        out += DEC_GRAPHICS_OFF;
        graphics_ = 0;
    }
    char size[48];
    std::snprintf(size, sizeof size, "Terminal too small: %dx%d", columns, rows);
    const char *lines[1 + CON_NOTICE_LINES] = {size};
    std::copy(std::begin(notice), std::end(notice), lines + 1);
    constexpr int count = 1 + CON_NOTICE_LINES;
    const int first = std::max(0, (rows - count) / 2);
    for (int i = 0; i < count && first + i < rows; ++i) {
        const int length = static_cast<int>(std::strlen(lines[i]));
        const int shown = std::min(length, std::max(columns, 0));
        char seq[32];
        std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", first + i + 1,
                      std::max(0, (columns - shown) / 2) + 1);
        out += seq;
        out.append(lines[i], static_cast<std::size_t>(shown));
    }
    cursor_ = CursorLook::hidden;
}

} // namespace vantorel
