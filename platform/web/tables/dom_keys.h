// The page's keys: a browser's keydown event, as its key name
// (KeyboardEvent.key: "a", "A", "Enter", "ArrowUp", "F1", ...) and the
// modifier keys held, becomes the PC keystroke a US keyboard queues for it,
// or none. A key the editor takes is kept from the browser; every other
// key (Shift+Tab, F11, F12, Ctrl or Alt with a letter, anything with the
// Meta key) is left to the browser and never reaches the editor. Plain Tab
// is the editor's (ASCII 9, scan code 0Fh, as a terminal sends it); the
// page gives it to the editor only while the screen has the keyboard.
// Pure: no browser or operating-system header, so the native tests build
// it too.
#pragma once

#include "console/console.h"

#include <cstddef>

namespace vantorel {

// The modifier keys of a keyboard event, as the page passes them.
inline constexpr unsigned DOM_SHIFT = 0x1;      // shiftKey
inline constexpr unsigned DOM_CTRL = 0x2;       // ctrlKey
inline constexpr unsigned DOM_ALT = 0x4;        // altKey
inline constexpr unsigned DOM_META = 0x8;       // metaKey
inline constexpr unsigned DOM_MODIFIERS = 0x10; // every combination is below this

// True with the keystroke in *pc when the editor takes key (UTF-8) pressed
// with mods; false when the browser keeps it. A character key is one code
// point that code page 437 has, in well-formed UTF-8 (an overlong form, a
// surrogate, a stray or missing continuation byte or anything past
// U+10FFFF gives nothing): ASCII gives its code and the scan code of its
// key, the rest their byte and scan code 0, as Alt and the keypad type
// them. Shift is already in the character; Ctrl and Alt together are
// taken as AltGr, which types characters on many layouts.
bool dom_key_to_pc(const char *key, unsigned mods, PcKey *pc);

// Every key the editor takes, for a page that must decide at once, in its
// event handler, whether to keep a key from the browser: one line per key
// and combination of modifiers, "<mods as one hex digit><key>\t<code>\n",
// where code is the keystroke's ASCII code plus 256 times its scan code.
// Writes a NUL-terminated list into out (DOM_KEY_LIST_SIZE bytes hold it)
// and returns its length, or 0 when size is too small for it.
inline constexpr std::size_t DOM_KEY_LIST_SIZE = 16 * 1024;
std::size_t dom_key_list(char *out, std::size_t size);

} // namespace vantorel
