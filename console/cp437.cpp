// The reverse of the code page 437 table, for text typed on a terminal, and
// the names of files spelled in the code page.
#include "console/cp437.h"

#include "console/utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// (code point, byte) for the bytes 80h-FFh and the glyphs of 01h-1Fh and
// 7Fh, sorted by code point for a binary search.
using Pair = std::pair<char32_t, std::uint8_t>;

constexpr std::array<Pair, 256 - 96> make_reverse() {
    std::array<Pair, 256 - 96> pairs{};
    std::size_t n = 0;
    for (int b = 1; b < 256; ++b)
        if (b < 0x20 || b >= 0x7F)
            pairs[n++] = Pair{cp437_to_unicode[b], static_cast<std::uint8_t>(b)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

constexpr auto reverse = make_reverse();

} // namespace

int unicode_to_cp437(char32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    auto it = std::lower_bound(reverse.begin(), reverse.end(), Pair{code_point, 0});
    if (it == reverse.end() || it->first != code_point) return -1;
    return it->second;
}

void cp437_from_utf8(const char *text, char *out, std::size_t size) {
    if (size == 0) return;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    std::size_t left = std::strlen(text);
    std::size_t put = 0;
    while (left > 0 && put + 1 < size) {
        // A sequence that is no character, whole or cut short, is one '?'.
        const Utf8Char c = utf8_decode(p, left);
        const int ch = c.status == Utf8Status::character ? unicode_to_cp437(c.code_point) : -1;
        out[put++] = static_cast<char>(ch < 0x20 ? '?' : ch);
        p += c.length;
        left -= c.length;
    }
    out[put] = '\0';
}

namespace {

constexpr int SMALL_C_CEDILLA = 0x87, CAPITAL_C_CEDILLA = 0x80;

int capital_of(int byte, bool utf8) {
    if (byte >= 'a' && byte <= 'z') return byte - 'a' + 'A';
    return utf8 && byte == SMALL_C_CEDILLA ? CAPITAL_C_CEDILLA : byte;
}

// Spells name into *out, read as UTF-8 or as bytes; false when it is read
// as UTF-8 and is not.
bool spell(std::string_view name, bool utf8, bool capitals, std::string *out, bool *whole) {
    const auto *p = reinterpret_cast<const unsigned char *>(name.data());
    out->clear();
    *whole = true;
    for (std::size_t at = 0; at < name.size();) {
        int byte = p[at];
        std::size_t length = 1;
        if (utf8) {
            const Utf8Char c = utf8_decode(p + at, name.size() - at);
            if (c.status != Utf8Status::character) return false;
            byte = unicode_to_cp437(c.code_point);
            length = c.length;
        }
        if (byte < 0) {
            *whole = false;
            byte = '?';
        } else if (capitals) {
            byte = capital_of(byte, utf8);
        }
        *out += static_cast<char>(byte);
        at += length;
    }
    return true;
}

} // namespace

std::string cp437_file_name(std::string_view name, bool capitals, bool *whole) {
    std::string out;
    bool all = true;
    if (!spell(name, true, capitals, &out, &all)) spell(name, false, capitals, &out, &all);
    if (whole) *whole = all;
    return out;
}

bool same_file_name_ignoring_case(std::string_view a, std::string_view b) {
    bool whole_a = false, whole_b = false;
    return cp437_file_name(a, true, &whole_a) == cp437_file_name(b, true, &whole_b) && whole_a &&
           whole_b;
}

std::string utf8_from_cp437(std::string_view text) {
    std::string out;
    for (const char c : text) out += cp437_to_utf8[static_cast<unsigned char>(c)].data();
    return out;
}
