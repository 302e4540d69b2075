// The checks the field editor makes: on each typed character, on the layout
// of a real number, and on the range of a converted value.
#pragma once

#include <cstdint>

// True when the character (a code from 32 to 128) may be typed into a field
// of type letter type (upper case) with these options: for S every
// character, or with "=" only those after the first "=" (case-sensitive);
// " YN" for Y, " 0123456789/-" for D, " 0123456789-" for I and L,
// " 0123456789.-" for F; none for any other letter.
bool fld_char_ok(char type, unsigned char ch, const char *options);

// True when text fits a real field of width characters (w + d + 1) with
// decimals places after the point: blanks are left out, at most w
// characters before the first point and decimals after it.
bool fld_float_ok(const char *text, std::int16_t width, std::int16_t decimals);

// True when the value (the caller's variable of the format's type, already
// holding the converted entry) lies in the range "=min,max" of options,
// bounds included, or when no range applies or last_key is not Enter, Up
// or Down. The bounds are read as dates for D, 16-bit integers for I (the
// low 16 bits of the long integer written), long integers for L and reals
// for F. Otherwise shows " Entry Error " with the range ("Number Must Be
// Between\r0 and 20") beside the cursor, leaves the key that closes it
// queued, and gives false; S, Y and other letters give false silently.
bool fld_range_ok(const char *format, const char *options, const void *value);
