// The credit line that scrolls through the box on the main screen while the
// program waits for a key.
#pragma once

#include <cstdint>

// The whole text that scrolls: 38 blanks, the credit line, 38 blanks, the
// version line, 38 blanks. Written by marquee_init.
inline constexpr int MARQUEE_TEXT_SIZE = 160;
extern char marquee_text[MARQUEE_TEXT_SIZE];

// 1-based position of the first character shown at the next step (starts
// at 1); the last start position before it starts over (the text's length
// minus 38); the clock's hundredths reading at the last step (starts at 0).
// Written by marquee_init and marquee_tick.
extern std::int16_t marquee_pos;
extern std::int16_t marquee_limit;
extern std::int16_t marquee_last_hsec;

// Composes marquee_text and sets the marquee to its start.
void marquee_init();

// One step of the marquee, when one is due: the clock's hundredths reading
// differs from the last step's by more than 10 (a plain difference, with no
// allowance for the wrap from 99 to 0). Then the next 38 characters are
// written inside the credit box at column 38, row 4. The keyboard wait calls
// it after every empty poll; it never waits and never reads the keyboard.
// Each call tells the console the readings at which the next one will do
// nothing (within 10 of the last step's), so the wait can sleep past them.
void marquee_tick();
