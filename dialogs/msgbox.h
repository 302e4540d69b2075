// The message box: the program's one modal pop-up. It shows lines of text
// in a framed, shadowed window, beeps, waits in one of three ways, and gives
// back what was under it.
#pragma once

#include <cstdint>

// Shows text (lines separated by carriage returns, 13) in a box titled
// title ("" for none), with a beep as it opens. The box is W + 4 columns by
// L + 5 rows, L the number of lines and W the longest line but at least 25;
// the (W + 6) x (L + 6) cells it covers with its shadow are saved first and
// given back before it returns. place 'U' opens it on the row below the
// text cursor from the cursor's column (to the left of the cursor, or
// above it, where it would pass column 80 or row 25); any other letter
// centres it and hides the cursor while it is up. mode 'A' shows "Press any
// key to continue" and waits for a key; 'T' waits until a key is waiting
// and leaves it queued for the caller's next read; 'Y' shows "<Yes>    <No>"
// and takes only Y or N in either case, beeping at anything else; any other
// letter does not wait. Returns 0 when a 'Y' box is answered N, else 1.
// A box always fits the screen: lines are cut to 74 characters, text after
// the 19th line is not shown, and a box near the screen's edge stands
// against it. If its save buffer cannot be had, the box only beeps and
// returns at once, drawing nothing it could not take away again: 0 for a
// 'Y' question (so nothing is saved unasked), 1 otherwise.
std::int16_t msg_box(char place, char mode, const char *title, const char *text);

// The letters msg_box takes. Placement:
inline constexpr char BOX_BESIDE_CURSOR = 'U'; // below the text cursor, from its column
inline constexpr char BOX_CENTRED = 'C';       // centred on the screen (any other letter too)
// Modes:
inline constexpr char BOX_ANY_KEY = 'A';    // "Press any key to continue", and wait for one
inline constexpr char BOX_KEY_PASSES = 'T'; // wait for a key and leave it queued for the caller
inline constexpr char BOX_YES_NO = 'Y';     // "<Yes>    <No>": Y gives 1, N gives 0
