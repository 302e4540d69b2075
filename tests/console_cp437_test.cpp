// Code page 437: the glyph of every byte, the UTF-8 the screen is read back
// in, the reverse map for typed text, and the scan codes of the US keyboard.
#include "console/console.h"
#include "console/cp437.h"
#include "console/pc_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The PC's glyphs, 16 bytes a row from 00h. Byte 0 shows as a blank and
// 0xFF as the no-break space.
constexpr const char *glyph_rows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»",  "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩",  "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\xC2\xA0",
};

TEST(Cp437, EveryByteShowsItsGlyph) {
    for (int row = 0; row < 16; ++row) {
        std::string got;
        for (int b = row * 16; b < row * 16 + 16; ++b) got += cp437_to_utf8[b].data();
        EXPECT_EQ(got, glyph_rows[row])
            << "bytes " << std::hex << row * 16 << "h-" << row * 16 + 15 << "h";
    }
}

// Decodes one UTF-8 sequence of one to three bytes; 0 when it is malformed.
char32_t decode_utf8(const char *s) {
    const auto b = [s](int i) { return static_cast<unsigned char>(s[i]); };
    if (b(0) < 0x80) return s[1] == '\0' ? b(0) : 0;
    if ((b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80 && s[2] == '\0')
        return static_cast<char32_t>((b(0) & 0x1F) << 6 | (b(1) & 0x3F));
    if ((b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80 && s[3] == '\0')
        return static_cast<char32_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    return 0;
}

TEST(Cp437, TheUtf8TableEncodesTheCodePointTable) {
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(decode_utf8(cp437_to_utf8[b].data()), cp437_to_unicode[b]) << "byte " << b;
        const char32_t c = cp437_to_unicode[b];
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "byte " << b << " is a control code";
    }
}

TEST(Cp437, TypedCharactersMapBackToTheirBytes) {
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode[b]), b) << "byte " << b;

    const struct {
        char32_t code_point;
        int want;
    } cases[] = {
        {U' ', 0x20},   {U'a', 'a'},      {U'\r', '\r'}, {U'\x1B', 0x1B}, {0x7F, 0x7F},
        {0x00, 0x00},   {U'▒', 0xB1},     {U'═', 0xCD},  {U'☺', 0x01},    {U'⌂', 0x7F},
        {0x00A0, 0xFF}, {U'ß', 0xE1},     {U'µ', 0xE6},  {U'€', -1},      {0x0080, -1},
        {0x00C0, -1},   {0x2500 + 1, -1}, {0xFFFF, -1},  {0x10FFFF, -1},  {0x263A - 1, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unicode_to_cp437(c.code_point), c.want)
            << "U+" << std::hex << static_cast<unsigned long>(c.code_point);
}

// File names: a UTF-8 name by its characters, a name in no encoding (a
// POSIX file system holds any bytes) by its bytes. In capitals, a to z and,
// in a UTF-8 name only, ç (87h) as Ç (80h); no other letter changes case.
TEST(Cp437, FileNamesAreSpelledByTheirCharactersOrElseByTheirBytes) {
    const struct {
        const char *name;
        bool capitals;
        const char *want;
        bool whole;
    } cases[] = {
        {"demo.plt", false, "demo.plt", true},
        {"demo.plt", true, "DEMO.PLT", true},
        {"\xC3\x87.plt", false, "\x80.plt", true},            // Ç
        {"\xC3\xA7.plt", false, "\x87.plt", true},            // ç
        {"\xC3\xA7z.plt", true, "\x80Z.PLT", true},           // ç in capitals is Ç
        {"\xC3\xA9t\xC3\xA9", true, "\x82T\x82", true},       // é keeps its case
        {"\xE2\x8C\x82", false, "\x7F", true},                // the house
        {"\xE2\x82\xAC.plt", true, "?.PLT", false},           // the code page has no euro
        {"\x80.plt", true, "\x80.PLT", true},                 // no UTF-8: its bytes
        {"\x87.plt", true, "\x87.PLT", true},                 // 87h is a byte here, not ç
        {"\xC3\x87\xFF.plt", true, "\xC3\x87\xFF.PLT", true}, // one stray byte: all bytes
        {"", true, "", true},
    };
    for (const auto &c : cases) {
        bool whole = !c.whole;
        EXPECT_EQ(cp437_file_name(c.name, c.capitals, &whole), c.want) << c.name;
        EXPECT_EQ(whole, c.whole) << c.name;
    }
}

TEST(Cp437, FileNamesMatchRegardlessOfCaseWithCCedillaALetterLikeAnyOther) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"DEMO.plt", "demo.PLT", true},
        {"DEMO.plt", "DEMO.plt", true},
        {"DEMO.plt", "DEMO.pl", false},
        {"\xC3\x87.plt", "\xC3\xA7.plt", true}, // Ç and ç
        {"\xC3\x87.plt", "\xC3\x87.PLT", true},
        {"\xC3\x87.plt", "\x80.plt", true},  // a name in no encoding, byte for byte
        {"\xC3\x87.plt", "\x87.plt", false}, // ... where 87h is no ç
        {"\xC3\x87.plt", "C.plt", false},
        {"\xC3\xA9.plt", "\xC3\x89.plt", false},         // é and É: codes past 80h, not folded
        {"\xE2\x82\xAC.plt", "\xE2\x82\xAC.plt", false}, // never one the code page lacks
        {"\xE2\x82\xAC.plt", "?.plt", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(same_file_name_ignoring_case(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(same_file_name_ignoring_case(c.b, c.a), c.same) << c.b << " " << c.a;
    }
}

// A name typed on the screen is the file's name in UTF-8, each byte as the
// screen shows it; spelled again, it is what was typed.
TEST(Cp437, TheNameOfAFileTypedOnTheScreenIsItsUtf8) {
    EXPECT_EQ(utf8_from_cp437("\x80.plt"), "\xC3\x87.plt");
    EXPECT_EQ(utf8_from_cp437("DEMO.plt"), "DEMO.plt");
    EXPECT_EQ(utf8_from_cp437("\x7F"), "\xE2\x8C\x82");
    for (int b = 0x20; b < 0x100; ++b) {
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(cp437_file_name(utf8_from_cp437(text), false), text) << "byte " << b;
    }
}

TEST(PcKeys, ScanCodesOfTheUsKeyboard) {
    const struct {
        int ascii, scan;
    } cases[] = {
        {'a', 0x1E},  {'A', 0x1E},  {0x01, 0x1E}, {'q', 0x10},  {'p', 0x19},  {'z', 0x2C},
        {'m', 0x32},  {'Y', 0x15},  {'1', 0x02},  {'!', 0x02},  {'0', 0x0B},  {'=', 0x0D},
        {'+', 0x0D},  {'/', 0x35},  {'?', 0x35},  {'\\', 0x2B}, {'|', 0x2B},  {'`', 0x29},
        {'~', 0x29},  {';', 0x27},  {'"', 0x28},  {'[', 0x1A},  {'}', 0x1B},  {' ', 0x39},
        {'\r', 0x1C}, {0x1B, 0x01}, {0x08, 0x0E}, {'\t', 0x0F}, {0x7F, 0x0E}, {0x1A, 0x2C},
        {128, 0},     {200, 0},     {255, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pc_scan_for_ascii(static_cast<std::uint8_t>(c.ascii)), c.scan)
            << "ascii " << c.ascii;
        const PcKey key = pc_key_for_ascii(static_cast<std::uint8_t>(c.ascii));
        EXPECT_EQ(key.ascii, c.ascii);
        EXPECT_EQ(key.scan, c.scan) << "ascii " << c.ascii;
    }
}

} // namespace
