// PC text attributes as terminal renditions: the look a colour or
// monochrome display gives an attribute (console/attribute_look.h) at the
// terminal's colour depth, and the SGR parameters that change one rendition
// into another. Pure: no terminal, no state.
#pragma once

#include "console/attribute_look.h"

#include <cstdint>
#include <string>

namespace vantorel {

// How much colour the terminal shows.
enum class ColourDepth : std::uint8_t {
    mono,      // no colours: a monochrome display's renditions
    ansi8,     // the 8 ANSI colours, bright foregrounds by bold (the Linux console)
    ansi16,    // the 8 ANSI colours and their 8 bright forms
    ansi256,   // xterm's 256 colours: the entries nearest the PC palette
    truecolor, // 24-bit colour: the PC palette exactly
};

// One PC colour (0-15) on a terminal: its ANSI colour number (0-7, the
// bright ones 8-15), its red, green and blue, and the entry of xterm's 256
// colours nearest to it (16-255, whose colours almost every terminal keeps
// at xterm's values, unlike the 16 below them that themes change).
struct TermColour {
    std::uint8_t ansi;
    std::uint8_t r, g, b;
    std::uint8_t xterm256;
};

// The PC's 16 colours in attribute order. The PC counts blue as bit 0 and
// red as bit 2, ANSI the other way round, so PC 1 (blue) is ANSI 4 and PC 4
// (red) is ANSI 1; PC 6 is brown (AA5500), which ANSI calls yellow.
extern const TermColour term_colours[16];

// The rendition of one attribute: the look a PC display gives it
// (console/attribute_look.h), but for ansi8, where fg keeps only its colour
// (0-7) and bold stands for its intensity bit.
using Rendition = AttributeLook;

// The rendition of PC attribute attr at the given depth. In 16 colours the
// terminal's own palette shows the colours, and four pairs of the scheme
// come out too faint there: they are sent in other colours of the 16 that
// keep them readable (listed in docs/terminals.md). The Linux console
// takes the bright colours 90-97 as bold and the colour, and a later 30-37
// leaves the bold on, so there a bright foreground is sent as bold and
// turned off with 22 (ansi8). Mono follows the
// monochrome display: 07 normal, 0F bold, 70 reverse, 7F reverse bold, 08
// dim, foreground 1 (01, 09) underlined, 00 invisible; bit 7 blinks in every
// depth.
Rendition rendition_for(std::uint8_t attr, ColourDepth depth);

// Appends to out the SGR sequence (ESC [ ... m) that turns rendition from
// into to at the given depth, naming only the fields that differ; nothing
// when they are equal. With from == nullptr (the terminal's state is not
// known) the sequence starts with a reset (0) and names every field to.
void append_sgr(std::string &out, const Rendition *from, const Rendition &to, ColourDepth depth);

} // namespace vantorel
