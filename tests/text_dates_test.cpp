// Dates: date_check on typed texts, date_to_day and day_to_date on the
// worked examples and the ends of the two-digit-year window, and the round
// trip over every day from 1961-01-01 to 2060-12-31 against a calendar walk
// of the test's own.
#include "text/dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(DateCheck, NormalisesValidDatesToMMDDYY) {
    const struct {
        const char *text, *want;
    } cases[] = {
        {"122593", "122593"},     {"12/25/93", "122593"},  {"12-25-93", "122593"},
        {"/12/25/93", "122593"},  {"12//25/93", "122593"}, {"12/25/93/7", "122593"},
        {"1/2/93", "010293"},     {"1 2 93", "010293"},    {"1-2-3", "010203"},
        {"12/25/1993", "122519"}, // a part holds two characters: the year is 19
        {"2/29/93", "022993"},    {"02/29/00", "022900"},  {"2/29/61", "022961"},
        {"010161", "010161"},     {"123160", "123160"},    {"123199", "123199"},
        {"01/31/00", "013100"},   {"1/31/99", "013199"},   {"3/31/60", "033160"},
        {"4/30/93", "043093"},    {"6/30/93", "063093"},   {"9/30/93", "093093"},
        {"11/30/93", "113093"},   {"5/31/93", "053193"},   {"7/31/93", "073193"},
        {"8/31/93", "083193"},    {"10/31/93", "103193"},  {"12/31/93", "123193"},
        {"1/1/0", "010100"},      {"12-31-99", "123199"},  {"-1-1-1", "010101"},
        {" 1/ 2/ 3", "010203"},   {"1/2/3xyz", "010203"},
    };
    for (const auto &c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        EXPECT_EQ(date_check(text), 1) << "text='" << c.text << "'";
        EXPECT_STREQ(text, c.want) << "text='" << c.text << "'";
    }
}

TEST(DateCheck, RefusesInvalidDatesAndLeavesTheText) {
    const char *cases[] = {
        "2/30/93",  "2/31/93", "4/31/93",  "6/31/93", "9/31/93", "11/31/93", "1/32/93",
        "13/01/93", "0/1/93",  "00/01/93", "1/0/93",  "1/00/93", "99/99/99", "1225",
        "12593",    "12/25",   "12",       "/",       "//",      "-/-",      "1//",
        "a/b/c",    "x",       "12/25/",   "ab1293",  "1/1/-",   "1//1",
    };
    for (const char *c : cases) {
        char text[32];
        std::strcpy(text, c);
        EXPECT_EQ(date_check(text), 0) << "text='" << c << "'";
        EXPECT_STREQ(text, c) << "a refused text must stay as typed";
    }
}

TEST(DateCheck, AcceptsBlankTextsAsTheEmptyDate) {
    for (const char *c : {"", " ", "      ", "\t\r "}) {
        char text[16];
        std::strcpy(text, c);
        EXPECT_EQ(date_check(text), 1) << "text bytes: " << testing::PrintToString(std::string(c));
        EXPECT_STREQ(text, c);
    }
}

TEST(DateToDay, GivesTheDayNumbersOfTheWorkedExamples) {
    const struct {
        const char *text;
        std::int32_t want;
    } cases[] = {
        {"", 0},
        {"      ", 0},
        {"122593", 2449360},
        {"12/25/93", 2449360},
        {"123199", 2451557},
        {"010100", 2451558},
        {"010161", 2437314}, // 61 is 1961, the first day of the window
        {"123160", 2473838}, // 60 is 2060, the last
        {"12/31/60", 2473838},
        {"01/01/61", 2437314},
        {"022993", 2449061}, // no leap year: runs on into March 1
        {"030193", 2449061},
        {"043193", 2449122}, // April 31 is May 1
        {"050193", 2449122},
        {"022900", 2451617}, // 2000 is a leap year: February 29 is its own day
        {"030100", 2451618},
    };
    for (const auto &c : cases) {
        std::int32_t stored = -1;
        EXPECT_EQ(date_to_day(c.text, &stored), c.want) << "text='" << c.text << "'";
        EXPECT_EQ(stored, c.want) << "text='" << c.text << "'";
    }
}

TEST(DayToDate, WritesEveryOrderAndStyle) {
    const struct {
        std::int32_t day;
        int style, order;
        const char *want;
    } cases[] = {
        {2449360, 0, 0, "122593"},
        {2449360, 1, 0, "12-25-93"},
        {2449360, 2, 0, "12/25/93"},
        {2449360, 0, 1, "931225"},
        {2449360, 1, 1, "93-12-25"},
        {2449360, 2, 1, "93/12/25"},
        {2449360, 0, 2, "251293"},
        {2449360, 1, 2, "25-12-93"},
        {2449360, 2, 2, "25/12/93"},
        {2449360, 0, 3, "12251993"},
        {2449360, 1, 3, "12-25-1993"},
        {2449360, 2, 3, "12/25/1993"},
        {2451558, 2, 0, "01/01/00"},
        {2451557, 2, 0, "12/31/99"},
        {2451558, 2, 3, "01/01/2000"},
        {2437314, 2, 3, "01/01/1961"},
        {2437314, 0, 0, "010161"},
        {2473838, 2, 0, "12/31/60"},
        {2473838, 2, 3, "12/31/2060"},
        {2449061, 2, 0, "03/01/93"},
        {2451617, 2, 0, "02/29/00"},
        // day 0 is the empty date: blanks as wide as the date would be
        {0, 0, 0, "      "},
        {0, 2, 0, "        "},
        {0, 1, 1, "        "},
        {0, 0, 2, "      "},
        {0, 0, 3, "        "},
        {0, 1, 3, "          "},
        {0, 2, 3, "          "},
        {0, 3, 0, "        "},
        {0, -1, 3, "          "},
    };
    for (const auto &c : cases) {
        char dest[16];
        std::memset(dest, '#', sizeof dest);
        char *got = day_to_date(dest, c.day, static_cast<std::int16_t>(c.style),
                                static_cast<std::int16_t>(c.order));
        EXPECT_EQ(got, dest);
        EXPECT_STREQ(dest, c.want)
            << "day=" << c.day << " style=" << c.style << " order=" << c.order;
    }
}

TEST(DayToDate, LeavesTheDestinationWithoutAFormat) {
    const struct {
        std::int32_t day;
        int style, order;
    } cases[] = {
        {2449360, 3, 0}, {2449360, -1, 0}, {2449360, 0, 4}, {2449360, 2, -1},
        {0, 0, 4},       {0, 2, -1},       {0, 1, 100},
    };
    for (const auto &c : cases) {
        char dest[16] = "untouched";
        day_to_date(dest, c.day, static_cast<std::int16_t>(c.style),
                    static_cast<std::int16_t>(c.order));
        EXPECT_STREQ(dest, "untouched")
            << "day=" << c.day << " style=" << c.style << " order=" << c.order;
    }
}

// date_check writes 7 bytes and day_to_date at most 11, whatever they are
// given, so exact-size destinations followed by guard bytes stay intact.
TEST(Dates, WritesStayInsideTheStatedSizes) {
    {
        char text[7 + 8];
        std::memset(text, 'G', sizeof text);
        std::strcpy(text, "1-2-3");
        ASSERT_EQ(date_check(text), 1);
        EXPECT_STREQ(text, "010203");
        for (std::size_t i = 7; i < sizeof text; ++i) EXPECT_EQ(text[i], 'G') << "index " << i;
    }
    for (std::int32_t day : {2449360, INT_MAX, INT_MIN, 1, -1}) {
        char dest[11 + 8];
        std::memset(dest, 'G', sizeof dest);
        day_to_date(dest, day, 2, 3);
        EXPECT_LE(std::strlen(dest), 10U) << "day=" << day;
        for (std::size_t i = 11; i < sizeof dest; ++i)
            EXPECT_EQ(dest[i], 'G') << "day=" << day << " index " << i;
    }
}

// The calendar as the test knows it: Gregorian months and leap years.
int days_in_month(int year, int month) {
    static constexpr int length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : length[month - 1];
}

TEST(Dates, DayNumbersAndTextsAreInverseOverTheWholeWindow) {
    std::int32_t expected_day = 2437314; // 1961-01-01
    long days = 0;
    for (int year = 1961; year <= 2060; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int mday = 1; mday <= days_in_month(year, month); ++mday, ++expected_day, ++days) {
                char mmddyy[32], slashed[32], four_digit[32];
                std::snprintf(mmddyy, sizeof mmddyy, "%02d%02d%02d", month, mday, year % 100);
                std::snprintf(slashed, sizeof slashed, "%02d/%02d/%02d", month, mday, year % 100);
                std::snprintf(four_digit, sizeof four_digit, "%02d/%02d/%04d", month, mday, year);

                std::int32_t stored = 0;
                ASSERT_EQ(date_to_day(mmddyy, &stored), expected_day) << mmddyy;
                ASSERT_EQ(date_to_day(slashed, &stored), expected_day) << slashed;

                char got[16];
                ASSERT_STREQ(day_to_date(got, expected_day, 0, 0), mmddyy) << expected_day;
                ASSERT_STREQ(day_to_date(got, expected_day, 2, 0), slashed) << expected_day;
                ASSERT_STREQ(day_to_date(got, expected_day, 2, 3), four_digit) << expected_day;
            }
    EXPECT_EQ(expected_day - 1, 2473838); // 2060-12-31
    EXPECT_EQ(days, 36525);
}

} // namespace
