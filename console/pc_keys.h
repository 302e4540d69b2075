// PC keyboard scan codes: what the BIOS reports beside the ASCII code of a
// keystroke. Drivers use them to build the keystrokes they queue.
#pragma once

#include <cstdint>

// Scan codes of the keys that have no ASCII code (ASCII 0 is queued with
// them), as the BIOS reports them.
inline constexpr std::uint8_t SCAN_F1 = 0x3B; // F1 to F10 are 3Bh to 44h
inline constexpr std::uint8_t SCAN_F10 = 0x44;
inline constexpr std::uint8_t SCAN_HOME = 0x47;
inline constexpr std::uint8_t SCAN_UP = 0x48;
inline constexpr std::uint8_t SCAN_PAGE_UP = 0x49;
inline constexpr std::uint8_t SCAN_LEFT = 0x4B;
inline constexpr std::uint8_t SCAN_RIGHT = 0x4D;
inline constexpr std::uint8_t SCAN_END = 0x4F;
inline constexpr std::uint8_t SCAN_DOWN = 0x50;
inline constexpr std::uint8_t SCAN_PAGE_DOWN = 0x51;
inline constexpr std::uint8_t SCAN_INSERT = 0x52;
inline constexpr std::uint8_t SCAN_DELETE = 0x53;
inline constexpr std::uint8_t SCAN_SHIFT_F1 = 0x54; // Shift+F1 to F10: 54h to 5Dh
inline constexpr std::uint8_t SCAN_CTRL_F1 = 0x5E;  // Ctrl+F1 to F10: 5Eh to 67h
inline constexpr std::uint8_t SCAN_ALT_F1 = 0x68;   // Alt+F1 to F10: 68h to 71h
inline constexpr std::uint8_t SCAN_CTRL_LEFT = 0x73;
inline constexpr std::uint8_t SCAN_CTRL_RIGHT = 0x74;
inline constexpr std::uint8_t SCAN_CTRL_END = 0x75;
inline constexpr std::uint8_t SCAN_CTRL_PAGE_DOWN = 0x76;
inline constexpr std::uint8_t SCAN_CTRL_HOME = 0x77;
inline constexpr std::uint8_t SCAN_CTRL_PAGE_UP = 0x84;
inline constexpr std::uint8_t SCAN_F11 = 0x85;
inline constexpr std::uint8_t SCAN_F12 = 0x86;
inline constexpr std::uint8_t SCAN_SHIFT_F11 = 0x87;
inline constexpr std::uint8_t SCAN_SHIFT_F12 = 0x88;
inline constexpr std::uint8_t SCAN_CTRL_F11 = 0x89;
inline constexpr std::uint8_t SCAN_CTRL_F12 = 0x8A;
inline constexpr std::uint8_t SCAN_ALT_F11 = 0x8B;
inline constexpr std::uint8_t SCAN_ALT_F12 = 0x8C;
inline constexpr std::uint8_t SCAN_CTRL_UP = 0x8D;
inline constexpr std::uint8_t SCAN_CTRL_DOWN = 0x91;
inline constexpr std::uint8_t SCAN_CTRL_INSERT = 0x92;
inline constexpr std::uint8_t SCAN_CTRL_DELETE = 0x93;
inline constexpr std::uint8_t SCAN_CTRL_TAB = 0x94;
inline constexpr std::uint8_t SCAN_ALT_HOME = 0x97;
inline constexpr std::uint8_t SCAN_ALT_UP = 0x98;
inline constexpr std::uint8_t SCAN_ALT_PAGE_UP = 0x99;
inline constexpr std::uint8_t SCAN_ALT_LEFT = 0x9B;
inline constexpr std::uint8_t SCAN_ALT_RIGHT = 0x9D;
inline constexpr std::uint8_t SCAN_ALT_END = 0x9F;
inline constexpr std::uint8_t SCAN_ALT_DOWN = 0xA0;
inline constexpr std::uint8_t SCAN_ALT_PAGE_DOWN = 0xA1;
inline constexpr std::uint8_t SCAN_ALT_INSERT = 0xA2;
inline constexpr std::uint8_t SCAN_ALT_DELETE = 0xA3;
inline constexpr std::uint8_t SCAN_ALT_TAB = 0xA5;
inline constexpr std::uint8_t SCAN_ALT_1 = 0x78;  // Alt+1 to Alt+0, Alt+-, Alt+=: 78h to 83h
inline constexpr std::uint8_t SCAN_CTRL_2 = 0x03; // Ctrl+2 (Ctrl+@): ASCII 0 with this scan code

// Scan codes of keys that do have an ASCII code.
inline constexpr std::uint8_t SCAN_ESC = 0x01;
inline constexpr std::uint8_t SCAN_BACKSPACE = 0x0E;
inline constexpr std::uint8_t SCAN_TAB = 0x0F;
inline constexpr std::uint8_t SCAN_ENTER = 0x1C;
inline constexpr std::uint8_t SCAN_SPACE = 0x39;
inline constexpr std::uint8_t SCAN_KEYPAD_STAR = 0x37;
inline constexpr std::uint8_t SCAN_KEYPAD_MINUS = 0x4A;
inline constexpr std::uint8_t SCAN_KEYPAD_5 = 0x4C;
inline constexpr std::uint8_t SCAN_KEYPAD_PLUS = 0x4E;
inline constexpr std::uint8_t SCAN_SLASH = 0x35;  // the '/' key, also the keypad's '/'
inline constexpr std::uint8_t SCAN_EQUALS = 0x0D; // the '=' key

// The keys that type no character, and Tab: the rows of pc_named_key_scans.
enum PcNamedKey : std::uint8_t {
    PC_KEY_UP,
    PC_KEY_DOWN,
    PC_KEY_RIGHT,
    PC_KEY_LEFT,
    PC_KEY_HOME,
    PC_KEY_END,
    PC_KEY_INSERT,
    PC_KEY_DELETE,
    PC_KEY_PAGE_UP,
    PC_KEY_PAGE_DOWN,
    PC_KEY_TAB,
    PC_KEY_F1, // F1 to F12 in order
    PC_KEY_F2,
    PC_KEY_F3,
    PC_KEY_F4,
    PC_KEY_F5,
    PC_KEY_F6,
    PC_KEY_F7,
    PC_KEY_F8,
    PC_KEY_F9,
    PC_KEY_F10,
    PC_KEY_F11,
    PC_KEY_F12,
    PC_NAMED_KEYS
};

// The scan codes the BIOS queues, with ASCII 0, for a named key alone and
// with Shift, Ctrl or Alt held. Tab alone is the one exception: it queues
// 09h with its scan code (00h with it is Shift+Tab).
struct PcKeyScans {
    std::uint8_t plain, shift, ctrl, alt;
};

// F1 to F10 (n 0-9): each of the four forms counts up from its F1.
constexpr PcKeyScans pc_function_key_scans(int n) {
    const auto at = [n](std::uint8_t first) { return static_cast<std::uint8_t>(first + n); };
    return PcKeyScans{at(SCAN_F1), at(SCAN_SHIFT_F1), at(SCAN_CTRL_F1), at(SCAN_ALT_F1)};
}

inline constexpr PcKeyScans pc_named_key_scans[PC_NAMED_KEYS] = {
    {SCAN_UP, SCAN_UP, SCAN_CTRL_UP, SCAN_ALT_UP},
    {SCAN_DOWN, SCAN_DOWN, SCAN_CTRL_DOWN, SCAN_ALT_DOWN},
    {SCAN_RIGHT, SCAN_RIGHT, SCAN_CTRL_RIGHT, SCAN_ALT_RIGHT},
    {SCAN_LEFT, SCAN_LEFT, SCAN_CTRL_LEFT, SCAN_ALT_LEFT},
    {SCAN_HOME, SCAN_HOME, SCAN_CTRL_HOME, SCAN_ALT_HOME},
    {SCAN_END, SCAN_END, SCAN_CTRL_END, SCAN_ALT_END},
    {SCAN_INSERT, SCAN_INSERT, SCAN_CTRL_INSERT, SCAN_ALT_INSERT},
    {SCAN_DELETE, SCAN_DELETE, SCAN_CTRL_DELETE, SCAN_ALT_DELETE},
    {SCAN_PAGE_UP, SCAN_PAGE_UP, SCAN_CTRL_PAGE_UP, SCAN_ALT_PAGE_UP},
    {SCAN_PAGE_DOWN, SCAN_PAGE_DOWN, SCAN_CTRL_PAGE_DOWN, SCAN_ALT_PAGE_DOWN},
    {SCAN_TAB, SCAN_TAB, SCAN_CTRL_TAB, SCAN_ALT_TAB},
    pc_function_key_scans(0),
    pc_function_key_scans(1),
    pc_function_key_scans(2),
    pc_function_key_scans(3),
    pc_function_key_scans(4),
    pc_function_key_scans(5),
    pc_function_key_scans(6),
    pc_function_key_scans(7),
    pc_function_key_scans(8),
    pc_function_key_scans(9),
    {SCAN_F11, SCAN_SHIFT_F11, SCAN_CTRL_F11, SCAN_ALT_F11},
    {SCAN_F12, SCAN_SHIFT_F12, SCAN_CTRL_F12, SCAN_ALT_F12},
};

// The scan code of the key of a US keyboard that types this ASCII code
// (shifted or with Ctrl where it needs them): 'a' and 'A' and Ctrl+A (01h)
// all give 1Eh, Enter 1Ch, Esc 01h. Codes no key types (128 and above, as
// typed with Alt and the keypad) give 0.
std::uint8_t pc_scan_for_ascii(std::uint8_t ascii);

// The keystroke a US keyboard queues for an ASCII code: the code with the
// scan code of its key.
struct PcKey;
PcKey pc_key_for_ascii(std::uint8_t ascii);

// The keystroke a US keyboard queues for Alt with the key that types this
// ASCII code: ASCII 0 and the key's scan code (Alt+A 00h/1Eh), 78h-83h for
// the digit row and - =, 00h/0Eh for Backspace (08h or 7Fh), 00h/1Ch for
// Enter, 00h/A5h for Tab, Space unchanged (20h/39h). Codes without an Alt
// form (other control codes, 128 and above) give 0/0.
PcKey pc_alt_key_for_ascii(std::uint8_t ascii);
