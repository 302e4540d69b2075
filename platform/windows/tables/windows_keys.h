// The Windows console's key records as PC keystrokes. A console key event
// names its key by a virtual-key code, says which modifier keys were down
// (the control-key state) and carries the character the keyboard layout
// made of it; this table turns that into the ASCII code and scan code the PC
// BIOS would have queued. Keys without a character (arrows, F1-F12, Ins,
// Del) and the ones whose character says too little (Esc, which arrives
// with character 0; Enter, Backspace and Tab with their modifiers) go by
// the virtual key; everything else by its character, in code page 437.
// Pure: no operating-system header, so the native test build checks it too.
// The constants have the values of the console API's own.
#pragma once

#include "console/console.h"

#include <cstdint>

namespace vantorel {

// Bits of a key event's control-key state.
inline constexpr std::uint32_t CONSOLE_RIGHT_ALT =
    0x0001; // RIGHT_ALT_PRESSED (AltGr with left Ctrl)
inline constexpr std::uint32_t CONSOLE_LEFT_ALT = 0x0002;   // LEFT_ALT_PRESSED
inline constexpr std::uint32_t CONSOLE_RIGHT_CTRL = 0x0004; // RIGHT_CTRL_PRESSED
inline constexpr std::uint32_t CONSOLE_LEFT_CTRL = 0x0008;  // LEFT_CTRL_PRESSED
inline constexpr std::uint32_t CONSOLE_SHIFT = 0x0010;      // SHIFT_PRESSED
inline constexpr std::uint32_t CONSOLE_NUM_LOCK = 0x0020;   // NUMLOCK_ON
inline constexpr std::uint32_t CONSOLE_ENHANCED =
    0x0100; // ENHANCED_KEY: a grey key, not the keypad's

// Virtual-key codes the table names (letters and digits are their ASCII
// capitals and digits).
inline constexpr std::uint16_t VKEY_CANCEL = 0x03; // Ctrl+Break
inline constexpr std::uint16_t VKEY_BACK = 0x08;
inline constexpr std::uint16_t VKEY_TAB = 0x09;
inline constexpr std::uint16_t VKEY_RETURN = 0x0D;
inline constexpr std::uint16_t VKEY_MENU = 0x12; // Alt
inline constexpr std::uint16_t VKEY_ESCAPE = 0x1B;
inline constexpr std::uint16_t VKEY_PRIOR = 0x21; // PgUp
inline constexpr std::uint16_t VKEY_NEXT = 0x22;  // PgDn
inline constexpr std::uint16_t VKEY_END = 0x23;
inline constexpr std::uint16_t VKEY_HOME = 0x24;
inline constexpr std::uint16_t VKEY_LEFT = 0x25;
inline constexpr std::uint16_t VKEY_UP = 0x26;
inline constexpr std::uint16_t VKEY_RIGHT = 0x27;
inline constexpr std::uint16_t VKEY_DOWN = 0x28;
inline constexpr std::uint16_t VKEY_INSERT = 0x2D;
inline constexpr std::uint16_t VKEY_DELETE = 0x2E;
inline constexpr std::uint16_t VKEY_NUMPAD0 = 0x60; // keypad digits with Num Lock on: 60h-69h
inline constexpr std::uint16_t VKEY_NUMPAD9 = 0x69;
inline constexpr std::uint16_t VKEY_F1 = 0x70; // F1 to F12: 70h-7Bh
inline constexpr std::uint16_t VKEY_F12 = 0x7B;

// What of a console key event (KEY_EVENT_RECORD) the table reads.
struct ConsoleKey {
    bool down;                 // bKeyDown: pressed, not released
    std::uint16_t virtual_key; // wVirtualKeyCode
    std::uint32_t state;       // dwControlKeyState
    char16_t character;        // uChar.UnicodeChar; 0 when the key types none
};

// The keystroke a key event stands for, in *key; false when it stands for
// none: a key released (except Alt released with the character typed as
// Alt and keypad digits), a modifier or lock key alone, Ctrl+Break (the
// PC's 0/0, which nothing reads), keypad digits held with Alt, a key with
// no PC form, and characters that code page 437 lacks. AltGr (right Alt,
// which the console reports with left Ctrl) with a character gives that
// character.
bool pc_key_for_console(const ConsoleKey &event, PcKey *key);

} // namespace vantorel
