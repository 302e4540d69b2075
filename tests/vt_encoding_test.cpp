// Code page 437 on terminals without UTF-8: the glyph table of an ASCII
// terminal and of a Latin-1 one; the encoding the locale's name gives.
#include "console/cp437.h"
#include "vt/encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using vantorel::ascii_glyphs;
using vantorel::Encoding;
using vantorel::encoding_for_locale_name;
using vantorel::latin1_glyphs;
using vantorel::LocaleVariables;
using vantorel::NarrowGlyph;

TEST(Encoding, LinesAndShadesGoThroughTheGraphicsSetAndTheRestIsAsciiOrLatin1) {
    struct Case {
        std::uint8_t cp437;
        NarrowGlyph ascii, latin1;
    };
    constexpr Case cases[] = {
        {0xB3, {'x', true}, {'x', true}},      // vertical line
        {0xBA, {'x', true}, {'x', true}},      // double vertical: single
        {0xC4, {'q', true}, {'q', true}},      // horizontal line
        {0xCD, {'q', true}, {'q', true}},      // double horizontal
        {0xC9, {'l', true}, {'l', true}},      // double top-left corner
        {0xBC, {'j', true}, {'j', true}},      // double bottom-right corner
        {0xDA, {'l', true}, {'l', true}},      // top-left corner
        {0xC5, {'n', true}, {'n', true}},      // cross
        {0xB0, {'a', true}, {'a', true}},      // light shade: checkerboard
        {0xB1, {'a', true}, {'a', true}},      // the desktop's shade
        {0xB2, {'a', true}, {'a', true}},      // dark shade
        {0xDB, {'#', false}, {'#', false}},    // full block
        {0x82, {'e', false}, {'\xE9', false}}, // e acute
        {0x9A, {'U', false}, {'\xDC', false}}, // U umlaut
        {0x9C, {'}', true}, {'\xA3', false}},  // pound
        {0xF8, {'f', true}, {'\xB0', false}},  // degree
        {0xF1, {'g', true}, {'\xB1', false}},  // plus-minus
        {0xF3, {'y', true}, {'y', true}},      // less or equal: Latin-1 has none
        {0xE3, {'{', true}, {'{', true}},      // pi
        {0xAB, {'?', false}, {'?', false}},    // one half: another letter in -15
        {0x41, {'A', false}, {'A', false}},    // ASCII is itself
        {0x00, {' ', false}, {' ', false}},    // the PC's blank
        {0x04, {'`', true}, {'`', true}},      // diamond
        {0xFF, {' ', false}, {'\xA0', false}}, // no-break space
    };
    for (const Case &c : cases) {
        const NarrowGlyph a = ascii_glyphs[c.cp437], l = latin1_glyphs[c.cp437];
        EXPECT_EQ(a.byte, c.ascii.byte) << std::hex << int{c.cp437};
        EXPECT_EQ(a.graphics, c.ascii.graphics) << std::hex << int{c.cp437};
        EXPECT_EQ(l.byte, c.latin1.byte) << std::hex << int{c.cp437};
        EXPECT_EQ(l.graphics, c.latin1.graphics) << std::hex << int{c.cp437};
    }
}

TEST(Encoding, EveryGlyphIsOneByteTheTerminalCanShow) {
    for (int b = 0; b < 256; ++b) {
        const NarrowGlyph a = ascii_glyphs[b], l = latin1_glyphs[b];
        const auto ab = static_cast<unsigned char>(a.byte), lb = static_cast<unsigned char>(l.byte);
        // Printable ASCII, or a graphics character from ` to ~.
        EXPECT_TRUE(ab >= 0x20 && ab < 0x7F) << "byte " << b;
        if (a.graphics) {
            EXPECT_TRUE(ab >= 0x60 && ab <= 0x7E) << "byte " << b;
        }
        // Latin-1: ASCII as above, or a printable Latin-1 character that is
        // the code page's own.
        EXPECT_TRUE((lb >= 0x20 && lb < 0x7F) || lb >= 0xA0) << "byte " << b;
        if (lb >= 0xA0) {
            EXPECT_EQ(char32_t{lb}, cp437_to_unicode[b]) << "byte " << b;
        }
    }
}

// None: the system's locale of that name must tell.
TEST(Encoding, TheLocalesNameGivesUtf8OrAsciiOrLeavesItToTheSystem) {
    constexpr std::optional<Encoding> system = std::nullopt, utf8 = Encoding::utf8,
                                      ascii = Encoding::ascii;
    struct Case {
        LocaleVariables variables;
        std::optional<Encoding> want;
    };
    const Case cases[] = {
        {{nullptr, nullptr, "C.UTF-8"}, utf8},
        {{nullptr, nullptr, "en_US.utf8"}, utf8},
        {{nullptr, nullptr, "de_DE.Utf-8@euro"}, utf8},
        {{nullptr, nullptr, "sv_SE.UTF8"}, utf8},
        {{nullptr, nullptr, "C"}, ascii},
        {{nullptr, nullptr, "POSIX"}, ascii},
        {{nullptr, nullptr, nullptr}, ascii},
        {{"", "", ""}, ascii},
        // LC_ALL, else LC_CTYPE, else LANG; an empty one is as unset.
        {{"C", "C.UTF-8", "C.UTF-8"}, ascii},
        {{nullptr, "POSIX", "C.UTF-8"}, ascii},
        {{"", "C.UTF-8", "C"}, utf8},
        {{"", "", "C.UTF-8"}, utf8},
        {{"C.UTF-8", "C", "C"}, utf8},
        {{nullptr, "en_GB", "C.UTF-8"}, system},
        // Any other codeset, or none, is the system's to tell.
        {{nullptr, nullptr, "en_US"}, system},
        {{nullptr, nullptr, "de_DE@euro"}, system},
        {{nullptr, nullptr, "en_US.ISO-8859-1"}, system},
        {{nullptr, nullptr, "ja_JP.eucJP"}, system},
        {{nullptr, nullptr, "en_US.UTF-16"}, system},
        {{nullptr, nullptr, "en_US.UTF-8x"}, system},
        {{nullptr, nullptr, "en_US.UTF"}, system},
        {{nullptr, nullptr, "en_US."}, system},
        {{nullptr, nullptr, "c"}, system},
        // A codeset alone, as macOS sends LC_CTYPE over ssh.
        {{nullptr, "UTF-8", nullptr}, utf8},
        {{nullptr, "utf8", "C"}, utf8},
        {{nullptr, nullptr, "UTF-8@euro"}, utf8},
        {{nullptr, nullptr, "ISO-8859-1"}, system},
    };
    const auto shown = [](const char *value) {
        return value ? "\"" + std::string(value) + "\"" : std::string("unset");
    };
    for (const Case &c : cases)
        EXPECT_EQ(encoding_for_locale_name(c.variables), c.want)
            << "LC_ALL " << shown(c.variables.lc_all) << ", LC_CTYPE "
            << shown(c.variables.lc_ctype) << ", LANG " << shown(c.variables.lang);
}

} // namespace
