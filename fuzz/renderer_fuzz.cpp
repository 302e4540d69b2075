// Fuzz target: the renderer, its bytes played on a terminal model. The first
// byte chooses the colour depth, the character set, DECSCUSR and the
// synchronized updates; the rest is a script of changes to the console
// (cells, cursor place and shape, the display's size, a terminal someone
// else drew on) and of presents, each drawn as the terminal driver draws
// it. After every present the terminal must show, on each cell of the view
// con_view chose, the glyph of the console's cell in that character set and
// the look its attribute has at that depth (vt/colours), blanks in the
// default look everywhere else, and the program's cursor; or, on a display
// too small (by the editor's settings of the console), the notice and
// nothing else. A present after nothing changed
// must send nothing.
#include "finding.h"
#include "fuzz_input.h"
#include "terminal_model.h"

#include "app/short_display.h"
#include "console/console.h"
#include "console/cp437.h"
#include "vt/caps.h"
#include "vt/console_presenter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

// The cursor shapes the program sets, and two more of each look: the
// colour modes' underline, a block, hidden, the mono underline.
constexpr std::uint16_t shapes[] = {
    CON_CURSOR_DEFAULT, 0x0007, CON_CURSOR_HIDDEN, 0x0C0D, 0x000D, 0x0107};

RendererOptions options_from(std::uint8_t byte) {
    RendererOptions o;
    o.depth = static_cast<ColourDepth>(byte % 5);
    o.encoding = static_cast<Encoding>(byte / 5 % 3);
    o.cursor_style = (byte / 15 & 1) != 0;
    o.synchronized = (byte / 30 & 1) != 0;
    return o;
}

ShownColour expected_colour(std::uint8_t pc, ColourDepth depth) {
    const TermColour &c = term_colours[pc & 0x0F];
    switch (depth) {
    case ColourDepth::mono: return ShownColour{};
    case ColourDepth::ansi8:
    case ColourDepth::ansi16: return ShownColour{ShownColour::palette, c.ansi};
    case ColourDepth::ansi256: return ShownColour{ShownColour::palette, c.xterm256};
    case ColourDepth::truecolor:
        return ShownColour{ShownColour::rgb,
                           static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b)};
    }
    return ShownColour{};
}

// The look of a PC attribute: its rendition's colours as the terminal holds
// them at that depth, and its flags.
Look expected_look(std::uint8_t attr, ColourDepth depth) {
    const Rendition r = rendition_for(attr, depth);
    Look look;
    look.fg = expected_colour(r.fg, depth);
    look.bg = expected_colour(r.bg, depth);
    look.bold = r.bold;
    look.dim = r.dim;
    look.underline = r.underline;
    look.blink = r.blink;
    look.reverse = r.reverse;
    look.hidden = r.hidden;
    return look;
}

Glyph expected_glyph(std::uint8_t ch, Encoding encoding) {
    if (encoding == Encoding::utf8) return Glyph{cp437_to_unicode[ch], false};
    const NarrowGlyph g = (encoding == Encoding::latin1 ? latin1_glyphs : ascii_glyphs)[ch];
    return narrow_glyph(static_cast<std::uint8_t>(g.byte), g.graphics);
}

// The terminal's cell (x, y) must show glyph in look: what they stand for,
// or the console's cell from at screen row row.
void check_cell(const TerminalModel &t, int x, int y, const Glyph &glyph, const Look &look,
                const char *what, const Cell *from = nullptr, int row = 0) {
    const ShownCell &shown = t.at(x, y);
    if (shown.glyph == glyph && shown.look == look) return;
    char source[64];
    if (from)
        std::snprintf(source, sizeof source, "screen cell (%d,%d) %02X/%02X", x, row, from->ch,
                      from->attr);
    else
        std::snprintf(source, sizeof source, "%s", what);
    if (!(shown.glyph == glyph))
        fail("terminal cell (%d,%d) shows U+%04X%s, not U+%04X%s of %s", x, y,
             static_cast<unsigned>(shown.glyph.code),
             shown.glyph.graphics ? " of DEC graphics" : "", static_cast<unsigned>(glyph.code),
             glyph.graphics ? " of DEC graphics" : "", source);
    fail("terminal cell (%d,%d) has another look than %s: fg %d/%06X bg %d/%06X "
         "flags %d%d%d%d%d%d, wanted fg %d/%06X bg %d/%06X flags %d%d%d%d%d%d",
         x, y, source, shown.look.fg.kind, shown.look.fg.value, shown.look.bg.kind,
         shown.look.bg.value, shown.look.bold, shown.look.dim, shown.look.underline,
         shown.look.blink, shown.look.reverse, shown.look.hidden, look.fg.kind, look.fg.value,
         look.bg.kind, look.bg.value, look.bold, look.dim, look.underline, look.blink, look.reverse,
         look.hidden);
}

// What each code page 437 byte and each attribute must look like on the
// terminal of a run.
struct Expected {
    std::array<Glyph, 256> glyphs;
    std::array<Look, 256> looks;

    explicit Expected(const RendererOptions &o) {
        for (int i = 0; i < 256; ++i) {
            glyphs[i] = expected_glyph(static_cast<std::uint8_t>(i), o.encoding);
            looks[i] = expected_look(static_cast<std::uint8_t>(i), o.depth);
        }
    }
};

// The view's rows of the console where the view puts them (centred in a
// larger terminal), blanks in attribute 0 around them, and the program's
// cursor.
void check_frame(const TerminalModel &t, const ConView &view, const RendererOptions &options,
                 const Expected &expected) {
    const Cell *screen = con_video(CON_SEGMENT_COLOUR);
    // Cleared in attribute 0's colours: its background, nothing else.
    Look around;
    around.bg = expected.looks[0].bg;
    for (int y = 1; y <= t.rows(); ++y)
        for (int x = 1; x <= t.columns(); ++x) {
            const int sx = x - view.left, line = y - view.top;
            if (line < 1 || line > view.rows || sx < 1 || sx > CON_COLUMNS) {
                check_cell(t, x, y, Glyph{}, around, "a blank outside the screen");
                continue;
            }
            const int row = view.first_row + line - 1;
            const Cell &cell = screen[(row - 1) * CON_COLUMNS + (sx - 1)];
            check_cell(t, x, y, expected.glyphs[cell.ch], expected.looks[cell.attr], nullptr, &cell,
                       row);
        }

    std::int16_t cx = 0, cy = 0;
    con_cursor_position(&cx, &cy);
    const std::uint16_t shape = con_cursor_shape();
    const bool visible =
        !(shape & CON_CURSOR_HIDDEN) && cy >= view.first_row && cy < view.first_row + view.rows;
    if (t.cursor_visible != visible)
        fail("the cursor is %s, the program's at (%d,%d) shape %04X is %s",
             t.cursor_visible ? "shown" : "hidden", cx, cy, shape, visible ? "shown" : "hidden");
    if (!visible) return;
    if (t.cursor_x != cx + view.left || t.cursor_y != cy - view.first_row + 1 + view.top)
        fail("the cursor is at (%d,%d), the program's at (%d,%d) of rows from %d", t.cursor_x,
             t.cursor_y, cx, cy, view.first_row);
    if (!options.cursor_style) return;
    // The blinking forms: 1 block, 3 underline.
    const int style = (shape >> 8) == 0 ? 1 : 3;
    if (t.cursor_style != style)
        fail("the cursor's DECSCUSR shape is %d, shape %04X wants %d", t.cursor_style, shape,
             style);
}

// The notice's three lines, each centred on its row, the three rows in the
// middle of the terminal (cut to what it holds).
void check_notice(const TerminalModel &t, int columns, int rows) {
    char lines[3][48];
    std::snprintf(lines[0], sizeof lines[0], "Terminal too small: %dx%d", columns, rows);
    std::snprintf(lines[1], sizeof lines[1], "%s", con_settings().notice[0]);
    std::snprintf(lines[2], sizeof lines[2], "%s", con_settings().notice[1]);
    const int first = std::max(0, (rows - 3) / 2) + 1;
    for (int y = 1; y <= t.rows(); ++y)
        for (int x = 1; x <= t.columns(); ++x) {
            const int i = y - first;
            const char *line = i >= 0 && i < 3 ? lines[i] : "";
            const int length = std::min(static_cast<int>(std::strlen(line)), columns);
            const int from = std::max(0, (columns - length) / 2) + 1;
            const bool in_line = x >= from && x < from + length;
            const auto ch = static_cast<std::uint8_t>(in_line ? line[x - from] : ' ');
            check_cell(t, x, y, Glyph{ch, false}, Look{}, "the notice");
        }
    if (t.cursor_visible) fail("the cursor shows over the notice");
}

// What a present shows; two presents of the same send nothing the second time.
struct Shown {
    std::array<Cell, CON_CELLS> cells;
    std::int16_t cursor_x, cursor_y;
    std::uint16_t shape;
    ConView view;

    bool operator==(const Shown &o) const {
        return std::memcmp(cells.data(), o.cells.data(), sizeof cells) == 0 &&
               cursor_x == o.cursor_x && cursor_y == o.cursor_y && shape == o.shape &&
               view == o.view;
    }
};

Shown shown_now(const ConView &view) {
    Shown s;
    std::memcpy(s.cells.data(), con_video(CON_SEGMENT_COLOUR), sizeof s.cells);
    con_cursor_position(&s.cursor_x, &s.cursor_y);
    s.shape = con_cursor_shape();
    s.view = view;
    return s;
}

struct Run {
    RendererOptions options;
    Expected expected;
    ConsolePresenter presenter;
    TerminalModel terminal;
    std::optional<Shown> last; // what the last present showed, while the renderer knows it
    std::string out;

    explicit Run(const RendererOptions &o)
        : options(o), expected(o), presenter(o),
          terminal(o.encoding, o.depth, o.cursor_style, CON_COLUMNS, CON_ROWS) {}

    void present() {
        out.clear();
        const ConView view = presenter.present(out);
        const Shown now = shown_now(view);
        if (last && *last == now && !out.empty())
            fail("a present after nothing changed sent %zu bytes", out.size());
        terminal.play(out);
        if (view.notice)
            check_notice(terminal, presenter.columns(), presenter.rows());
        else
            check_frame(terminal, view, options, expected);
        last = now;
    }
};

void write_cells(FuzzInput &in, bool fill) {
    Cell *video = con_video(CON_SEGMENT_COLOUR);
    const int start = static_cast<int>(in.word() % CON_CELLS);
    const int count = fill ? static_cast<int>(in.word() % CON_CELLS) + 1 : in.byte() % 64 + 1;
    Cell cell{in.byte(), in.byte()};
    for (int i = start; i < start + count && i < CON_CELLS; ++i) {
        if (!fill && i > start) cell = Cell{in.byte(), in.byte()};
        video[i] = cell;
        con_mark_written(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in{data, size};
    con_reset();
    con_configure(editor_console_settings);
    Run run(options_from(in.byte()));
    // The terminal as the program finds it: in a state of someone else's.
    run.terminal.scramble();
    const TerminalCaps caps{run.options.depth, run.options.cursor_style, false};
    run.terminal.play(terminal_enter_bytes(caps));

    while (in.more()) {
        switch (in.byte() % 8) {
        case 0: write_cells(in, false); break;
        case 1: write_cells(in, true); break;
        case 2: {
            const auto x = static_cast<std::int16_t>(in.byte() % (CON_COLUMNS + 2));
            con_set_cursor_position(x, static_cast<std::int16_t>(in.byte() % (CON_ROWS + 2)));
            break;
        }
        case 3: con_set_cursor_shape(shapes[in.byte() % std::size(shapes)]); break;
        case 4: {
            const int columns = 1 + in.byte();
            const int rows = 1 + in.byte() % 64;
            run.presenter.resize(columns, rows);
            run.terminal.resize(columns, rows);
            run.last.reset();
            break;
        }
        case 5:
            run.presenter.invalidate();
            run.terminal.scramble();
            run.last.reset();
            break;
        default: run.present(); break;
        }
    }
    run.present();
    return 0;
}
