// The UTF-8 decoder: each form a character may take, each way bytes fail
// to be one, and what a stream or a whole text does with the result; and
// the code page 437 form of a UTF-8 name, which reads through it.
#include "console/cp437.h"
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

constexpr Utf8Status ok = Utf8Status::character;
constexpr Utf8Status bad = Utf8Status::ill_formed;
constexpr Utf8Status cut = Utf8Status::incomplete;

std::string hex(const std::string &bytes) {
    std::ostringstream out;
    out << std::hex << std::uppercase << std::setfill('0');
    for (const unsigned char b : bytes) out << std::setw(2) << static_cast<int>(b) << ' ';
    return out.str();
}

TEST(Utf8, DecodesOneCharacterAndSaysHowManyBytesItTook) {
    struct Case {
        std::string bytes;
        Utf8Status status;
        char32_t code_point;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", ok, U'A', 1},
        {"Ab", ok, U'A', 1},
        {std::string(1, '\0'), ok, 0, 1},
        {"\x7F", ok, 0x7F, 1},
        {"\xC2\x80", ok, 0x80, 2},
        {"\xC3\x87", ok, U'Ç', 2},
        {"\xC3\xA7.plt", ok, U'ç', 2},
        {"\xDF\xBF", ok, 0x7FF, 2},
        {"\xE0\xA0\x80", ok, 0x800, 3},
        {"\xE2\x95\x90", ok, U'═', 3},
        {"\xEF\xBF\xBF", ok, 0xFFFF, 3},
        {"\xF0\x90\x80\x80", ok, 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", ok, 0x10FFFF, 4},
        // Bytes that begin no character.
        {"\x80", bad, 0, 1},
        {"\xBF\x41", bad, 0, 1},
        {"\xC0\xBF", bad, 0, 1},
        {"\xC1\x81", bad, 0, 1},
        {"\xF5\x80\x80\x80", bad, 0, 1},
        {"\xFF", bad, 0, 1},
        // A byte that continues nothing before the sequence is whole.
        {"\xC3\x41", bad, 0, 1},
        {"\xE2\x95\x41", bad, 0, 2},
        {"\xF0\x90\x80\xC3", bad, 0, 3},
        // Whole sequences that are no character.
        {"\xE0\x80\x80", bad, 0, 3},
        {"\xF0\x8F\xBF\xBF", bad, 0, 4},
        {"\xED\xA0\x80", bad, 0, 3},
        {"\xED\xBF\xBF", bad, 0, 3},
        {"\xF4\x90\x80\x80", bad, 0, 4},
        // Cut short by the end of the bytes.
        {"", cut, 0, 0},
        {"\xC3", cut, 0, 1},
        {"\xE2\x95", cut, 0, 2},
        {"\xF0\x90\x80", cut, 0, 3},
        {"\xE0\x80", cut, 0, 2},
    };
    for (const Case &c : cases) {
        const auto *s = reinterpret_cast<const unsigned char *>(c.bytes.data());
        const Utf8Char got = utf8_decode(s, c.bytes.size());
        EXPECT_EQ(got.status, c.status) << hex(c.bytes);
        EXPECT_EQ(got.code_point, c.code_point) << hex(c.bytes);
        EXPECT_EQ(got.length, c.length) << hex(c.bytes);
    }
}

// A name in UTF-8 as the screen shows it: each character the code page has
// as its byte, and '?' for each sequence that is no character, for each
// character it lacks and for control codes; cut to the buffer.
TEST(Utf8, ANameReadsAsCodePage437) {
    const struct {
        const char *text;
        std::size_t size;
        const char *want;
    } cases[] = {
        {"DEMO.plt", 16, "DEMO.plt"},
        {"\xC3\x87.plt", 16, "\x80.plt"},
        {"\xC3\xA7\xE2\x95\x90", 16, "\x87\xCD"},
        {"a\xE2\x82\xAC"
         "b",
         16, "a?b"},
        {"a\x01"
         "b",
         16, "a?b"},
        {"\xE0\x80\x80x", 16, "?x"},
        {"\xED\xA0\x80x", 16, "?x"},
        {"\xC3\x41", 16, "?A"},
        {"\x80\x80", 16, "??"},
        {"ab\xE2\x95", 16, "ab?"},
        {"abcdef", 4, "abc"},
        {"", 4, ""},
    };
    for (const auto &c : cases) {
        char out[16];
        std::memset(out, 'X', sizeof out);
        cp437_from_utf8(c.text, out, c.size);
        EXPECT_STREQ(out, c.want) << hex(c.text);
    }
}

} // namespace
