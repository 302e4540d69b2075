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
void fld_edit(std::int16_t x, std::int16_t y, const char *format, const char *options, void *value);
