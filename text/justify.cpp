// Fixed-width justification and repetition.
#include "text/strings.h"

#include <algorithm>
#include <cstring>

namespace {

enum class Align { left, centre, right };

char *justify(char *dest, const char *src, std::int16_t width, Align align) {
    if (width < 0) width = 0;
    std::memset(dest, ' ', static_cast<std::size_t>(width));
    dest[width] = '\0';
    const int len =
        static_cast<int>(std::min<std::size_t>(std::strlen(src), static_cast<std::size_t>(width)));
    int start = 0;
    if (align == Align::right) start = width - len;
    if (align == Align::centre) start = (width - len) / 2;
    std::memcpy(dest + start, src, static_cast<std::size_t>(len));
    return dest;
}

} // namespace

char *str_center(char *dest, const char *src, std::int16_t width) {
    return justify(dest, src, width, Align::centre);
}

char *str_left(char *dest, const char *src, std::int16_t width) {
    return justify(dest, src, width, Align::left);
}

char *str_right(char *dest, const char *src, std::int16_t width) {
    return justify(dest, src, width, Align::right);
}

char *str_repeat(char *dest, const char *piece, std::int16_t count) {
    const std::size_t len = std::strlen(piece);
    char *out = dest;
    for (int i = 0; i < count; ++i, out += len) std::memcpy(out, piece, len);
    *out = '\0';
    return dest;
}
