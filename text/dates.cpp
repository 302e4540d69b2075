// Date checking and the conversions between date texts and day numbers.
#include "text/dates.h"

#include "text/strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Days of each month, January first; February is always 29.
constexpr int month_length[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The standard decimal reading: blanks skipped, a sign, digits; no digits is 0.
int part_value(const char *part) {
    return static_cast<int>(std::strtol(part, nullptr, 10));
}

// Formats of day_to_date by order (rows) and separator style (columns).
constexpr const char *date_formats[4][3] = {
    {"%02d%02d%02d", "%02d-%02d-%02d", "%02d/%02d/%02d"},
    {"%02d%02d%02d", "%02d-%02d-%02d", "%02d/%02d/%02d"},
    {"%02d%02d%02d", "%02d-%02d-%02d", "%02d/%02d/%02d"},
    {"%02d%02d%04d", "%02d-%02d-%04d", "%02d/%02d/%04d"},
};

} // namespace

std::int16_t date_check(char *text) {
    if (!str_has_text(text)) return 1;

    int number[3] = {-1, -1, -1};
    int taken = 0;
    char part[3] = {};
    int part_len = 0;
    for (const char *p = text; *p && taken < 3; ++p) {
        const bool separator = *p == '-' || *p == '/';
        if (separator || part_len == 2) {
            if (part_len == 0) continue; // a leading or doubled separator
            part[part_len] = '\0';
            number[taken++] = part_value(part);
            part_len = 0;
            if (separator || taken == 3) continue;
        }
        part[part_len++] = *p;
    }
    if (part_len > 0 && taken < 3) {
        part[part_len] = '\0';
        number[taken++] = part_value(part);
    }

    const int month = number[0], day = number[1], year = number[2];
    if (month < 1 || month > 12 || day < 1 || day > month_length[month - 1] || year < 0) return 0;
    // Each number came from at most two characters, so the text is six.
    char normal[40];
    std::snprintf(normal, sizeof normal, "%02d%02d%02d", month, day, year);
    std::memcpy(text, normal, 7);
    return 1;
}

std::int32_t date_to_day(const char *text, std::int32_t *day) {
    if (!str_has_text(text)) return *day = 0;

    const bool slashes = str_find(text, "/") != 0;
    char part[3];
    const int month = part_value(str_mid(part, text, 1, 2));
    const int mday = part_value(str_mid(part, text, slashes ? 4 : 3, 2));
    const int year = part_value(str_mid(part, text, slashes ? 7 : 5, 2));

    const double full_year = year <= 60 ? year + 2000 : year + 1900;
    const double t = full_year + (month - 2.85) / 12;
    const double a = std::floor(367 * t);
    const double b = std::floor(t);
    const double e = std::floor(a - b - 0.75 * b + mday);
    return *day = static_cast<std::int32_t>(std::floor(e - 1.5) + 1721115);
}

char *day_to_date(char *dest, std::int32_t day, std::int16_t style, std::int16_t order) {
    if (order < 0 || order > 3) return dest;
    if (day == 0) {
        const int width = (style == 0 ? 6 : 8) + (order == 3 ? 2 : 0);
        return str_repeat(dest, " ", static_cast<std::int16_t>(width));
    }
    if (style < 0 || style > 2) return dest;

    const double x = static_cast<double>(day) - 1721117;
    const double y = std::floor((x - 0.2) / 365.25);
    const double d = x - std::floor(365.25 * y);
    const double m = std::floor((d - 0.5) / 30.6);
    const int mday = static_cast<int>(std::trunc(d - 30.6 * m + 0.5));
    const int k = m > 9 ? 1 : 0;
    const int month = static_cast<int>(m) + 3 - 12 * k;
    const int year = static_cast<int>(y) + k;
    const int yy = year >= 2000 ? year - 2000 : year - 1900;

    const char *format = date_formats[order][style];
    // dest holds 11 bytes; a day number far outside the calendar's domain
    // gives a longer text, which is cut there.
    switch (order) {
    case 0: std::snprintf(dest, 11, format, month, mday, yy); break;
    case 1: std::snprintf(dest, 11, format, yy, month, mday); break;
    case 2: std::snprintf(dest, 11, format, mday, month, yy); break;
    default: std::snprintf(dest, 11, format, month, mday, year); break;
    }
    return dest;
}
