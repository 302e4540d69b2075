// How the terminal's character set carries code page 437. A UTF-8 terminal
// shows every glyph as it is. A Latin-1 terminal (ISO-8859-1 or -15) shows
// the characters code page 437 shares with Latin-1 as themselves; the line
// and shade glyphs go through the DEC special graphics set, which every
// terminal of the VT100 family has (double lines become single lines, the
// shades its checkerboard). Any other terminal gets the same line glyphs
// and plain ASCII for everything else. Input is read the same way: UTF-8,
// or else bytes above 7Fh as Latin-1. Pure tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vantorel {

enum class Encoding : std::uint8_t {
    utf8,   // UTF-8: every glyph as Unicode
    latin1, // ISO-8859-1 or -15: Latin-1 where it has the glyph
    ascii,  // anything else: ASCII
};

// The terminal's encoding from the locale's codeset name (what
// nl_langinfo(CODESET) says): "UTF-8" in any spelling is UTF-8,
// "ISO-8859-1" or "ISO-8859-15" (or their short and Latin names) Latin-1,
// anything else (ANSI_X3.4-1968 for the C locale, KOI8-R, ...) ASCII.
Encoding encoding_for_codeset(const char *codeset);

// The locale variables of the environment, each null where it is unset.
struct LocaleVariables {
    const char *lc_all;
    const char *lc_ctype;
    const char *lang;
};

// What the locale's name alone says of the terminal's encoding, read as a
// program without locale files must read it. The name is LC_ALL, else
// LC_CTYPE, else LANG, the first of them set and not empty. A codeset of
// "UTF-8" or "utf8" in any case (what follows the name's '.', up to an
// '@'; the whole name, up to an '@', where it has no '.') is UTF-8; "C",
// "POSIX" or no name at all is ASCII. For any other
// name nothing: only the system's locale of that name can tell (the
// codeset nl_langinfo gives where setlocale takes the name, else ASCII).
std::optional<Encoding> encoding_for_locale_name(const LocaleVariables &variables);

// One glyph on a terminal without UTF-8: a byte, either of the terminal's
// own character set or of the DEC special graphics set (ESC ( 0).
struct NarrowGlyph {
    char byte;
    bool graphics;
};

using NarrowGlyphs = std::array<NarrowGlyph, 256>;

// The glyph of each code page 437 byte on a Latin-1 terminal and on an
// ASCII one.
extern const NarrowGlyphs latin1_glyphs;
extern const NarrowGlyphs ascii_glyphs;

// The bytes that switch the terminal's G0 set to the DEC special graphics
// and back to ASCII.
inline constexpr const char *DEC_GRAPHICS_ON = "\x1b(0";
inline constexpr const char *DEC_GRAPHICS_OFF = "\x1b(B";

} // namespace vantorel
