// Code page 437 on terminals without UTF-8.
#include "vt/encoding.h"

#include "console/cp437.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace vantorel {
namespace {

// The ASCII terminal's glyph of each byte, 32 bytes to a row (20h-7Eh are
// ASCII already): in the row's string the byte shown, and in the same
// place of the mask below a 'g' where that byte is of the DEC special
// graphics set (x vertical line, q horizontal line, l k m j corners,
// t u w v n tees and cross, a checkerboard, ` diamond, f degree, g
// plus-minus, y z less and greater or equal, { pi, } pound, ~ centred dot).
// Elsewhere the nearest ASCII.
constexpr const char *ascii_rows[8] = {
    " oov`++~#o#o+dd*><|!PS_|^v><L-^v",   // 00-1F
    nullptr,                              // 20-3F: themselves
    nullptr,                              // 40-5F
    nullptr,                              // 60-7F (7F below)
    "CueaaaaceeeiiiAAEaAooouuyOUc}YPf",   // 80-9F
    "aiounNao?--\?\?!<>aaaxuuukkuxkjjjk", // A0-BF
    "mvwtqnttmlvwtqnvvwwmmllnnjl#####",   // C0-DF
    "aBG{SsutFOOd8oen=gzy()/~f~~vn2# ",   // E0-FF
};
constexpr const char *graphics_rows[8] = {
    "    g  g                        ",
    nullptr,
    nullptr,
    nullptr,
    "                            g   ",
    "                gggggggggggggggg",
    "ggggggggggggggggggggggggggg     ",
    "   g             ggg    ggg     ",
};

constexpr bool rows_whole() {
    for (int r = 0; r < 8; ++r) {
        if (!ascii_rows[r]) continue;
        for (const char *row : {ascii_rows[r], graphics_rows[r]}) {
            int n = 0;
            while (row[n]) ++n;
            if (n != 32) return false;
        }
    }
    return true;
}
static_assert(rows_whole(), "every row of the ASCII glyphs names 32 bytes");

constexpr NarrowGlyphs make_ascii() {
    NarrowGlyphs glyphs{};
    for (int b = 0; b < 256; ++b) {
        const char *row = ascii_rows[b / 32];
        if (!row) {
            glyphs[b] = NarrowGlyph{static_cast<char>(b), false};
            continue;
        }
        glyphs[b] = NarrowGlyph{row[b % 32], graphics_rows[b / 32][b % 32] == 'g'};
    }
    glyphs[0x7F] = NarrowGlyph{'^', false}; // the house
    return glyphs;
}

// Latin-1 where it has the glyph. Not the two fractions: their places hold
// other letters in ISO-8859-15.
constexpr NarrowGlyphs make_latin1() {
    NarrowGlyphs glyphs = make_ascii();
    for (int b = 0x80; b < 256; ++b) {
        const char32_t c = cp437_to_unicode[b];
        if (c >= 0xA0 && c <= 0xFF && c != 0xBC && c != 0xBD)
            glyphs[b] = NarrowGlyph{static_cast<char>(c), false};
    }
    for (const int b : {0x14, 0x15}) // the pilcrow and the section sign
        glyphs[b] = NarrowGlyph{static_cast<char>(cp437_to_unicode[b]), false};
    return glyphs;
}

// The codeset name with only its letters and digits, in capitals.
void squeeze(const char *name, char (&out)[32]) {
    std::size_t n = 0;
    for (; *name && n + 1 < sizeof out; ++name)
        if (std::isalnum(static_cast<unsigned char>(*name)))
            out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*name)));
    out[n] = '\0';
}

// Whether text is want in any case of its ASCII letters, whatever the
// locale.
bool same_letters(std::string_view text, std::string_view want) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return text.size() == want.size() &&
           std::equal(text.begin(), text.end(), want.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

} // namespace

const NarrowGlyphs ascii_glyphs = make_ascii();
const NarrowGlyphs latin1_glyphs = make_latin1();

Encoding encoding_for_codeset(const char *codeset) {
    char name[32];
    squeeze(codeset ? codeset : "", name);
    if (std::strcmp(name, "UTF8") == 0) return Encoding::utf8;
    for (const char *latin : {"ISO88591", "ISO885915", "LATIN1", "LATIN9"})
        if (std::strcmp(name, latin) == 0) return Encoding::latin1;
    return Encoding::ascii;
}

std::optional<Encoding> encoding_for_locale_name(const LocaleVariables &variables) {
    const char *chosen = "";
    for (const char *value : {variables.lc_all, variables.lc_ctype, variables.lang}) {
        if (value && *value) {
            chosen = value;
            break;
        }
    }
    const std::string_view name = chosen;
    if (name.empty() || name == "C" || name == "POSIX") return Encoding::ascii;
    // A name of a codeset alone is one too: macOS sends LC_CTYPE=UTF-8 over
    // ssh.
    const std::size_t dot = name.find('.');
    std::string_view codeset = dot == std::string_view::npos ? name : name.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    if (same_letters(codeset, "utf-8") || same_letters(codeset, "utf8")) return Encoding::utf8;
    return std::nullopt;
}

} // namespace vantorel
