// Decoding UTF-8 by the forms its lead bytes begin.
#include "console/utf8.h"

namespace {

// The sequences of one to four bytes. Columns: the lowest and highest lead
// byte of the form, its length, the bits the lead byte carries and the
// least code point the form may give (below it, a longer form than the
// shortest).
struct Form {
    unsigned char first_lead, last_lead;
    std::size_t length;
    unsigned char lead_bits;
    char32_t least;
};
constexpr Form forms[] = {
    {0x00, 0x7F, 1, 0x7F, 0x0},
    {0xC2, 0xDF, 2, 0x1F, 0x80},
    {0xE0, 0xEF, 3, 0x0F, 0x800},
    {0xF0, 0xF4, 4, 0x07, 0x10000},
};

constexpr bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

constexpr bool is_scalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

Utf8Char decode_form(const Form &form, const unsigned char *s, std::size_t n) {
    char32_t c = s[0] & form.lead_bits;
    for (std::size_t i = 1; i < form.length; ++i) {
        if (i == n) return Utf8Char{Utf8Status::incomplete, 0, n};
        if (!is_continuation(s[i])) return Utf8Char{Utf8Status::ill_formed, 0, i};
        c = c << 6 | (s[i] & 0x3Fu);
    }
    if (c < form.least || !is_scalar(c)) return Utf8Char{Utf8Status::ill_formed, 0, form.length};
    return Utf8Char{Utf8Status::character, c, form.length};
}

} // namespace

Utf8Char utf8_decode(const unsigned char *s, std::size_t n) {
    if (n == 0) return Utf8Char{Utf8Status::incomplete, 0, 0};
    for (const Form &form : forms)
        if (s[0] >= form.first_lead && s[0] <= form.last_lead) return decode_form(form, s, n);
    return Utf8Char{Utf8Status::ill_formed, 0, 1};
}
