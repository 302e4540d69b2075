// The pilot editor as a whole: what the program does from its first screen
// to its last, on whatever console driver is installed.
#pragma once

#include <cstdint>

// Paints the main screen, runs the pilot name window until Esc there, clears
// the screen and returns the exit status, 1. With first_file, a pilot file
// of the current directory, the window opens it first (pilot_loop).
std::int16_t editor_main(const char *first_file = nullptr);
