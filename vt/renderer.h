// The renderer: turns frames of the emulated 80x25 screen into the bytes
// that make a terminal show them. It keeps the last frame it rendered and
// sends only what changed: each run of changed cells starts with an absolute
// cursor position (so a terminal that draws a line character too wide spoils
// one cell, not the rest of the row), colours change only in the SGR fields
// that differ, and the cursor ends where the program put it, in its shape.
//
// Pure: bytes go into a caller's string, nothing touches a descriptor, so
// tests and fuzz targets can drive it. The screen stands where the view
// puts it (con_view): centred in a larger terminal, the cells around it in
// attribute 0.
#pragma once

#include "console/console.h"
#include "console/display_tracker.h"
#include "vt/colours.h"
#include "vt/encoding.h"

#include <cstdint>
#include <string>

namespace vantorel {

// What one frame shows: the cells, the program's cursor, and where the
// screen's rows go on the terminal (the view, con_view; never a notice).
struct Frame {
    const Cell *cells = nullptr;                     // CON_CELLS cells, row by row
    std::int16_t cursor_x = 1;                       // 1-80
    std::int16_t cursor_y = 1;                       // 1-25
    std::uint16_t cursor_shape = CON_CURSOR_DEFAULT; // CON_CURSOR_HIDDEN hides it
    ConView view = {false, 1, CON_ROWS, 0, 0};       // the whole screen at the top left
    int display_columns = CON_COLUMNS;               // the terminal's size
    int display_rows = CON_ROWS;
    std::uint32_t rows_written = ~0u; // bit y - 1: row y may differ from the last frame
};

struct RendererOptions {
    ColourDepth depth = ColourDepth::ansi16;
    bool cursor_style = true; // send DECSCUSR: underline, or block when the start line is 0
    bool synchronized = true; // wrap frames of several runs in DEC mode 2026
    Encoding encoding = Encoding::utf8;
};

class TerminalRenderer {
  public:
    explicit TerminalRenderer(const RendererOptions &options);

    // Forgets what the terminal shows: the next render clears the terminal
    // and sends every cell, the colours and the cursor afresh.
    void invalidate();

    // Appends to out the bytes that change the terminal from the last frame
    // rendered to frame (after invalidate: from an unknown screen). Nothing
    // is appended when nothing changed. frame.cells must hold CON_CELLS
    // cells.
    void render(const Frame &frame, std::string &out);

    // Appends the bytes that clear a terminal of columns x rows, too small
    // for the screen, and show a notice saying so with the lines of notice
    // under it (ConSettings), centred; the screen is invalidated, so the
    // next render repaints everything.
    void render_too_small(int columns, int rows, const char *const (&notice)[CON_NOTICE_LINES],
                          std::string &out);

  private:
    enum class CursorLook : std::uint8_t { unknown, hidden, underline, block };

    void emit_run(const Cell *cells, int y, int x0, int x1, std::string &out);
    void emit_glyph(std::uint8_t ch, std::string &out);
    void move_to(int x, int y, std::string &out);
    int gap_to_bridge(const Cell *cells, int y, int last, int next) const;
    // The terminal's column and row (1-based) of the screen's column x and
    // row y (0-based), by the view last rendered: every position sent and
    // kept goes through these two.
    int terminal_x(int x) const { return x + 1 + view_.left; }
    int terminal_y(int y) const { return y + 2 - view_.first_row + view_.top; }

    RendererOptions options_;
    DisplayTracker tracker_;
    bool cleared_ = false; // the terminal was cleared since the last invalidate
    Rendition sgr_{};
    bool sgr_known_ = false;
    int at_x_ = 0; // where the terminal's cursor is, 1-based; 0 when not known
    int at_y_ = 0;
    CursorLook cursor_ = CursorLook::unknown;
    CursorLook style_ = CursorLook::unknown; // the DECSCUSR shape last sent
    ConView view_ = {false, 0, 0, 0, 0};     // the view last rendered; first_row 0: none yet
    int display_columns_ = 0;
    int display_rows_ = 0;
    const NarrowGlyphs *narrow_ = nullptr; // the glyphs without UTF-8, or nullptr
    int graphics_ = -1;                    // G0 is the DEC graphics set: 1, ASCII: 0, not known: -1
};

} // namespace vantorel
