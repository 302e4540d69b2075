// The renderer, read back through a small model of a terminal: a frame
// diffed against the one before shows exactly the new screen and sends only
// the cells that changed; colours, the cursor and the notice for a small
// terminal.
#include "console/cp437.h"
#include "vt/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using vantorel::ColourDepth;
using vantorel::Encoding;
using vantorel::Frame;
using vantorel::RendererOptions;
using vantorel::TerminalRenderer;

// Just enough of a terminal to read the renderer's output back: cursor
// position, SGR parameters as a string per cell, cursor visibility and
// shape, UTF-8 text or, with another encoding, bytes of the terminal's set
// or the DEC graphics set (kept as 100h plus the byte). Every cell written
// is remembered. As the Linux console it takes a bright colour 90-97 as
// bold and the colour 30-37, and a later 30-37 keeps the bold.
struct Model {
    bool linux_console = false;
    Encoding encoding = Encoding::utf8;
    bool graphics = false;
    struct Shown {
        char32_t ch = ' ';
        std::string sgr;
    };
    std::array<Shown, CON_CELLS> cells;
    std::vector<std::string> sgr{}; // active parameters, reset by 0
    int x = 1, y = 1;
    bool cursor_visible = true;
    int cursor_style = 0;
    int cursor_moves = 0;
    int sync_depth = 0;
    std::set<int> written;

    std::string sgr_key() const {
        std::string key = "=";
        for (const std::string &p : sgr) key += p + ";";
        return key;
    }

    void apply(const std::string &bytes) {
        written.clear();
        cursor_moves = 0;
        for (std::size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1B) {
                i = escape(bytes, i);
                continue;
            }
            ASSERT_GE(c, 0x20) << "control byte " << int(c) << " sent as text";
            if (encoding == Encoding::ascii) {
                ASSERT_LT(c, 0x80) << "a byte above 7Fh";
            }
            const bool utf8 = encoding == Encoding::utf8;
            int len = !utf8 || c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
            if (graphics) cp |= 0x100;
            i += len;
            ASSERT_TRUE(x >= 1 && x <= CON_COLUMNS && y >= 1 && y <= CON_ROWS);
            const int index = (y - 1) * CON_COLUMNS + (x - 1);
            cells[index] = {cp, sgr_key()};
            written.insert(index);
            if (x < CON_COLUMNS) ++x;
        }
    }

    std::size_t escape(const std::string &b, std::size_t i) {
        if (b[i + 1] == '(') {
            EXPECT_TRUE(b[i + 2] == '0' || b[i + 2] == 'B');
            graphics = b[i + 2] == '0';
            return i + 3;
        }
        EXPECT_EQ(b[i + 1], '[');
        std::size_t j = i + 2;
        const bool priv = b[j] == '?';
        if (priv) ++j;
        std::string params;
        while (j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';' || b[j] == ' '))
            params += b[j++];
        const char final = b[j];
        if (final == 'H') {
            const auto semi = params.find(';');
            y = params.empty() ? 1 : std::stoi(params.substr(0, semi));
            x = semi == std::string::npos ? 1 : std::stoi(params.substr(semi + 1));
            ++cursor_moves;
        } else if (final == 'm') {
            std::size_t start = 0;
            // Colour parameters come as one field: 38;2;r;g;b is kept whole.
            std::vector<std::string> parts;
            while (start <= params.size()) {
                const auto end = params.find(';', start);
                parts.push_back(params.substr(start, end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            for (std::size_t k = 0; k < parts.size(); ++k) {
                std::string p = parts[k];
                if ((p == "38" || p == "48") && k + 4 < parts.size() && parts[k + 1] == "2") {
                    p += ";2;" + parts[k + 2] + ";" + parts[k + 3] + ";" + parts[k + 4];
                    k += 4;
                } else if ((p == "38" || p == "48") && k + 2 < parts.size() &&
                           parts[k + 1] == "5") {
                    p += ";5;" + parts[k + 2];
                    k += 2;
                }
                set_param(p);
            }
        } else if (final == 'J') {
            for (auto &cell : cells) cell = {' ', sgr_key()};
        } else if (final == 'h' || final == 'l') {
            if (priv && params == "25") cursor_visible = final == 'h';
            if (priv && params == "2026") sync_depth += final == 'h' ? 1 : -1;
        } else if (final == 'q') {
            cursor_style = std::stoi(params);
        } else {
            ADD_FAILURE() << "unexpected sequence final " << final;
        }
        return j + 1;
    }

    // Keeps one value per field: fg, bg and each flag.
    void set_param(const std::string &p) {
        if (p == "0" || p.empty()) {
            sgr.clear();
            return;
        }
        auto field = [](const std::string &q) -> std::string {
            const int n = std::stoi(q);
            if (q.starts_with("38") || (n >= 30 && n <= 37) || (n >= 90 && n <= 97)) return "fg";
            if (q.starts_with("48") || (n >= 40 && n <= 47) || (n >= 100 && n <= 107)) return "bg";
            if (n == 1 || n == 2 || n == 22) return "intensity";
            if (n == 4 || n == 24) return "underline";
            if (n == 5 || n == 25) return "blink";
            if (n == 7 || n == 27) return "reverse";
            return "hidden";
        };
        if (const int n = std::stoi(p); linux_console && n >= 90 && n <= 97) {
            set_param("1");
            set_param(std::to_string(n - 60));
            return;
        }
        const std::string f = field(p);
        std::erase_if(sgr, [&](const std::string &q) { return field(q) == f; });
        const int n = std::stoi(p);
        if (n != 22 && n != 24 && n != 25 && n != 27 && n != 28) sgr.push_back(p);
        std::sort(sgr.begin(), sgr.end());
    }
};

// What a cell should look like: its glyph and the SGR state that the
// renderer would set from a reset for its attribute.
const std::string &sgr_from_reset(std::uint8_t attr, ColourDepth depth) {
    static std::array<std::array<std::string, 256>, 5> known;
    std::string &key = known[static_cast<int>(depth)][attr];
    if (key.empty()) {
        std::string seq;
        vantorel::append_sgr(seq, nullptr, vantorel::rendition_for(attr, depth), depth);
        Model m;
        m.linux_console = depth == ColourDepth::ansi8;
        m.apply(seq);
        key = m.sgr_key();
    }
    return key;
}

// The glyph the model should hold for a code page 437 byte.
char32_t glyph_of(std::uint8_t ch, Encoding encoding) {
    if (encoding == Encoding::utf8) return cp437_to_unicode[ch];
    const auto &table =
        encoding == Encoding::latin1 ? vantorel::latin1_glyphs : vantorel::ascii_glyphs;
    const vantorel::NarrowGlyph g = table[ch];
    return static_cast<unsigned char>(g.byte) | (g.graphics ? 0x100 : 0);
}

void expect_model_shows(const Model &m, const std::array<Cell, CON_CELLS> &cells, ColourDepth depth,
                        const char *what) {
    for (int i = 0; i < CON_CELLS; ++i) {
        ASSERT_EQ(m.cells[i].ch, glyph_of(cells[i].ch, m.encoding))
            << what << ": cell " << i % 80 + 1 << "," << i / 80 + 1;
        ASSERT_EQ(m.cells[i].sgr, sgr_from_reset(cells[i].attr, depth))
            << what << ": attribute of cell " << i % 80 + 1 << "," << i / 80 + 1;
    }
}

Frame frame_of(const std::array<Cell, CON_CELLS> &cells, int x = 1, int y = 1,
               std::uint16_t shape = CON_CURSOR_DEFAULT) {
    Frame f;
    f.cells = cells.data();
    f.cursor_x = static_cast<std::int16_t>(x);
    f.cursor_y = static_cast<std::int16_t>(y);
    f.cursor_shape = shape;
    return f;
}

std::array<Cell, CON_CELLS> blank_cells() {
    std::array<Cell, CON_CELLS> cells;
    cells.fill(Cell{' ', 0x07});
    return cells;
}

TEST(Renderer, FramesDiffedAgainstTheLastShowTheScreenAndSendOnlyWhatChanged) {
    struct Case {
        ColourDepth depth;
        Encoding encoding;
    };
    constexpr Case cases[] = {
        {ColourDepth::ansi16, Encoding::utf8},   {ColourDepth::truecolor, Encoding::utf8},
        {ColourDepth::mono, Encoding::utf8},     {ColourDepth::ansi8, Encoding::utf8},
        {ColourDepth::ansi256, Encoding::utf8},  {ColourDepth::ansi16, Encoding::latin1},
        {ColourDepth::ansi256, Encoding::ascii},
    };
    for (const auto [depth, encoding] : cases) {
        SCOPED_TRACE("depth " + std::to_string(static_cast<int>(depth)) + " encoding " +
                     std::to_string(static_cast<int>(encoding)));
        TerminalRenderer renderer(RendererOptions{depth, true, true, encoding});
        std::mt19937 random(7);
        std::array<Cell, CON_CELLS> cells;
        for (Cell &c : cells)
            c = Cell{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
        Model model;
        model.linux_console = depth == ColourDepth::ansi8;
        model.encoding = encoding;
        std::string out;
        renderer.render(frame_of(cells), out);
        model.apply(out);
        expect_model_shows(model, cells, depth, "first frame");
        EXPECT_EQ(model.written.size(), std::size_t{CON_CELLS});

        for (int step = 0; step < 60; ++step) {
            const std::array<Cell, CON_CELLS> before = cells;
            const int edits = step % 3 == 0 ? 1 : static_cast<int>(random() % 200);
            for (int e = 0; e < edits; ++e) {
                Cell &c = cells[random() % CON_CELLS];
                c.ch = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 'a' + random() % 3);
                c.attr = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x1E);
            }
            out.clear();
            renderer.render(frame_of(cells), out);
            model.apply(out);
            expect_model_shows(model, cells, depth, "later frame");
            // Every changed cell was sent; an unchanged one only inside a
            // short gap between changed cells of its row, where sending it
            // again is cheaper than moving the cursor.
            for (int i = 0; i < CON_CELLS; ++i) {
                const bool changed = cells[i].ch != before[i].ch || cells[i].attr != before[i].attr;
                if (changed) {
                    ASSERT_TRUE(model.written.count(i)) << "changed cell " << i << " not sent";
                }
                if (changed || !model.written.count(i)) continue;
                int left = i, right = i;
                while (left % 80 && model.written.count(left - 1) &&
                       cells[left - 1].ch == before[left - 1].ch &&
                       cells[left - 1].attr == before[left - 1].attr)
                    --left;
                while (right % 80 != 79 && model.written.count(right + 1) &&
                       cells[right + 1].ch == before[right + 1].ch &&
                       cells[right + 1].attr == before[right + 1].attr)
                    ++right;
                ASSERT_LE(right - left + 1, 6) << "unchanged run sent again at cell " << i;
                ASSERT_TRUE(left % 80 != 0 && right % 80 != 79) << "unchanged cell " << i;
            }
        }
        out.clear();
        renderer.render(frame_of(cells), out);
        EXPECT_EQ(out, "") << "an unchanged frame sends nothing";
    }
}

TEST(Renderer, AChangeSendsOneMoveOnlyTheColourFieldsThatChangedAndTheCursorBack) {
    TerminalRenderer renderer(RendererOptions{ColourDepth::ansi16, true, true});
    auto cells = blank_cells();
    std::string out;
    renderer.render(frame_of(cells, 20, 7), out);

    struct Step {
        int x, y;
        std::uint8_t ch, attr;
        const char *want;
    };
    const Step steps[] = {
        {10, 5, 'X', 0x1E, "\x1b[5;10H\x1b[93;44mX\x1b[7;20H"}, // fg and bg change
        {11, 5, 'Y', 0x1F, "\x1b[5;11H\x1b[97mY\x1b[7;20H"},    // fg only
        {12, 5, 'Z', 0x4F, "\x1b[5;12H\x1b[41mZ\x1b[7;20H"},    // bg only
        {1, 25, 0xB1, 0x4F, "\x1b[25H\xe2\x96\x92\x1b[7;20H"},  // nothing: same colour
        {80, 1, 0x00, 0x8F, "\x1b[1;80H\x1b[40;5m \x1b[7;20H"}, // byte 0 as a blank; blink
    };
    for (const Step &s : steps) {
        cells[(s.y - 1) * 80 + s.x - 1] = Cell{s.ch, s.attr};
        out.clear();
        renderer.render(frame_of(cells, 20, 7), out);
        EXPECT_EQ(out, s.want) << "cell " << s.x << "," << s.y;
    }
}

TEST(Renderer, NearbyChangesShareAMoveAndDistantOnesEachGetTheirOwn) {
    TerminalRenderer renderer(RendererOptions{ColourDepth::ansi16, true, true});
    auto cells = blank_cells();
    std::string out;
    renderer.render(frame_of(cells, 1, 1, CON_CURSOR_HIDDEN), out);

    cells[3 * 80 + 37] = Cell{'a', 0x07};
    cells[3 * 80 + 39] = Cell{'b', 0x07};
    out.clear();
    renderer.render(frame_of(cells, 1, 1, CON_CURSOR_HIDDEN), out);
    EXPECT_EQ(out, "\x1b[4;38Ha b") << "the blank between is sent again: cheaper than a move";

    cells[3 * 80 + 37] = Cell{'c', 0x07};
    cells[3 * 80 + 70] = Cell{'d', 0x07};
    out.clear();
    renderer.render(frame_of(cells, 1, 1, CON_CURSOR_HIDDEN), out);
    EXPECT_EQ(out, "\x1b[?2026h\x1b[4;38Hc\x1b[4;71Hd\x1b[?2026l")
        << "two runs: a move each, the frame wrapped in synchronized output";

    TerminalRenderer unsynced(RendererOptions{ColourDepth::ansi16, true, false});
    out.clear();
    unsynced.render(frame_of(cells), out);
    EXPECT_EQ(out.find("2026"), std::string::npos);
}

TEST(Renderer, CursorShapeAndVisibilityFollowTheProgram) {
    struct Step {
        std::uint16_t shape;
        int x, y;
        const char *want;
    };
    const Step steps[] = {
        {CON_CURSOR_HIDDEN, 5, 5, "\x1b[?25l"},
        {CON_CURSOR_HIDDEN, 9, 9, ""},        // hidden: its moves are not sent
        {0x0607, 9, 9, "\x1b[9;9H\x1b[?25h"}, // the underline, as before
        {0x0007, 9, 9, "\x1b[1 q"},           // start line 0: block
        {0x0007, 3, 2, "\x1b[2;3H"},
        {CON_CURSOR_HIDDEN, 3, 2, "\x1b[?25l"},
        {0x0007, 3, 2, "\x1b[?25h"},
    };
    TerminalRenderer renderer(RendererOptions{ColourDepth::ansi16, true, true});
    const auto cells = blank_cells();
    std::string out;
    renderer.render(frame_of(cells, 1, 1, 0x0607), out);
    EXPECT_NE(out.find("\x1b[3 q"), std::string::npos) << "an underline";
    for (const Step &s : steps) {
        out.clear();
        renderer.render(frame_of(cells, s.x, s.y, s.shape), out);
        EXPECT_EQ(out, s.want) << "shape " << std::hex << s.shape;
    }

    // Without DECSCUSR the shape is never sent, visibility still is.
    TerminalRenderer plain(RendererOptions{ColourDepth::ansi16, false, true});
    out.clear();
    plain.render(frame_of(cells, 1, 1, 0x0007), out);
    EXPECT_EQ(out.find(" q"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);
}

TEST(Renderer, ASmallTerminalGetsANoticeAndTheScreenComesBackWhole) {
    TerminalRenderer renderer(RendererOptions{ColourDepth::ansi16, true, true});
    const auto cells = blank_cells();
    constexpr const char *notice[CON_NOTICE_LINES] = {"Vantorel needs 80x23.",
                                                      "Ctrl+C quits without saving."};
    std::string out;
    renderer.render(frame_of(cells), out);
    out.clear();
    renderer.render_too_small(40, 10, notice, out);
    // Three lines centred: rows 4 to 6, each in the middle of its row.
    EXPECT_NE(out.find("\x1b[4;8HTerminal too small: 40x10"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[5;10HVantorel needs 80x23."), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b[6;7HCtrl+C quits without saving."), std::string::npos) << out;
    out.clear();
    renderer.render_too_small(12, 1, notice, out);
    EXPECT_NE(out.find("Terminal too"), std::string::npos);
    EXPECT_EQ(out.find("Terminal too "), std::string::npos) << "cut to the width";
    EXPECT_EQ(out.find("needs"), std::string::npos) << "one row only";

    out.clear();
    renderer.render(frame_of(cells), out);
    Model model;
    model.apply(out);
    EXPECT_EQ(model.written.size(), std::size_t{CON_CELLS}) << "every cell sent again";
}

// In a terminal larger than the screen the screen stands in the middle
// (the floor of half the spare columns and rows on its left and above it),
// on a terminal cleared in attribute 0, and the cursor moves with it.
TEST(Renderer, ALargerTerminalShowsTheScreenCentredOnAttributeZero) {
    TerminalRenderer renderer(RendererOptions{ColourDepth::ansi16, true, true});
    auto cells = blank_cells();
    for (int y = 0; y < CON_ROWS; ++y)
        cells[y * CON_COLUMNS] = Cell{static_cast<std::uint8_t>('A' + y), 7};
    Frame frame = frame_of(cells, 3, 5);
    frame.view.left = 60;
    frame.view.top = 17;
    frame.display_columns = 201;
    frame.display_rows = 60;
    std::string out;
    renderer.render(frame, out);
    std::string black;
    vantorel::append_sgr(black, nullptr, vantorel::rendition_for(0, ColourDepth::ansi16),
                         ColourDepth::ansi16);
    const std::size_t cleared = out.find(black + "\x1b[2J");
    ASSERT_NE(cleared, std::string::npos) << out;
    EXPECT_LT(cleared, out.find('A'));
    EXPECT_NE(out.find("\x1b[18;61H"), std::string::npos) << "row 1 on terminal row 18";
    EXPECT_NE(out.find("\x1b[42;61H"), std::string::npos) << "row 25 on terminal row 42";
    EXPECT_NE(out.find("\x1b[22;63H", out.size() - 24), std::string::npos)
        << "the cursor at 3,5: " << out.substr(out.size() - 24);

    // A change is sent where the cell stands on the terminal.
    out.clear();
    cells[3 * CON_COLUMNS + 9] = Cell{'Z', 7};
    frame.rows_written = 1u << 3;
    renderer.render(frame, out);
    EXPECT_NE(out.find("\x1b[21;70HZ"), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << "not cleared again";

    // After a change that leaves the terminal's cursor on the column the
    // cursor has on the screen (row 5, column 62 + 1 = 63 = 3 + 60), it
    // still moves back.
    out.clear();
    cells[4 * CON_COLUMNS + 61] = Cell{'Y', 7};
    frame.rows_written = 1u << 4;
    renderer.render(frame, out);
    EXPECT_EQ(out.substr(out.find('Y') + 1), "\x1b[22;63H") << out;
}

TEST(Renderer, AnEightyByTwentyFourViewShowsItsRowsOnTheTerminalsTopRows) {
    TerminalRenderer renderer(RendererOptions{ColourDepth::ansi16, true, true});
    auto cells = blank_cells();
    for (int y = 0; y < CON_ROWS; ++y)
        cells[y * CON_COLUMNS] = Cell{static_cast<std::uint8_t>('A' + y), 7};
    struct Case {
        int first_row, cursor_y;
        char top, bottom;      // the letters on the terminal's rows 1 and 24
        int terminal_cursor_y; // 0: hidden
    };
    constexpr Case cases[] = {{1, 5, 'A', 'X', 5},
                              {2, 5, 'B', 'Y', 4},
                              {2, 1, 'B', 'Y', 0},
                              {1, 25, 'A', 'X', 0},
                              {2, 25, 'B', 'Y', 24}};
    for (const Case &c : cases) {
        Frame frame = frame_of(cells, 3, c.cursor_y);
        frame.view.first_row = c.first_row;
        frame.view.rows = 24;
        renderer.invalidate();
        std::string out;
        renderer.render(frame, out);
        Model model;
        model.apply(out);
        EXPECT_EQ(model.cells[0].ch, static_cast<char32_t>(c.top)) << "first row " << c.first_row;
        EXPECT_EQ(model.cells[23 * CON_COLUMNS].ch, static_cast<char32_t>(c.bottom));
        EXPECT_EQ(model.cells[24 * CON_COLUMNS].ch, U' ') << "nothing on a 25th row";
        if (c.terminal_cursor_y) {
            EXPECT_TRUE(model.cursor_visible) << "cursor on row " << c.cursor_y;
            EXPECT_EQ(model.y, c.terminal_cursor_y) << "cursor on row " << c.cursor_y;
        } else {
            EXPECT_FALSE(model.cursor_visible) << "cursor on row " << c.cursor_y << ", not shown";
        }
    }
}

TEST(Colours, AttributesMapToTerminalRenditions) {
    struct Case {
        std::uint8_t attr;
        ColourDepth depth;
        const char *want;
    };
    const Case cases[] = {
        {0x07, ColourDepth::ansi16, "\x1b[0;37;40m"},
        {0x1E, ColourDepth::ansi16, "\x1b[0;93;44m"}, // yellow on blue: red and blue swapped
        {0x14, ColourDepth::ansi16, "\x1b[0;31;44m"}, // red on blue
        {0x30, ColourDepth::ansi16, "\x1b[0;30;46m"},
        {0x75, ColourDepth::ansi16, "\x1b[0;35;47m"},
        {0x06, ColourDepth::ansi16, "\x1b[0;33;40m"}, // brown is ANSI yellow
        {0x09, ColourDepth::ansi16, "\x1b[0;94;40m"},
        {0xC4, ColourDepth::ansi16, "\x1b[0;31;41;5m"},
        {0x06, ColourDepth::truecolor, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
        {0x1F, ColourDepth::truecolor, "\x1b[0;38;2;255;255;255;48;2;0;0;170m"},
        {0x4E, ColourDepth::truecolor, "\x1b[0;38;2;255;255;85;48;2;170;0;0m"},
        {0x07, ColourDepth::mono, "\x1b[0m"},
        {0x0F, ColourDepth::mono, "\x1b[0;1m"},
        {0x70, ColourDepth::mono, "\x1b[0;7m"},
        {0x7F, ColourDepth::mono, "\x1b[0;1;7m"},
        {0x08, ColourDepth::mono, "\x1b[0;2m"},
        {0x01, ColourDepth::mono, "\x1b[0;4m"},
        {0x09, ColourDepth::mono, "\x1b[0;1;4m"},
        {0x00, ColourDepth::mono, "\x1b[0;8m"},
        {0x87, ColourDepth::mono, "\x1b[0;5m"},
        // The Linux console: bright by bold, never 90-97.
        {0x07, ColourDepth::ansi8, "\x1b[0;37;40m"},
        {0x1F, ColourDepth::ansi8, "\x1b[0;37;44;1m"},
        {0x1E, ColourDepth::ansi8, "\x1b[0;33;44;1m"},
        {0x08, ColourDepth::ansi8, "\x1b[0;30;40;1m"},
        {0x7D, ColourDepth::ansi8, "\x1b[0;35;47;1m"},
        {0x06, ColourDepth::ansi8, "\x1b[0;33;40m"},
        {0xCE, ColourDepth::ansi8, "\x1b[0;33;41;1;5m"},
    };
    for (const Case &c : cases) {
        std::string out;
        vantorel::append_sgr(out, nullptr, vantorel::rendition_for(c.attr, c.depth), c.depth);
        EXPECT_EQ(out, c.want) << "attribute " << std::hex << int(c.attr) << " depth "
                               << int(c.depth);
    }
    // Between two renditions only what differs, bold and dim sharing 22.
    std::string out;
    const auto mono = ColourDepth::mono;
    const auto bold = vantorel::rendition_for(0x0F, mono);
    vantorel::append_sgr(out, &bold, vantorel::rendition_for(0x08, mono), mono);
    EXPECT_EQ(out, "\x1b[22;2m");
    out.clear();
    vantorel::append_sgr(out, &bold, vantorel::rendition_for(0x7F, mono), mono);
    EXPECT_EQ(out, "\x1b[7m");
    // On the Linux console white on blue to light grey on blue is bold off.
    out.clear();
    const auto ansi8 = ColourDepth::ansi8;
    const auto white = vantorel::rendition_for(0x1F, ansi8);
    vantorel::append_sgr(out, &white, vantorel::rendition_for(0x17, ansi8), ansi8);
    EXPECT_EQ(out, "\x1b[22m");
    out.clear();
    vantorel::append_sgr(out, &white, vantorel::rendition_for(0x1E, ansi8), ansi8);
    EXPECT_EQ(out, "\x1b[33m");
}

} // namespace
