// Code page 437, the PC's character set, and Unicode. The screen buffer holds
// code page 437 bytes; terminals and test output speak UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point shown for each code page 437 byte, 16 bytes a
// line from 00h. Byte 0 shows as a blank; 01h-1Fh and 7Fh are the PC's
// glyphs (smiley, card suits, arrows, house), never control characters.
inline constexpr char32_t cp437_to_unicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

namespace vantorel::detail {

using Utf8Glyphs = std::array<std::array<char, 4>, 256>;

constexpr Utf8Glyphs make_utf8_glyphs() {
    Utf8Glyphs table{};
    for (int i = 0; i < 256; ++i) {
        const char32_t c = cp437_to_unicode[i];
        auto &out = table[i];
        if (c < 0x80) {
            out[0] = static_cast<char>(c);
        } else if (c < 0x800) {
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return table;
}

} // namespace vantorel::detail

// UTF-8 of each byte's glyph, NUL-terminated, one to three bytes long.
inline constexpr vantorel::detail::Utf8Glyphs cp437_to_utf8 = vantorel::detail::make_utf8_glyphs();

// The code page 437 byte for a code point, or -1 when the code page has no
// such character. ASCII maps to itself, control codes included; the blank
// (shown by both 00h and 20h) gives 20h.
int unicode_to_cp437(char32_t code_point);

// Code page 437 of the UTF-8 text, for a name the screen shows (a path):
// what the code page lacks, control codes and bytes that are not UTF-8
// become '?'. out holds size bytes and ends in a NUL; a longer text is cut.
void cp437_from_utf8(const char *text, char *out, std::size_t size);

// Names of files. A system names its files in UTF-8 (a POSIX file system,
// the files of a page, and Windows' UTF-16 as the program reads it); a
// POSIX name may also be bytes in no encoding (written by a program of
// another code page), which are taken as they are, byte for byte.

// The code page 437 spelling of the file name name: each character of a
// UTF-8 name as its byte, or each byte of a name that is not UTF-8
// throughout. A character the code page lacks is '?', and *whole (where
// given) is false. With capitals, a to z come as A to Z, and in a UTF-8
// name ç as Ç: of the letters beyond ASCII, the one whose capital is a
// code below 81h. Nothing else changes case.
std::string cp437_file_name(std::string_view name, bool capitals, bool *whole = nullptr);

// Whether two file names name one file regardless of case: both spelled
// whole in code page 437, in capitals, they are the same.
bool same_file_name_ignoring_case(std::string_view a, std::string_view b);

// The UTF-8 name of the file that the code page 437 text spells: each
// byte as the screen shows it.
std::string utf8_from_cp437(std::string_view text);
