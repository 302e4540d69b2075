// PC attributes to terminal renditions, and the SGR sequences between them.
#include "vt/colours.h"

#include <cstdio>

namespace vantorel {

namespace {

// The red, green or blue of xterm's entry n (16-255): a 6x6x6 cube of
// levels 0, 95, 135, 175, 215, 255 from 16, then 24 greys from 8 to 238.
constexpr int xterm_channel(int n, int channel) {
    if (n >= 232) return 8 + 10 * (n - 232);
    const int levels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = n - 16;
    const int index[3] = {cube / 36, cube / 6 % 6, cube % 6};
    return levels[index[channel]];
}

// The entry of 16-255 nearest to r, g, b (squared distance; the first of
// equals).
constexpr std::uint8_t nearest_xterm256(int r, int g, int b) {
    int best = 16;
    long best_distance = -1;
    for (int n = 16; n < 256; ++n) {
        const int dr = xterm_channel(n, 0) - r, dg = xterm_channel(n, 1) - g,
                  db = xterm_channel(n, 2) - b;
        const long distance = long{dr} * dr + long{dg} * dg + long{db} * db;
        if (best_distance < 0 || distance < best_distance) {
            best = n;
            best_distance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

constexpr TermColour colour(std::uint8_t ansi, int r, int g, int b) {
    return TermColour{ansi, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b), nearest_xterm256(r, g, b)};
}

} // namespace

// PC colour -> ANSI number and RGB (the nearest of xterm's 256 follows).
// Columns: ansi, r, g, b.
const TermColour term_colours[16] = {
    colour(0, 0x00, 0x00, 0x00),  // 0 black
    colour(4, 0x00, 0x00, 0xAA),  // 1 blue
    colour(2, 0x00, 0xAA, 0x00),  // 2 green
    colour(6, 0x00, 0xAA, 0xAA),  // 3 cyan
    colour(1, 0xAA, 0x00, 0x00),  // 4 red
    colour(5, 0xAA, 0x00, 0xAA),  // 5 magenta
    colour(3, 0xAA, 0x55, 0x00),  // 6 brown
    colour(7, 0xAA, 0xAA, 0xAA),  // 7 light grey
    colour(8, 0x55, 0x55, 0x55),  // 8 dark grey
    colour(12, 0x55, 0x55, 0xFF), // 9 light blue
    colour(10, 0x55, 0xFF, 0x55), // A light green
    colour(14, 0x55, 0xFF, 0xFF), // B light cyan
    colour(9, 0xFF, 0x55, 0x55),  // C light red
    colour(13, 0xFF, 0x55, 0xFF), // D light magenta
    colour(11, 0xFF, 0xFF, 0x55), // E yellow
    colour(15, 0xFF, 0xFF, 0xFF), // F white
};

namespace {

// The pairs of the colour scheme that the 16 colours of common terminals
// (xterm's, VTE's Tango, PuTTY's) show with less contrast than the PC did,
// or than 3:1, and the colours sent for them instead. Columns: PC
// foreground, background, then the foreground and background sent.
struct Readable {
    std::uint8_t fg, bg;
    std::uint8_t new_fg, new_bg;
};

constexpr Readable readable_in_16[] = {
    {0xE, 0x7, 0x4, 0x7}, // yellow on light grey, the bar's hot letter: red
    {0xF, 0x7, 0x8, 0x7}, // white on light grey, the credit line: dark grey
    {0xF, 0x3, 0xF, 0x1}, // white on cyan, the key-help keys: on blue
    {0x8, 0x0, 0x9, 0x0}, // dark grey on black, shadows: light blue
};

} // namespace

Rendition rendition_for(std::uint8_t attr, ColourDepth depth) {
    Rendition r = attribute_look(attr, depth == ColourDepth::mono);
    if (depth == ColourDepth::ansi8) {
        r.bold = (r.fg & 0x08) != 0;
        r.fg = static_cast<std::uint8_t>(r.fg & 0x07);
    }
    if (depth == ColourDepth::ansi16)
        for (const Readable &pair : readable_in_16)
            if (r.fg == pair.fg && r.bg == pair.bg) {
                r.fg = pair.new_fg;
                r.bg = pair.new_bg;
                break;
            }
    return r;
}

namespace {

void add(std::string &out, bool &first, const char *param) {
    out += first ? "\x1b[" : ";";
    out += param;
    first = false;
}

void add_colour(std::string &out, bool &first, std::uint8_t pc, bool background,
                ColourDepth depth) {
    const TermColour &c = term_colours[pc & 0x0F];
    char param[24];
    if (depth == ColourDepth::truecolor)
        std::snprintf(param, sizeof param, "%d;2;%d;%d;%d", background ? 48 : 38, c.r, c.g, c.b);
    else if (depth == ColourDepth::ansi256)
        std::snprintf(param, sizeof param, "%d;5;%d", background ? 48 : 38, c.xterm256);
    else if (c.ansi < 8)
        std::snprintf(param, sizeof param, "%d", (background ? 40 : 30) + c.ansi);
    else
        std::snprintf(param, sizeof param, "%d", (background ? 100 : 90) + c.ansi - 8);
    add(out, first, param);
}

void add_flag(std::string &out, bool &first, bool was, bool now, const char *on, const char *off) {
    if (was != now) add(out, first, now ? on : off);
}

} // namespace

void append_sgr(std::string &out, const Rendition *from, const Rendition &to, ColourDepth depth) {
    static const Rendition reset_mono{0, 0};
    bool first = true;
    if (!from) {
        add(out, first, "0");
        from = &reset_mono;
        if (depth != ColourDepth::mono) {
            add_colour(out, first, to.fg, false, depth);
            add_colour(out, first, to.bg, true, depth);
        }
    } else if (depth != ColourDepth::mono) {
        if (from->fg != to.fg) add_colour(out, first, to.fg, false, depth);
        if (from->bg != to.bg) add_colour(out, first, to.bg, true, depth);
    }
    // Bold and dim share their reset (22), so a change to either names both.
    if (from->bold != to.bold || from->dim != to.dim) {
        if ((from->bold && !to.bold) || (from->dim && !to.dim)) add(out, first, "22");
        if (to.bold) add(out, first, "1");
        if (to.dim) add(out, first, "2");
    }
    add_flag(out, first, from->underline, to.underline, "4", "24");
    add_flag(out, first, from->blink, to.blink, "5", "25");
    add_flag(out, first, from->reverse, to.reverse, "7", "27");
    add_flag(out, first, from->hidden, to.hidden, "8", "28");
    if (!first) out += 'm';
}

} // namespace vantorel
