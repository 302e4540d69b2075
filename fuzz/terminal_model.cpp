// The fuzz targets' terminal: the sequences it knows, and what they do to
// its cells, cursor and modes.
#include "terminal_model.h"

#include "finding.h"
#include "utf8.h"

#include <algorithm>

namespace vantorel::fuzzing {
namespace {

constexpr char32_t UNKNOWN_GLYPH = 0xFFFD; // no code page 437 glyph is this

// What a cell the program never drew holds, and what SGR is left at by
// someone else: every flag, and colours the program never sends.
constexpr Look unknown_look() {
    Look look;
    look.fg = ShownColour{ShownColour::rgb, 0x010203};
    look.bg = ShownColour{ShownColour::rgb, 0x040506};
    look.bold = look.dim = look.underline = look.blink = look.reverse = look.hidden = true;
    return look;
}

constexpr ShownCell unknown_cell{Glyph{UNKNOWN_GLYPH, false}, unknown_look()};

// SGR's palette entries 0-255 and 24-bit channels.
int colour_param(const std::vector<int> &params, std::size_t at) {
    if (at >= params.size()) fail("SGR colour cut short");
    if (params[at] < 0 || params[at] > 255) fail("SGR colour value %d", params[at]);
    return params[at];
}

} // namespace

bool latin9_differs(std::uint8_t byte) {
    for (const std::uint8_t b : {0xA4, 0xA6, 0xA8, 0xB4, 0xB8, 0xBC, 0xBD, 0xBE})
        if (byte == b) return true;
    return false;
}

Glyph narrow_glyph(std::uint8_t byte, bool graphics) {
    return Glyph{byte, graphics && byte >= 0x5F && byte <= 0x7E};
}

TerminalModel::TerminalModel(Encoding encoding, ColourDepth depth, bool takes_cursor_style,
                             int columns, int rows)
    : encoding_(encoding), depth_(depth), cursor_style_known_(takes_cursor_style) {
    resize(columns, rows);
}

void TerminalModel::resize(int columns, int rows) {
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_),
                  unknown_cell);
    cursor_x = std::min(cursor_x, columns_);
    cursor_y = std::min(cursor_y, rows_);
    wrap_pending_ = false;
}

void TerminalModel::scramble() {
    std::fill(cells_.begin(), cells_.end(), unknown_cell);
    look = unknown_look();
    cursor_x = columns_;
    cursor_y = rows_;
    cursor_visible = true;
    if (cursor_style_known_) cursor_style = 2; // a steady block, which the program never asks for
    if (encoding_ != Encoding::utf8) graphics = true;
    wrap_pending_ = false;
}

void TerminalModel::play(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        if (c == 0x1B) {
            i = escape(bytes, i);
            continue;
        }
        if (c < 0x20 || c == 0x7F) fail("control byte %02X sent as text", c);
        if (c >= 0x80 && encoding_ == Encoding::utf8) {
            i = utf8(bytes, i);
            continue;
        }
        if (c >= 0x80 && encoding_ == Encoding::ascii)
            fail("byte %02X sent to an ASCII terminal", c);
        if (c >= 0x80 && c < 0xA0) fail("C1 control %02X sent as text", c);
        if (encoding_ == Encoding::latin1 && latin9_differs(c))
            fail("byte %02X, which ISO-8859-15 shows otherwise, sent as text", c);
        text(c);
        ++i;
    }
    if (synchronized_) fail("the bytes end inside a synchronized update");
}

void TerminalModel::text(char32_t code) {
    if (wrap_pending_) fail("text wraps past column %d of row %d", columns_, cursor_y);
    ShownCell &cell = cells_[(cursor_y - 1) * columns_ + (cursor_x - 1)];
    cell.glyph =
        code < 0x80 ? narrow_glyph(static_cast<std::uint8_t>(code), graphics) : Glyph{code, false};
    cell.look = look;
    if (cursor_x < columns_)
        ++cursor_x;
    else if (autowrap)
        wrap_pending_ = true;
}

// One character in UTF-8; returns where the next byte is.
std::size_t TerminalModel::utf8(std::string_view bytes, std::size_t at) {
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data()) + at;
    std::size_t length = 0;
    const long code = utf8_character(s, bytes.size() - at, &length);
    if (code < 0) fail("malformed UTF-8 from byte %02X", s[0]);
    if (code < 0xA0) fail("C1 control U+%04lX sent as text", code);
    text(static_cast<char32_t>(code));
    return at + length;
}

std::size_t TerminalModel::escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size()) fail("the bytes end inside an escape sequence");
    const char next = bytes[at + 1];
    if (next == '[') return csi(bytes, at + 2);
    if (next != '(') fail("unknown escape sequence ESC %02X", static_cast<std::uint8_t>(next));
    if (at + 2 >= bytes.size()) fail("the bytes end inside a G0 designation");
    const char set = bytes[at + 2];
    if (set != '0' && set != 'B') fail("G0 designated as %02X", static_cast<std::uint8_t>(set));
    graphics = set == '0';
    return at + 3;
}

// CSI [?] params [SP] final; returns where the next byte is.
std::size_t TerminalModel::csi(std::string_view bytes, std::size_t at) {
    bool is_private = false;
    if (at < bytes.size() && bytes[at] == '?') {
        is_private = true;
        ++at;
    }
    std::vector<int> params;
    int value = -1; // -1: no digits yet
    bool space = false;
    for (;; ++at) {
        if (at >= bytes.size()) fail("the bytes end inside a control sequence");
        const char c = bytes[at];
        if (c >= '0' && c <= '9' && !space) {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 99999) fail("a parameter of more than five digits");
            continue;
        }
        if (c == ';' && !space) {
            params.push_back(value < 0 ? 0 : value);
            value = -1;
            continue;
        }
        if (c == ' ' && !space) {
            space = true;
            continue;
        }
        if (value >= 0 || !params.empty()) params.push_back(value < 0 ? 0 : value);
        const auto param = [&](std::size_t i, int fallback) {
            return i < params.size() && params[i] != 0 ? params[i] : fallback;
        };
        if (is_private) {
            if (params.size() != 1 || space)
                fail("private mode sequence with %zu parameters", params.size());
            private_mode(params[0], c);
        } else if (space && c == 'q') {
            if (!cursor_style_known_) fail("DECSCUSR sent to a terminal without it");
            if (params.size() > 1 || param(0, 0) > 6) fail("DECSCUSR %d", param(0, 0));
            cursor_style = param(0, 0);
        } else if (space) {
            fail("unknown control sequence with intermediate, final %02X",
                 static_cast<std::uint8_t>(c));
        } else if (c == 'H') {
            const int y = param(0, 1), x = param(1, 1);
            if (params.size() > 2) fail("CUP with %zu parameters", params.size());
            if (x > columns_ || y > rows_)
                fail("cursor moved to (%d,%d) on a terminal of %dx%d", x, y, columns_, rows_);
            cursor_x = x;
            cursor_y = y;
            wrap_pending_ = false;
        } else if (c == 'J') {
            if (params.size() != 1 || params[0] != 2) fail("erase in display other than ED 2");
            Look blank;
            blank.bg = look.bg;
            std::fill(cells_.begin(), cells_.end(), ShownCell{Glyph{}, blank});
        } else if (c == 'm') {
            sgr(params);
        } else {
            fail("unknown control sequence, final %02X", static_cast<std::uint8_t>(c));
        }
        return at + 1;
    }
}

void TerminalModel::private_mode(int mode, char final) {
    const bool set = final == 'h';
    if (final == 's' || final == 'r') {
        if (mode != 1036) fail("mode %d saved or restored", mode);
        if (final == 's') {
            saved_alt_sends_escape_ = alt_sends_escape ? 1 : 0;
        } else {
            if (saved_alt_sends_escape_ < 0) fail("mode 1036 restored, never saved");
            alt_sends_escape = saved_alt_sends_escape_ == 1;
        }
        return;
    }
    if (final != 'h' && final != 'l')
        fail("private mode %d with final %02X", mode, static_cast<std::uint8_t>(final));
    switch (mode) {
    case 7: autowrap = set; break;
    case 25: cursor_visible = set; break;
    case 1000: mouse_reports = set; break;
    case 1006: mouse_sgr = set; break;
    case 1036: alt_sends_escape = set; break;
    case 1049: alternate_screen = set; break;
    case 2004: bracketed_paste = set; break;
    case 2026:
        if (set == synchronized_) fail("synchronized update %s twice", set ? "begun" : "ended");
        synchronized_ = set;
        break;
    default: fail("unknown private mode %d", mode);
    }
}

void TerminalModel::sgr(const std::vector<int> &params) {
    if (params.empty()) {
        look = Look{};
        return;
    }
    const auto need = [this](ColourDepth least, int p) {
        if (depth_ < least) fail("SGR %d sent to a terminal of fewer colours", p);
    };
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int p = params[i];
        if (p >= 30 && p <= 49) need(ColourDepth::ansi8, p);
        if (p >= 90 && p <= 107) need(ColourDepth::ansi16, p);
        ShownColour *colour = p / 10 == 3 || p / 10 == 9 ? &look.fg : &look.bg;
        if ((p >= 30 && p <= 37) || (p >= 40 && p <= 47)) {
            *colour = ShownColour{ShownColour::palette, static_cast<std::uint32_t>(p % 10)};
        } else if ((p >= 90 && p <= 97) || (p >= 100 && p <= 107)) {
            *colour = ShownColour{ShownColour::palette, static_cast<std::uint32_t>(8 + p % 10)};
        } else if (p == 39 || p == 49) {
            *colour = ShownColour{};
        } else if (p == 38 || p == 48) {
            const int form = colour_param(params, ++i);
            if (form == 5) {
                need(ColourDepth::ansi256, p);
                *colour = ShownColour{ShownColour::palette,
                                      static_cast<std::uint32_t>(colour_param(params, ++i))};
            } else if (form == 2) {
                need(ColourDepth::truecolor, p);
                std::uint32_t rgb = 0;
                for (int k = 0; k < 3; ++k)
                    rgb = rgb << 8 | static_cast<std::uint32_t>(colour_param(params, ++i));
                *colour = ShownColour{ShownColour::rgb, rgb};
            } else {
                fail("SGR %d;%d", p, form);
            }
        } else {
            switch (p) {
            case 0: look = Look{}; break;
            case 1: look.bold = true; break;
            case 2: look.dim = true; break;
            case 22: look.bold = look.dim = false; break;
            case 4: look.underline = true; break;
            case 24: look.underline = false; break;
            case 5: look.blink = true; break;
            case 25: look.blink = false; break;
            case 7: look.reverse = true; break;
            case 27: look.reverse = false; break;
            case 8: look.hidden = true; break;
            case 28: look.hidden = false; break;
            default: fail("unknown SGR parameter %d", p);
            }
        }
    }
}

} // namespace vantorel::fuzzing
