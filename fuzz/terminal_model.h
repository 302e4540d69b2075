// A small terminal for the fuzz targets to play the program's output on: a
// grid of cells with a cursor, the SGR state, the G0 character set, and the
// modes the program sets. It knows exactly the sequences a terminal of the
// xterm family is sent by this program, and only in the forms the
// terminal's colour depth and character set allow; anything else is a
// finding (fail), as is text in a broken encoding, a move off the display,
// or text that would wrap.
#pragma once

#include "vt/colours.h"
#include "vt/encoding.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantorel::fuzzing {

// A colour as the terminal holds it: its default, an entry of its palette
// (30-37 and 90-97 are entries 0-15, as 38;5;n names them), or 24-bit.
struct ShownColour {
    enum Kind : std::uint8_t { standard, palette, rgb };
    Kind kind = standard;
    std::uint32_t value = 0; // the palette entry, or 0xRRGGBB

    friend bool operator==(const ShownColour &, const ShownColour &) = default;
};

// What SGR sets: the look of the text written after it.
struct Look {
    ShownColour fg, bg;
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    bool hidden = false;

    friend bool operator==(const Look &, const Look &) = default;
};

// What a cell shows: a code point (a Latin-1 or ASCII byte is its own), or
// a byte of the DEC special graphics set (5Fh-7Eh; the other bytes of that
// set are ASCII and kept as such).
struct Glyph {
    char32_t code = ' ';
    bool graphics = false;

    friend bool operator==(const Glyph &, const Glyph &) = default;
};

struct ShownCell {
    Glyph glyph;
    Look look;
};

// Whether ISO-8859-15 shows byte as another character than ISO-8859-1: a
// Latin-1 terminal may be either, so no such byte can be sent as text.
bool latin9_differs(std::uint8_t byte);

// The glyph a narrow terminal shows for byte in that set, by the rule above.
Glyph narrow_glyph(std::uint8_t byte, bool graphics);

class TerminalModel {
  public:
    // A terminal of that character set and colour depth, which takes
    // DECSCUSR (cursor shapes) only when takes_cursor_style; columns x rows
    // cells (at least 1x1) whose contents are not known.
    TerminalModel(Encoding encoding, ColourDepth depth, bool takes_cursor_style, int columns,
                  int rows);

    // A new size: the contents, the cursor and the character set are not
    // known afterwards.
    void resize(int columns, int rows);

    // Someone else used the terminal: every cell, the SGR state, the
    // cursor (place, shape, visibility) and, on a narrow terminal, the G0
    // set are left in a state the program did not choose.
    void scramble();

    // Plays bytes (one present of the program's). They must end outside any
    // sequence, character and synchronized update.
    void play(std::string_view bytes);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const ShownCell &at(int x, int y) const { return cells_[(y - 1) * columns_ + (x - 1)]; }

    // Cursor and modes as the bytes left them.
    int cursor_x = 1, cursor_y = 1;
    bool cursor_visible = true;
    int cursor_style = 0; // the last DECSCUSR (0 the terminal's default)
    bool graphics = false;
    bool autowrap = true;
    bool alternate_screen = false;
    bool alt_sends_escape = false; // xterm's mode 1036
    bool mouse_reports = false;    // mode 1000
    bool mouse_sgr = false;        // mode 1006
    bool bracketed_paste = false;  // mode 2004
    Look look;                     // what SGR set last

  private:
    void text(char32_t code);
    std::size_t escape(std::string_view bytes, std::size_t at);
    std::size_t csi(std::string_view bytes, std::size_t at);
    void sgr(const std::vector<int> &params);
    void private_mode(int mode, char final);
    std::size_t utf8(std::string_view bytes, std::size_t at);

    Encoding encoding_;
    ColourDepth depth_;
    bool cursor_style_known_;
    int columns_ = 0, rows_ = 0;
    std::vector<ShownCell> cells_;
    bool wrap_pending_ = false;
    bool synchronized_ = false;
    int saved_alt_sends_escape_ = -1; // mode 1036 as saved (CSI ? 1036 s), -1 none
};

} // namespace vantorel::fuzzing
