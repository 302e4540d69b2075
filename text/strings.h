// String helpers: fixed-width justification and repetition, substrings,
// overwriting, search, trimming and the emptiness test.
//
// Texts are NUL-terminated 8-bit strings. Positions are 1-based. A blank is
// any byte from 1 to 32 (space and the control characters). Routines that
// fill a buffer write into the caller's buffer and return it, so a call can
// stand as the text argument of a screen write.
#pragma once

#include <cstdint>

// Justify src in a field of width characters: dest becomes exactly width
// characters (src and blanks) and a terminator, so it needs width + 1
// bytes. str_center puts the odd blank on the right. A src longer than the
// width keeps its first width characters; a negative width gives "".
char *str_center(char *dest, const char *src, std::int16_t width);
char *str_left(char *dest, const char *src, std::int16_t width);
char *str_right(char *dest, const char *src, std::int16_t width);

// dest becomes piece written count times (count 0 or less: ""). dest needs
// count x strlen(piece) + 1 bytes.
char *str_repeat(char *dest, const char *piece, std::int16_t count);

// dest becomes at most count characters of src from position start (1-based),
// fewer when src ends first; count 0 or less, or a start past the end, give
// "". dest needs count + 1 bytes. A start below 1 counts from 1.
char *str_mid(char *dest, const char *src, std::int16_t start, std::int16_t count);

// Overwrites dest's characters from position pos with those of src; writes
// no terminator, so dest keeps its length. Characters that would fall past
// dest's terminator are not written.
char *str_poke(char *dest, const char *src, std::int16_t pos);

// The 1-based position of the first occurrence of pattern in text, 0 when
// there is none; an empty pattern is found at 1. With fold nonzero both
// texts are first upper-cased in place (a to z only) and stay so.
std::int16_t str_find(char *text, char *pattern, char fold);

// The same search without folding, for texts that are only read.
std::int16_t str_find(const char *text, const char *pattern);

// Removes blanks in place by mode, upper or lower case: 'A' everywhere, 'B'
// at the beginning, 'E' at the end; any other letter changes nothing.
// Returns text.
char *str_trim(char mode, char *text);

// The modes str_trim takes.
inline constexpr char TRIM_ALL = 'A';
inline constexpr char TRIM_BEGINNING = 'B';
inline constexpr char TRIM_END = 'E';

// 1 when text holds a byte above 32, else 0.
std::int16_t str_has_text(const char *text);

// The capital of a letter a to z; every other code as it is.
constexpr int str_upper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
