// The field editor's checks: which characters a field takes, whether a real
// number fits its layout, and whether a converted value lies in the range
// its options give.
#include "entry/checks.h"

#include "dialogs/msgbox.h"
#include "entry/field.h"
#include "entry/field_format.h"
#include "screen/keyboard.h"
#include "text/dates.h"
#include "text/strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using vantorel::field::MAX_WIDTH;
using vantorel::field::Text;

namespace {

// The characters each type letter takes. Each set begins with a blank, so a
// blank may always be typed into these fields.
struct CharSet {
    char type;
    const char *chars;
};
constexpr CharSet char_sets[] = {
    {'Y', " YN"},          {'D', " 0123456789/-"}, {'I', " 0123456789-"},
    {'L', " 0123456789-"}, {'F', " 0123456789.-"},
};

bool in_list(const char *list, unsigned char ch) {
    for (; *list; ++list)
        if (static_cast<unsigned char>(*list) == ch) return true;
    return false;
}

// The two bound texts of "=min,max": min strictly between the first '='
// and the first ',', max everything after that ','. Without a ',' min is
// empty and max is the whole options string. Each is cut to 80 characters.
void cut_bounds(const char *options, std::int16_t equals, Text &low, Text &high) {
    const std::int16_t comma = str_find(options, ",");
    low[0] = '\0';
    if (comma == 0) {
        str_mid(high, options, 1, MAX_WIDTH);
        return;
    }
    const int between = comma - equals - 1;
    str_mid(low, options, static_cast<std::int16_t>(equals + 1),
            static_cast<std::int16_t>(between < MAX_WIDTH ? between : MAX_WIDTH));
    str_mid(high, options, static_cast<std::int16_t>(comma + 1), MAX_WIDTH);
}

// Range messages: two lines of at most 80 characters each; a longer
// number is cut.
using Message = char[2 * (MAX_WIDTH + 1)];

// Compares the value with the bounds as the type letter says; when it is
// out of range, writes the message and gives false.
bool in_range(char type, const Text &low, const Text &high, const void *value, Message &message) {
    switch (type) {
    case 'D': {
        std::int32_t lo = 0, hi = 0;
        date_to_day(low, &lo);
        date_to_day(high, &hi);
        const auto v = vantorel::field::load<std::int32_t>(value);
        if (lo <= v && v <= hi) return true;
        Text lo_text, hi_text;
        std::snprintf(message, sizeof message, "Date Must Be Between\r%s and %s",
                      day_to_date(lo_text, lo, 2, 0), day_to_date(hi_text, hi, 2, 0));
        return false;
    }
    case 'I': {
        const std::int16_t lo = vantorel::field::low16(vantorel::field::read_long(low));
        const std::int16_t hi = vantorel::field::low16(vantorel::field::read_long(high));
        const auto v = vantorel::field::load<std::int16_t>(value);
        if (lo <= v && v <= hi) return true;
        std::snprintf(message, sizeof message, "Number Must Be Between\r%d and %d", lo, hi);
        return false;
    }
    case 'L': {
        const long lo = vantorel::field::read_long(low);
        const long hi = vantorel::field::read_long(high);
        const long v = vantorel::field::load<std::int32_t>(value);
        if (lo <= v && v <= hi) return true;
        std::snprintf(message, sizeof message, "Number Must Be Between\r%ld and %ld", lo, hi);
        return false;
    }
    case 'F': {
        const double lo = std::strtod(low, nullptr);
        const double hi = std::strtod(high, nullptr);
        const double v = vantorel::field::load<float>(value);
        if (lo <= v && v <= hi) return true;
        std::snprintf(message, sizeof message, "Number Must Be Between\r%f and %f", lo, hi);
        return false;
    }
    default: return false; // S and Y fields have no range
    }
}

} // namespace

bool fld_char_ok(char type, unsigned char ch, const char *options) {
    if (type == 'S') {
        const std::int16_t equals = str_find(options, OPTION_ALLOWED);
        return equals == 0 || in_list(options + equals, ch);
    }
    for (const CharSet &set : char_sets)
        if (set.type == type) return in_list(set.chars, ch);
    return false;
}

bool fld_float_ok(const char *text, std::int16_t width, std::int16_t decimals) {
    // Counted in place, blanks (bytes 1 to 32) left out, so a text of any
    // length is judged whole.
    int before = 0, after = 0;
    bool point = false;
    for (const char *p = text; *p; ++p) {
        if (static_cast<unsigned char>(*p) <= 32) continue;
        if (*p == '.' && !point)
            point = true;
        else
            ++(point ? after : before); // a second point counts as a decimal
    }
    return before <= width - decimals - 1 && after <= decimals;
}

bool fld_range_ok(const char *format, const char *options, const void *value) {
    const std::int16_t equals = str_find(options, OPTION_ALLOWED);
    if (equals == 0 || (last_key != KEY_ENTER && last_key != KEY_DOWN && last_key != KEY_UP))
        return true;

    Text low, high;
    cut_bounds(options, equals, low, high);
    Message message = "";
    const char type = static_cast<char>(str_upper(format[0]));
    if (in_range(type, low, high, value, message)) return true;
    if (message[0]) msg_box(BOX_BESIDE_CURSOR, BOX_KEY_PASSES, " Entry Error ", message);
    return false;
}
