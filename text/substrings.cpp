// Substrings, overwriting, search, trimming and the emptiness test.
#include "text/strings.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_blank(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

void fold_upper(char *text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

} // namespace

char *str_mid(char *dest, const char *src, std::int16_t start, std::int16_t count) {
    const std::size_t len = std::strlen(src);
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
    std::size_t n = 0;
    if (count > 0 && from < len)
        n = std::min<std::size_t>(static_cast<std::size_t>(count), len - from);
    if (n > 0) std::memmove(dest, src + from, n);
    dest[n] = '\0';
    return dest;
}

char *str_poke(char *dest, const char *src, std::int16_t pos) {
    const std::size_t len = std::strlen(dest);
    for (std::size_t i = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1); *src && i < len;
         ++i, ++src)
        dest[i] = *src;
    return dest;
}

std::int16_t str_find(const char *text, const char *pattern) {
    const std::size_t n = std::strlen(text);
    const std::size_t m = std::strlen(pattern);
    if (m > n) return 0;
    for (std::size_t i = 0; i < n - m + 1; ++i)
        if (std::memcmp(text + i, pattern, m) == 0) return static_cast<std::int16_t>(i + 1);
    return 0;
}

std::int16_t str_find(char *text, char *pattern, char fold) {
    if (fold) {
        fold_upper(text);
        fold_upper(pattern);
    }
    return str_find(static_cast<const char *>(text), static_cast<const char *>(pattern));
}

char *str_trim(char mode, char *text) {
    switch (mode) {
    case 'A':
    case 'a': {
        char *out = text;
        for (const char *in = text; *in; ++in)
            if (!is_blank(*in)) *out++ = *in;
        *out = '\0';
        break;
    }
    case 'B':
    case 'b': {
        const char *first = text;
        while (is_blank(*first)) ++first;
        std::memmove(text, first, std::strlen(first) + 1);
        break;
    }
    case 'E':
    case 'e': {
        std::size_t end = std::strlen(text);
        while (end > 0 && is_blank(text[end - 1])) --end;
        text[end] = '\0';
        break;
    }
    default: break;
    }
    return text;
}

std::int16_t str_has_text(const char *text) {
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) > 32) return 1;
    return 0;
}
