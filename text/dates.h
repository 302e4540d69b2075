// Dates: the text a user types into a date field, the normalised text
// MMDDYY, and day numbers.
//
// A day number is a signed 32-bit count of days, 0 meaning no date; for the
// dates from 1961-01-01 to 2060-12-31 it is the Julian Day Number plus 13.
// Two-digit years 00-60 are 2000-2060, 61-99 are 1961-1999. February always
// has 29 days here: there is no leap-year rule.
#pragma once

#include <cstdint>

// Checks a typed date ("12/25/93", "1-2-3", "122593", ...): up to three
// numbers of at most two characters, split at '-' or '/' or after every
// second character. A valid date (month 1-12, day 1 to the month's length,
// year 0 or more) is rewritten in place as MMDDYY (text needs 7 bytes) and
// gives 1; a text of blanks only is left as it is and gives 1; anything
// else is left as it is and gives 0.
std::int16_t date_check(char *text);

// The day number of a date text, MMDDYY or MM/DD/YY (a '/' anywhere selects
// the second form), also stored through day. A text of blanks only gives
// 0. Nothing is validated: day 31 of a 30-day month runs on into the next.
std::int32_t date_to_day(const char *text, std::int32_t *day);

// Writes day number day into dest (at least 11 bytes) with separator style
// 0 none, 1 '-', 2 '/', and element order 0 MMDDYY, 1 YYMMDD, 2 DDMMYY,
// 3 MMDDYYYY. Day 0 gives blanks as wide as the date would be. A style or
// order without a format leaves dest untouched. Returns dest.
char *day_to_date(char *dest, std::int32_t day, std::int16_t style, std::int16_t order);
