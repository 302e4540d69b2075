// Reading format strings, and turning the caller's variable into the edited
// text and back. The caller's variable is read and written with memcpy,
// since only its address arrives here.
#include "entry/field_format.h"

#include "text/dates.h"
#include "text/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vantorel::field {
namespace {

constexpr char type_letters[] = "SYDILF";

// A width written as a decimal real, truncated toward zero; 0 when it is
// below 1 (or not a number at all), MAX_WIDTH at most.
int read_width(const char *text) {
    const double w = std::strtod(text, nullptr);
    if (!(w >= 1)) return 0;
    return w >= MAX_WIDTH ? MAX_WIDTH : static_cast<int>(w);
}

// "Fw.d": w from the text between the letter and the first point, d from
// the text after it. Without a point d reads the whole format, whose first
// character is the letter, so it is 0 too, and the field is 1 wide.
Format read_real_format(const char *format) {
    const std::int16_t point = str_find(format, ".");
    Text part;
    const auto before = static_cast<std::int16_t>(std::clamp(point - 2, 0, MAX_WIDTH));
    const int w = std::max(read_long(str_mid(part, format, 2, before)), 0);
    const int d = std::max(
        read_long(str_mid(part, format, static_cast<std::int16_t>(point + 1), MAX_WIDTH)), 0);
    // Keep w + d + 1 within one screen row, giving up places before the
    // point first.
    const int decimals = std::min(d, MAX_WIDTH - 1);
    const int whole = std::min(w, MAX_WIDTH - 1 - decimals);
    return Format{'F', whole + decimals + 1, whole, decimals};
}

// The length of text, but at most limit: no byte past the limit is read.
std::size_t bounded_length(const char *text, int limit) {
    const auto n = static_cast<std::size_t>(limit);
    const void *end = std::memchr(text, '\0', n);
    return end ? static_cast<std::size_t>(static_cast<const char *>(end) - text) : n;
}

template <typename T> void save(void *value, T v) {
    std::memcpy(value, &v, sizeof v);
}

} // namespace

Format read_format(const char *format) {
    const char letter = static_cast<char>(str_upper(format[0]));
    if (letter == '\0' || !std::strchr(type_letters, letter)) return Format{0, 0, 0, 0};
    switch (letter) {
    case 'Y': return Format{'Y', 1, 0, 0};
    case 'D': return Format{'D', 8, 0, 0};
    case 'F': return read_real_format(format);
    default: return Format{letter, read_width(format + 1), 0, 0};
    }
}

std::size_t checked_value_size(const Format &f) {
    switch (f.type) {
    case 'D': return sizeof(std::int32_t);
    case 'I': return sizeof(std::int16_t);
    case 'L': return sizeof(std::int32_t);
    case 'F': return sizeof(float);
    default: return 0;
    }
}

char *format_value(Text &text, const Format &f, const void *value) {
    text[0] = '\0';
    int length = 0; // of a number's text, cut or not
    switch (f.type) {
    case 'S': {
        const auto *s = static_cast<const char *>(value);
        Text kept;
        const std::size_t len = bounded_length(s, f.width);
        std::memcpy(kept, s, len);
        kept[len] = '\0';
        str_left(text, kept, static_cast<std::int16_t>(f.width));
        break;
    }
    case 'Y': {
        const char first[2] = {*static_cast<const char *>(value), '\0'};
        str_left(text, first, 1);
        break;
    }
    case 'D': day_to_date(text, load<std::int32_t>(value), 2, 0); break;
    case 'I':
        length = std::snprintf(text, TEXT_SIZE, "%*d", f.width, load<std::int16_t>(value));
        break;
    case 'L':
        length = std::snprintf(text, TEXT_SIZE, "%*ld", f.width,
                               static_cast<long>(load<std::int32_t>(value)));
        break;
    case 'F':
        length = std::snprintf(text, TEXT_SIZE, "%*.*f", f.width, f.decimals,
                               static_cast<double>(load<float>(value)));
        break;
    default: break;
    }
    // A number too wide for its field would be drawn over whatever stands
    // beside it (a window's frame): the field shows '*' in every cell.
    if (length > f.width) {
        std::memset(text, '*', static_cast<std::size_t>(f.width));
        text[f.width] = '\0';
    }
    return text;
}

bool shows_too_wide(const Text &text, const Format &f) {
    return (f.type == 'I' || f.type == 'L' || f.type == 'F') && text[0] == '*';
}

void store_value(const Format &f, const char *text, void *value) {
    auto *out = static_cast<char *>(value);
    switch (f.type) {
    case 'S': {
        const std::size_t len = bounded_length(text, f.width);
        std::memcpy(out, text, len);
        out[len] = '\0';
        break;
    }
    case 'Y':
        out[0] = text[0];
        out[1] = '\0';
        break;
    case 'D': {
        std::int32_t day = 0;
        date_to_day(text, &day);
        save(value, day);
        break;
    }
    case 'I': save(value, low16(read_long(text))); break;
    case 'L': save(value, read_long(text)); break;
    case 'F': save(value, static_cast<float>(std::strtod(text, nullptr))); break;
    default: break;
    }
}

std::int32_t read_long(const char *text) {
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int16_t low16(std::int32_t value) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
    return static_cast<std::int16_t>(bits); // modular since C++20
}

} // namespace vantorel::field
