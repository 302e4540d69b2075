// The message box: the program's one modal pop-up. It shows lines of text
// in a framed, shadowed window, beeps, waits in one of three ways, and gives
// back what was under it.
#pragma once

#include <cstdint>

// Shows text (lines separated by carriage returns, 13) in a box titled
// title ("" for none). place 'U' opens it beside the text cursor, any other
// letter centres it (and hides the cursor while it is up). mode 'A' shows
// "Press any key to continue" and waits for a key; 'T' waits until a key is
// waiting and leaves it queued for the caller; 'Y' shows "<Yes>    <No>" and
// takes only Y or N in either case, beeping at anything else; any other
// letter does not wait. Returns 0 when a 'Y' box is answered N, else 1.
// Lines longer than 80 characters are shown as 80.
std::int16_t msg_box(char place, char mode, const char *title, const char *text);
