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
