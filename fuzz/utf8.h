// Strict UTF-8, as the fuzz targets hold the code under test to it.
#pragma once

#include <cstddef>

namespace vantorel::fuzzing {

// The character that the n bytes at s begin with: its code point, and its
// length in *length. -1 when they begin no well-formed character: a stray
// or invalid byte, a form longer than the shortest, a surrogate, a code
// point past U+10FFFF, or too few bytes.
inline long utf8_character(const unsigned char *s, std::size_t n, std::size_t *length) {
    if (n == 0) return -1;
    const std::size_t len = s[0] < 0x80                    ? 1
                            : s[0] >= 0xC2 && s[0] <= 0xDF ? 2
                            : s[0] >= 0xE0 && s[0] <= 0xEF ? 3
                            : s[0] >= 0xF0 && s[0] <= 0xF4 ? 4
                                                           : 0;
    if (len == 0 || len > n) return -1;
    long c = len == 1 ? s[0] : s[0] & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return -1;
        c = c << 6 | (s[i] & 0x3F);
    }
    static constexpr long shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
    *length = len;
    return c;
}

} // namespace vantorel::fuzzing
