// Every pair of colours the screens draw stays readable in 16 colours,
// whose look is the terminal's own palette: under the default palettes of
// xterm, VTE (GNOME Terminal's Tango) and PuTTY each pair has at least the
// contrast it had on the PC, or 3:1 where the PC had more, as WCAG 2
// computes contrast. The 256-colour and 24-bit renditions are the PC's
// colours exactly.
#include "vt/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using vantorel::ColourDepth;

struct Rgb {
    int r, g, b;
};

// The 16 ANSI colours (0-7, then the bright 8-15) of each terminal by
// default.
struct Palette {
    const char *name;
    Rgb colours[16];
};

constexpr Palette palettes[] = {
    {"xterm",
     {{0x00, 0x00, 0x00},
      {0xcd, 0x00, 0x00},
      {0x00, 0xcd, 0x00},
      {0xcd, 0xcd, 0x00},
      {0x00, 0x00, 0xee},
      {0xcd, 0x00, 0xcd},
      {0x00, 0xcd, 0xcd},
      {0xe5, 0xe5, 0xe5},
      {0x7f, 0x7f, 0x7f},
      {0xff, 0x00, 0x00},
      {0x00, 0xff, 0x00},
      {0xff, 0xff, 0x00},
      {0x5c, 0x5c, 0xff},
      {0xff, 0x00, 0xff},
      {0x00, 0xff, 0xff},
      {0xff, 0xff, 0xff}}},
    {"VTE (Tango)",
     {{0x2e, 0x34, 0x36},
      {0xcc, 0x00, 0x00},
      {0x4e, 0x9a, 0x06},
      {0xc4, 0xa0, 0x00},
      {0x34, 0x65, 0xa4},
      {0x75, 0x50, 0x7b},
      {0x06, 0x98, 0x9a},
      {0xd3, 0xd7, 0xcf},
      {0x55, 0x57, 0x53},
      {0xef, 0x29, 0x29},
      {0x8a, 0xe2, 0x34},
      {0xfc, 0xe9, 0x4f},
      {0x72, 0x9f, 0xcf},
      {0xad, 0x7f, 0xa8},
      {0x34, 0xe2, 0xe2},
      {0xee, 0xee, 0xec}}},
    {"PuTTY",
     {{0x00, 0x00, 0x00},
      {0xbb, 0x00, 0x00},
      {0x00, 0xbb, 0x00},
      {0xbb, 0xbb, 0x00},
      {0x00, 0x00, 0xbb},
      {0xbb, 0x00, 0xbb},
      {0x00, 0xbb, 0xbb},
      {0xbb, 0xbb, 0xbb},
      {0x55, 0x55, 0x55},
      {0xff, 0x55, 0x55},
      {0x55, 0xff, 0x55},
      {0xff, 0xff, 0x55},
      {0x55, 0x55, 0xff},
      {0xff, 0x55, 0xff},
      {0x55, 0xff, 0xff},
      {0xff, 0xff, 0xff}}},
};

// The attributes of the colour scheme's entries that the screens draw
// with, and what for.
struct Pair {
    std::uint8_t attr;
    const char *drawn;
};

constexpr Pair pairs[] = {
    {0x17, "window interiors, labels, menu items"},
    {0x70, "the field being edited, the menu bar, prompts"},
    {0x1E, "fields, hot letters"},
    {0x7E, "the hot letter on the menu bar"},
    {0x1F, "frames and titles"},
    {0x47, "message box interiors and frames"},
    {0x4F, "message text and titles"},
    {0x75, "the credit box"},
    {0x7F, "the credit line"},
    {0x07, "the desktop"},
    {0x30, "the title bar and the key-help line"},
    {0x3F, "the key-help keys"},
    {0x08, "shadows"},
};

double luminance(const Rgb &c) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const Rgb &a, const Rgb &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb pc_rgb(std::uint8_t colour) {
    const vantorel::TermColour &c = vantorel::term_colours[colour & 0x0F];
    return {c.r, c.g, c.b};
}

TEST(Contrast, EveryPairTheScreensDrawIsReadableInSixteenColours) {
    for (const Pair &pair : pairs) {
        const double on_pc = contrast(pc_rgb(pair.attr & 0x0F), pc_rgb(pair.attr >> 4 & 0x07));
        const double wanted = std::min(on_pc, 3.0);
        const vantorel::Rendition sent = vantorel::rendition_for(pair.attr, ColourDepth::ansi16);
        const int fg = vantorel::term_colours[sent.fg].ansi;
        const int bg = vantorel::term_colours[sent.bg].ansi;
        for (const Palette &palette : palettes) {
            const double shown = contrast(palette.colours[fg], palette.colours[bg]);
            EXPECT_GE(shown + 1e-9, wanted)
                << std::hex << int(pair.attr) << " (" << pair.drawn << ") in " << palette.name
                << ": " << shown << ":1, the PC " << on_pc << ":1";
        }
    }
}

TEST(Contrast, TwoHundredFiftySixAndTwentyFourBitColoursAreThePcsOwn) {
    for (int attr = 0; attr < 256; ++attr)
        for (const ColourDepth depth : {ColourDepth::ansi256, ColourDepth::truecolor})
            EXPECT_EQ(vantorel::rendition_for(static_cast<std::uint8_t>(attr), depth),
                      vantorel::attribute_look(static_cast<std::uint8_t>(attr), false))
                << "attribute " << std::hex << attr;
}

} // namespace
