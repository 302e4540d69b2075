// Fixed-width justification and repetition: str_center, str_left, str_right
// and str_repeat, including the inputs no caller passes (a source longer than
// the width, a negative width), which must stay inside the destination.
#include "text/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Justify = char *(*)(char *, const char *, std::int16_t);

struct JustifyCase {
    const char *src;
    int width;
    const char *left, *center, *right;
};

constexpr JustifyCase justify_cases[] = {
    {"abc", 10, "abc       ", "   abc    ", "       abc"},
    {"abcd", 10, "abcd      ", "   abcd   ", "      abcd"},
    {"", 3, "   ", "   ", "   "},
    {"", 0, "", "", ""},
    {"exact", 5, "exact", "exact", "exact"},
    {"ab", 3, "ab ", "ab ", " ab"}, // odd difference: the spare blank goes right
    {"a", 2, "a ", "a ", " a"},
    {"42", 5, "42   ", " 42  ", "   42"},
    {"Y", 3, "Y  ", " Y ", "  Y"},
    {"Main Menu", 23, "Main Menu              ", "       Main Menu       ",
     "              Main Menu"},
    {" Status Change ", 23, " Status Change         ", "     Status Change     ",
     "         Status Change "},
    {"\xC4\xB1", 4, "\xC4\xB1  ", " \xC4\xB1 ", "  \xC4\xB1"},
};

TEST(Justify, PlacesTheSourceInExactlyWidthCharacters) {
    const struct {
        const char *name;
        Justify fn;
        const char *JustifyCase::*want;
    } routines[] = {
        {"str_left", str_left, &JustifyCase::left},
        {"str_center", str_center, &JustifyCase::center},
        {"str_right", str_right, &JustifyCase::right},
    };
    for (const auto &r : routines)
        for (const auto &c : justify_cases) {
            char dest[40];
            std::memset(dest, '#', sizeof dest);
            char *got = r.fn(dest, c.src, static_cast<std::int16_t>(c.width));
            EXPECT_EQ(got, dest) << r.name << " src='" << c.src << "'";
            EXPECT_STREQ(dest, c.*r.want) << r.name << " src='" << c.src << "' width=" << c.width;
            EXPECT_EQ(dest[c.width + 1], '#') << r.name << " wrote past the terminator";
        }
}

TEST(Justify, ReplacesWhateverTheDestinationHeld) {
    char dest[40] = "a much longer earlier text, left here";
    EXPECT_STREQ(str_center(dest, "ab", 6), "  ab  ");
    EXPECT_STREQ(str_left(dest, "xyz", 4), "xyz ");
    EXPECT_STREQ(str_right(dest, "", 2), "  ");
}

// A destination of exactly width + 1 bytes, followed by guard bytes that no
// routine may touch.
struct Guarded {
    static constexpr int guard = 16;
    char bytes[64 + guard];
    int size;

    explicit Guarded(int n) : size(n) { std::memset(bytes, 'G', sizeof bytes); }
    char *data() { return bytes; }
    bool guard_intact() const {
        for (int i = size; i < size + guard; ++i)
            if (bytes[i] != 'G') return false;
        return true;
    }
};

TEST(Justify, InputsNoCallerPassesStayInsideTheDestination) {
    const struct {
        const char *src;
        int width;
        const char *want; // the same for all three routines
    } cases[] = {
        {"abcdefgh", 5, "abcde"}, {"abcdefgh", 0, ""}, {"abc", -1, ""},
        {"abc", -32768, ""},      {"xy", 1, "x"},
    };
    for (Justify fn : {str_left, str_center, str_right})
        for (const auto &c : cases) {
            Guarded dest(c.width > 0 ? c.width + 1 : 1);
            fn(dest.data(), c.src, static_cast<std::int16_t>(c.width));
            EXPECT_STREQ(dest.data(), c.want) << "src=" << c.src << " width=" << c.width;
            EXPECT_TRUE(dest.guard_intact()) << "src=" << c.src << " width=" << c.width;
        }
}

TEST(Repeat, JoinsThePieceCountTimes) {
    const struct {
        const char *piece;
        int count;
        const char *want;
    } cases[] = {
        {"ab", 3, "ababab"}, {" ", 6, "      "}, {"\xC4", 4, "\xC4\xC4\xC4\xC4"},
        {"x", 1, "x"},       {"ab", 0, ""},      {"ab", -1, ""},
        {"ab", -32768, ""},  {"", 5, ""},        {"", 0, ""},
    };
    for (const auto &c : cases) {
        Guarded dest(static_cast<int>(std::strlen(c.want)) + 1);
        char *got = str_repeat(dest.data(), c.piece, static_cast<std::int16_t>(c.count));
        EXPECT_EQ(got, dest.data());
        EXPECT_STREQ(got, c.want) << "piece='" << c.piece << "' count=" << c.count;
        EXPECT_TRUE(dest.guard_intact()) << "piece='" << c.piece << "' count=" << c.count;
    }
}

TEST(Repeat, BuildsTheLongestFrameRow) {
    char dest[81];
    std::memset(dest, '#', sizeof dest);
    str_repeat(dest, "\xCD", 80);
    EXPECT_EQ(std::string(dest), std::string(80, '\xCD'));
}

} // namespace
