// The Linux virtual console's keys. Its keymap sends the same bytes for Home
// and Ctrl+Home, End and Ctrl+End, and the other cursor and editing keys
// with or without Ctrl, so the terminal driver asks the console which
// modifier keys are held as each read comes, and this table puts the
// modifier back. Pure: no operating-system header.
#pragma once

#include "console/console.h"

namespace vantorel {

// The keys held down, as the Linux console reports them (TIOCLINUX,
// TIOCL_GETSHIFTSTATE): bit 0 Shift, bit 2 Ctrl, bit 3 Alt.
inline constexpr unsigned CONSOLE_HELD_SHIFT = 0x01; // Shift
inline constexpr unsigned CONSOLE_HELD_CTRL = 0x04;  // Ctrl
inline constexpr unsigned CONSOLE_HELD_ALT = 0x08;   // Alt (the left one)

// Given a keystroke decoded from the console's bytes and the keys held when
// they came, returns the keystroke meant: an arrow, Home, End, Ins, Del,
// PgUp or PgDn without modifiers becomes its Ctrl form when Ctrl is held;
// every other keystroke comes back as it was (Shift and Alt with these keys
// never reach a program there: the console scrolls and switches with them).
PcKey with_console_modifiers(PcKey key, unsigned held);

} // namespace vantorel
