// Whether a console window closes when the program ends, so that a message
// the program ends on must wait for a key to be read. Pure: no
// operating-system header, so the native test build checks it too.
#pragma once

namespace vantorel {

// processes is what GetConsoleProcessList counts on the program's console
// (0 when it failed); wine says whether the program runs under wine. Only a
// console the program has to itself closes with it: one process. Under
// wine, a program started from a Linux shell is alone on its console too,
// but in a terminal that stays open, so there it never closes.
bool console_closes_at_exit(unsigned long processes, bool wine);

} // namespace vantorel
