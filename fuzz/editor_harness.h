// What the fuzz targets that run the whole editor share: a scratch
// directory for the pilot files, and a script of keys with a look at the
// screen and at the windows the console knows to be open before every key,
// which proves that each window draws only within itself and gives back
// what it covered.
#pragma once

#include "console/console.h"
#include "finding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vantorel::fuzzing {

using Bytes = std::vector<std::uint8_t>;

// Makes the process's own scratch directory (once) the current directory and
// empties it.
void enter_scratch();

void write_file(const char *name, const Bytes &bytes);
Bytes read_file(const char *name);

// Starts a run: the headless console afresh, the keyboard state cleared, the
// system's file calls, and no look at the screen taken yet.
void start_run();

// Script items: a key (as headless::key takes it) followed by a look at the
// screen when the program next waits, which checks the windows (see
// check_screen) and then calls after_key, if set.
void key(int code, const std::function<void()> &after_key = {});
void keys(std::initializer_list<int> codes);

// Runs the editor over the script. With may_run_out the script may end
// anywhere: a program still waiting for a key then unwinds, and every
// window must still close in order on the way out; without it, the program
// must end by itself with the script used up. Afterwards no window may be
// open.
void run_editor(bool may_run_out);

// The checks made before every key, on the windows open (con_windows, the
// message boxes among them) as they followed the last look's. Cells outside
// every open window hold the main screen (as they were when first seen),
// but for the marquee's strip, which holds a piece of the marquee's text.
// Since the last look only the window on top of those still open, the
// windows closed and those opened changed cells, and each window closed
// gave back what it covered where the look before it opened showed that.
// A visible cursor stands inside the window on top, or under the message
// box beside it. Fails at once when something is wrong.
void check_screen();

// Whether text (ASCII) stands anywhere on one row of the screen.
bool screen_shows(const char *text);

// The text of the screen from (x, y), w columns (ASCII, as stored).
void screen_text(int x, int y, int w, char *out);

} // namespace vantorel::fuzzing
