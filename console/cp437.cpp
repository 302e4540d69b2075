// The reverse of the code page 437 table, for text typed on a terminal.
#include "console/cp437.h"

#include <algorithm>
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
    std::size_t put = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    while (*p && put + 1 < size) {
        // The lead byte says how many continuation bytes follow; C0, C1 and
        // F5 up begin no shortest form, and a stray continuation byte none.
        const unsigned lead = *p++;
        int more = lead < 0x80                   ? 0
                   : lead >= 0xC2 && lead < 0xE0 ? 1
                   : lead >= 0xE0 && lead < 0xF0 ? 2
                   : lead >= 0xF0 && lead < 0xF5 ? 3
                                                 : -1;
        char32_t code = more <= 0 ? lead : lead & (0x3Fu >> more);
        for (int i = 0; i < more; ++i) {
            if ((*p & 0xC0) != 0x80) {
                more = -1;
                break;
            }
            code = code << 6 | (*p++ & 0x3Fu);
        }
        const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
        const int ch = more < 0 || overlong ? -1 : unicode_to_cp437(code);
        out[put++] = static_cast<char>(ch < 0x20 ? '?' : ch);
    }
    out[put] = '\0';
}
