// The pilots of the current directory by the names the name field can hold:
// the files named NAME.plt (.plt in any case) whose NAME, spelled in code
// page 437 (a UTF-8 name by its characters, a name in no encoding by its
// bytes: cp437_file_name), is 1 to 8 characters of codes 33 to 128, with
// no blank and nothing of a path. Each name once, in capitals (a to z, and
// ç as Ç; case twins are one pilot), sorted by the byte values of the
// capitals.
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

// The index of the first of the count names that begins with start
// regardless of case (every name begins with ""), from index from on,
// wrapping round to the start; -1 when none does.
int first_name_beginning(const PilotName *names, int count, const char *start, int from = 0);

// What a file name is to the name field.
enum class FileNameKind {
    pilot,     // NAME.plt, NAME 1 to 8 characters the field can type
    not_plt,   // its name does not end in .plt
    too_long,  // NAME is longer than 8 characters
    blank,     // NAME holds a blank
    untypable, // NAME holds a character the field cannot type
};

// The name the field can hold for the file name file, as the system names
// it ("demo.plt" gives "DEMO", the UTF-8 "ç.plt" gives "\x80", Ç), into out
// when it is a pilot's; otherwise why it is not.
FileNameKind pilot_name_of_file(const char *file, PilotName out);

// Why a file of that kind cannot be opened by name, in words for a command
// line ("a pilot name is at most 8 characters long").
const char *file_name_problem(FileNameKind kind);

} // namespace vantorel
