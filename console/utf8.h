// UTF-8, as terminals, browsers and file names write text: the one decoder
// of the program, for every place that reads it.
#pragma once

#include <cstddef>
#include <cstdint>

// What the bytes at a position begin.
enum class Utf8Status : std::uint8_t {
    character,  // one well-formed character
    ill_formed, // no character: its bytes are to be skipped
    incomplete, // the start of a character, cut short where the bytes end
};

struct Utf8Char {
    Utf8Status status;
    char32_t code_point; // the character's, when status is character; otherwise 0
    std::size_t length;  // the bytes it takes (see utf8_decode)
};

// Decodes the character that the n bytes at s begin with. Well-formed is a
// code point up to U+10FFFF, no surrogate, in its shortest form; its length
// is that of its sequence. Ill-formed, with the length to skip:
// - a byte that begins no sequence (a continuation byte, C0h, C1h, F5h to
//   FFh): 1;
// - a lead byte followed, before its sequence is whole, by a byte that is
//   no continuation byte: the bytes before that one;
// - a whole sequence that gives a longer form than the shortest (E0h 80h
//   80h), a surrogate (EDh A0h 80h) or a code point past U+10FFFF: the
//   whole sequence.
// Incomplete: the n bytes are a lead byte and continuation bytes, fewer than
// it needs (n itself when n is 0). A caller reading a stream waits for the
// next byte; one reading a whole text takes it as ill-formed.
Utf8Char utf8_decode(const unsigned char *s, std::size_t n);
