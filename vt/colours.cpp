// PC attributes to terminal renditions, and the SGR sequences between them.
#include "vt/colours.h"

#include <cstdio>

namespace vantorel {

// PC colour -> ANSI number and RGB. Columns: ansi, r, g, b.
const TermColour term_colours[16] = {
    {0, 0x00, 0x00, 0x00},  // 0 black
    {4, 0x00, 0x00, 0xAA},  // 1 blue
    {2, 0x00, 0xAA, 0x00},  // 2 green
    {6, 0x00, 0xAA, 0xAA},  // 3 cyan
    {1, 0xAA, 0x00, 0x00},  // 4 red
    {5, 0xAA, 0x00, 0xAA},  // 5 magenta
    {3, 0xAA, 0x55, 0x00},  // 6 brown
    {7, 0xAA, 0xAA, 0xAA},  // 7 light grey
    {8, 0x55, 0x55, 0x55},  // 8 dark grey
    {12, 0x55, 0x55, 0xFF}, // 9 light blue
    {10, 0x55, 0xFF, 0x55}, // A light green
    {14, 0x55, 0xFF, 0xFF}, // B light cyan
    {9, 0xFF, 0x55, 0x55},  // C light red
    {13, 0xFF, 0x55, 0xFF}, // D light magenta
    {11, 0xFF, 0xFF, 0x55}, // E yellow
    {15, 0xFF, 0xFF, 0xFF}, // F white
};

Rendition rendition_for(std::uint8_t attr, ColourDepth depth) {
    Rendition r;
    r.blink = (attr & 0x80) != 0;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    if (depth == ColourDepth::ansi8) {
        r.fg = static_cast<std::uint8_t>(fg & 0x07);
        r.bg = static_cast<std::uint8_t>(bg);
        r.bold = (fg & 0x08) != 0;
        return r;
    }
    if (depth != ColourDepth::mono) {
        r.fg = static_cast<std::uint8_t>(fg);
        r.bg = static_cast<std::uint8_t>(bg);
        return r;
    }
    r.fg = 0;
    r.bg = 0;
    const bool intense = (fg & 0x08) != 0;
    const int colour = fg & 0x07;
    if (bg == 7) {
        r.reverse = true;
        r.bold = intense;
    } else if (colour == 0) {
        r.dim = intense;
        r.hidden = !intense;
    } else {
        r.underline = colour == 1;
        r.bold = intense;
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
