// The field editor: one value of the caller's, edited in place as a single
// line of fixed width.
#pragma once

#include <cstdint>

// Edits the value at (x, y). format is a type letter from "SYDILF" with a
// width ("S8", "I2", "L7", "Y", "D", "F7.2"); value points at the caller's
// variable of that type: a char array of width + 1 bytes for S, of 2 bytes
// for Y, std::int32_t day number for D, std::int16_t for I, std::int32_t for
// L, float for F. options may hold "D" (display only: draw and return),
// "C" (letters typed become capitals), "R" (an entry must hold text) and
// "=" followed by the allowed characters (S) or a range "min,max" (D, I, L,
// F). Returns with the key that ended the edit in last_key: Enter, Up or
// Down after an accepted entry (the value stored), Esc or another negative
// key code (nothing stored).
//
// Editing starts in replace state (the first accepted character replaces
// the whole text) at position 0 and is drawn in clr_field_edit; the field
// is drawn in clr_field when it is left, except after Esc. Refusals (a key
// the field does not take, a required entry left empty, a date or real
// number that does not parse, a value out of range) are shown in an
// " Entry Error " box beside the cursor whose closing key then takes effect
// in the field. A value refused by its range check stays in the caller's
// variable while the user is still in the field; leaving the field without
// an accepted entry puts the value it came with back.
//
// The pointer: a click in the field moves the cursor to that character; a
// click on another field of a running form (form_field_at) leaves the field
// as Down does, ending with last_key KEY_POINTER; other pointer events do
// nothing.
//
// The caller guarantees that the field lies on one screen row (x + width -
// 1 <= 80) and that an S value holds no more than width characters; only
// width characters of it are read. A format with any other type letter, or
// an S, I or L format without a width, cannot be edited: the field is left
// at once with last_key Esc and nothing is drawn or stored.
void fld_edit(std::int16_t x, std::int16_t y, const char *format, const char *options, void *value);

// The formats of the editor's fields: a type letter and a width.
inline constexpr const char *FORMAT_STRING_8 = "S8";  // text of up to 8 characters
inline constexpr const char *FORMAT_INTEGER_1 = "I1"; // a 16-bit integer in one column
inline constexpr const char *FORMAT_INTEGER_2 = "I2"; // a 16-bit integer in two columns
inline constexpr const char *FORMAT_LONG_7 = "L7";    // a 32-bit integer in seven columns
inline constexpr const char *FORMAT_YES_NO = "Y";     // Y, N or a blank in one column

// The markers of the options, each found anywhere in the options string.
inline constexpr const char *OPTIONS_NONE = "";
inline constexpr const char *OPTION_DISPLAY_ONLY = "D"; // draw the value and return
inline constexpr const char *OPTION_CAPITALS = "C";     // letters typed become capitals
inline constexpr const char *OPTION_REQUIRED = "R";     // an entry must hold text
inline constexpr const char *OPTION_ALLOWED = "=";      // then the characters allowed, or "min,max"

// The same edit, where Tab too ends it as Enter does: the entry checked and
// stored, last_key KEY_TAB. For the pilot name field, where Tab completes
// a name; every field edited with fld_edit refuses Tab.
void fld_edit_tab_ends(std::int16_t x, std::int16_t y, const char *format, const char *options,
                       void *value);
