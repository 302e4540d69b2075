// Substrings, overwriting, search, trimming and the emptiness test:
// str_mid, str_poke, str_find, str_trim and str_has_text.
#include "text/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Mid, CopiesAtMostCountCharactersFromStart) {
    const struct {
        const char *src;
        int start, count;
        const char *want;
    } cases[] = {
        {"ABCDEF", 2, 3, "BCD"},  {"ABCDEF", 5, 10, "EF"},    {"ABCDEF", 6, 1, "F"},
        {"ABCDEF", 7, 2, ""},     {"ABCDEF", 100, 2, ""},     {"ABCDEF", 1, 0, ""},
        {"ABCDEF", 1, -3, ""},    {"ABCDEF", 1, 6, "ABCDEF"}, {"", 1, 5, ""},
        {"12/25/93", 4, 2, "25"}, {"12/25/93", 7, 2, "93"},   {"122593", 5, 2, "93"},
        {"122593", 1, 2, "12"},   {"S8", 2, 10, "8"},         {"=0,9999999", 4, 7, "9999999"},
    };
    for (const auto &c : cases) {
        char dest[16];
        std::memset(dest, '#', sizeof dest);
        char *got = str_mid(dest, c.src, static_cast<std::int16_t>(c.start),
                            static_cast<std::int16_t>(c.count));
        EXPECT_EQ(got, dest);
        EXPECT_STREQ(dest, c.want)
            << "src=" << c.src << " start=" << c.start << " count=" << c.count;
        const std::size_t room = c.count > 0 ? static_cast<std::size_t>(c.count) + 1 : 1;
        for (std::size_t i = room; i < sizeof dest; ++i)
            EXPECT_EQ(dest[i], '#') << "wrote past count + 1 bytes: src=" << c.src;
    }
}

TEST(Poke, OverwritesInPlaceAndKeepsTheLength) {
    const struct {
        const char *dest, *src;
        int pos;
        const char *want;
    } cases[] = {
        {"ABCDEF", "xy", 3, "ABxyEF"},
        {"ABCDEF", "xy", 1, "xyCDEF"},
        {"ABCDEF", "xy", 5, "ABCDxy"},
        {"ABCDEF", "", 2, "ABCDEF"},
        {"ABC", "xyz", 1, "xyz"},
        // past the end of the destination's text: only what fits is written
        {"ABC", "xyz", 2, "Axy"},
        {"ABC", "xyz", 4, "ABC"},
        {"ABC", "xyz", 40, "ABC"},
        {"", "xyz", 1, ""},
    };
    for (const auto &c : cases) {
        char dest[16];
        std::memset(dest, 'G', sizeof dest);
        std::strcpy(dest, c.dest);
        char *got = str_poke(dest, c.src, static_cast<std::int16_t>(c.pos));
        EXPECT_EQ(got, dest);
        EXPECT_STREQ(dest, c.want) << "poke '" << c.src << "' at " << c.pos << " of " << c.dest;
        for (std::size_t i = std::strlen(c.dest) + 1; i < sizeof dest; ++i)
            EXPECT_EQ(dest[i], 'G') << "poke '" << c.src << "' at " << c.pos << " of " << c.dest;
    }
}

TEST(Find, GivesTheFirstOccurrenceWithoutFolding) {
    const struct {
        const char *text, *pattern;
        int want;
    } cases[] = {
        {"12/25/93", "/", 3}, {"ABAB", "B", 2},    {"ABAB", "AB", 1},  {"ABAB", "BAB", 2},
        {"ab", "abc", 0},     {"abc", "", 1},      {"", "", 1},        {"", "a", 0},
        {"Hello", "ELL", 0},  {"Hello", "llo", 3}, {"Hello", "o", 5},  {"=0,20", ",", 3},
        {"a", "a", 1},        {"aaab", "aab", 2},  {"ab", "b\xB1", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(str_find(c.text, c.pattern), c.want) << c.pattern << " in " << c.text;
        char text[16], pattern[16];
        std::strcpy(text, c.text);
        std::strcpy(pattern, c.pattern);
        EXPECT_EQ(str_find(text, pattern, 0), c.want) << c.pattern << " in " << c.text;
        EXPECT_STREQ(text, c.text) << "fold 0 changed the searched text";
        EXPECT_STREQ(pattern, c.pattern) << "fold 0 changed the pattern";
    }
}

TEST(Find, FoldingUpperCasesBothTextsInPlace) {
    const struct {
        const char *text, *pattern;
        char fold;
        int want;
        const char *text_after, *pattern_after;
    } cases[] = {
        {"Hello", "ELL", 1, 2, "HELLO", "ELL"},
        {"Hello", "ell", 1, 2, "HELLO", "ELL"},
        {"abc", "xyz", 1, 0, "ABC", "XYZ"}, // folded even when nothing is found
        {"ab", "abc", 'Y', 0, "AB", "ABC"}, // any nonzero flag folds
        // only a to z fold: the neighbours of the range and bytes above 127 stay
        {"`az{\x82\xE1", "AZ{", 1, 2, "`AZ{\x82\xE1", "AZ{"},
        {"Nav Yes", "y", 1, 5, "NAV YES", "Y"},
    };
    for (const auto &c : cases) {
        char text[16], pattern[16];
        std::strcpy(text, c.text);
        std::strcpy(pattern, c.pattern);
        EXPECT_EQ(str_find(text, pattern, c.fold), c.want) << c.pattern << " in " << c.text;
        EXPECT_STREQ(text, c.text_after) << c.pattern << " in " << c.text;
        EXPECT_STREQ(pattern, c.pattern_after) << c.pattern << " in " << c.text;
    }
}

TEST(Trim, RemovesBlanksByMode) {
    const struct {
        char mode;
        const char *text, *want;
    } cases[] = {
        {'A', " a b ", "ab"},
        {'a', " a b ", "ab"},
        {'A', "\ta\rb\x01", "ab"},
        {'B', "  ab ", "ab "},
        {'b', "  ab ", "ab "},
        {'B', "\t\r ab", "ab"},
        {'E', " ab  ", " ab"},
        {'e', " ab  ", " ab"},
        {'E', "ab\r\n\t", "ab"},
        {'A', "", ""},
        {'B', "", ""},
        {'E', "", ""},
        {'A', "  \t ", ""},
        {'B', "  \t ", ""},
        {'E', "  \t ", ""},
        {'A', "\xB1 \xB1", "\xB1\xB1"},
        {'B', " \xB1", "\xB1"},
        {'E', "\xFF ", "\xFF"},
        {'A', "Ann Lee", "AnnLee"},
        {'E', "abc", "abc"},
        {'B', "abc", "abc"},
        // any other letter leaves the text as it was
        {'X', " a b ", " a b "},
        {'x', " a b ", " a b "},
        {'C', "  ", "  "},
        {'\0', " a ", " a "},
    };
    for (const auto &c : cases) {
        char text[16];
        std::strcpy(text, c.text);
        char *got = str_trim(c.mode, text);
        EXPECT_EQ(got, text);
        EXPECT_STREQ(text, c.want)
            << "mode=" << (c.mode ? c.mode : '0') << " text='" << c.text << "'";
    }
}

TEST(HasText, IsOneForAnyByteAbove32) {
    const struct {
        const char *text;
        int want;
    } cases[] = {
        {"", 0},     {" ", 0},    {" \t\r\n", 0}, {"\x01\x1F ", 0}, {"a", 1},    {"  !", 1},
        {"\x21", 1}, {"\x7F", 1}, {"\x80", 1},    {"\xB1", 1},      {"\xFF", 1}, {"  x  ", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str_has_text(c.text), c.want)
            << "text bytes: " << testing::PrintToString(std::string(c.text));
}

} // namespace
