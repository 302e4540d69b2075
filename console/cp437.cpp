// The reverse of the code page 437 table, for text typed on a terminal.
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
