// The pilots of the current directory by the names the name field can hold:
// the files named NAME.plt (.plt in any case) whose NAME is 1 to 8
// characters of codes 33 to 128, with no blank and nothing of a path. Each
// name once, in capitals (case twins are one pilot), sorted by the byte
// values of the capitals.
#pragma once

#include <cstddef>

namespace vantorel {

// A pilot name: up to 8 characters and a NUL.
using PilotName = char[9];

// At most this many names are kept; a directory with more shows the first
// of them by byte value.
inline constexpr int MAX_PILOT_NAMES = 1000;

struct PilotNames {
    PilotName names[MAX_PILOT_NAMES];
    int count = 0;
};

// Fills *out with the pilots of the current directory, through the pilot
// file calls in use. An unreadable directory gives none.
void scan_pilot_names(PilotNames *out);

// The index of the first name of *list that begins with start regardless
// of case (every name begins with ""), from index from on, wrapping round
// to the start; -1 when none does.
int first_name_beginning(const PilotNames &list, const char *start, int from = 0);

// The name the field can hold for the file name file ("demo.plt" gives
// "DEMO") into out, or false with why not, in words for a command line, in
// *why.
bool pilot_name_of_file(const char *file, PilotName out, const char **why);

} // namespace vantorel
