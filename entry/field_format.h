// The field editor's small language, shared by the editor and its checks:
// a format string read into a type letter and a width, and the conversions
// between the caller's variable and the text that is edited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantorel::field {

// The caller's variable of type T behind value, which need not be aligned
// for T.
template <typename T> T load(const void *value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The edited text: at most 80 characters (one screen row) and the
// terminator. A number formatted longer than that is cut here.
inline constexpr int TEXT_SIZE = 81;
using Text = char[TEXT_SIZE];

// The widest field: one screen row.
inline constexpr int MAX_WIDTH = TEXT_SIZE - 1;

struct Format {
    char type;    // 'S', 'Y', 'D', 'I', 'L' or 'F'; 0 for any other letter
    int width;    // cells of the field, 1 to MAX_WIDTH; 0 when the format gives none
    int whole;    // F: places before the point (w); 0 for the other types
    int decimals; // F: places after the point (d); 0 for the other types
};

// Reads a format string: the type letter in either case, then for S, I and
// L a width read as a decimal real and truncated, for F "w.d" (width
// w + d + 1; without a point both are 0), for Y always 1 and for D always
// 8. Widths above MAX_WIDTH are cut to it.
Format read_format(const char *format);

// The bytes of the caller's variable that a range check can refuse: 4 for
// D, L and F, 2 for I, 0 for S, Y and unknown types; never above
// MAX_CHECKED_SIZE.
inline constexpr std::size_t MAX_CHECKED_SIZE = 4;
std::size_t checked_value_size(const Format &f);

// Builds the text shown for the caller's variable: S left-justified in the
// width (at most width characters of the value are read), Y its first
// character or a blank, D MM/DD/YY or 8 blanks for day 0, I and L right-
// justified decimal, F right-justified with d decimals. The text is as wide
// as the field: a number too wide for it (a stored -128 in a field one
// wide) shows as '*' in every cell. Unknown types give "". Returns text.
char *format_value(Text &text, const Format &f, const void *value);

// Whether text, built by format_value, stands for a number too wide for the
// field.
bool shows_too_wide(const Text &text, const Format &f);

// Stores text into the caller's variable: S the first width characters and
// a terminator, Y the first character and a terminator, D the day number
// of the (already checked) date text, I the low 16 bits of the decimal
// long integer, L the long integer, F the real in single precision.
void store_value(const Format &f, const char *text, void *value);

// The standard decimal reading of a long integer: blanks skipped, a sign,
// digits up to the first other character, no digits giving 0; values past
// the 32-bit range stand at its ends.
std::int32_t read_long(const char *text);

// The low 16 bits of a long integer, as a signed 16-bit integer.
std::int16_t low16(std::int32_t value);

} // namespace vantorel::field
