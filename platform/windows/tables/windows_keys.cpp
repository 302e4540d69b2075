// Console key events to PC keystrokes: the keys named by their virtual key,
// then characters.
#include "platform/windows/tables/windows_keys.h"

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace vantorel {
namespace {

// A key whose keystroke the virtual key decides, in its four forms as the
// BIOS queues them; Alt wins over Ctrl, Ctrl over Shift.
struct NamedKey {
    std::uint16_t virtual_key;
    PcKey plain, shift, ctrl, alt;
};

constexpr PcKey scan(std::uint8_t code) {
    return PcKey{0, code};
}

// A key without a character: the PC's scan codes for it, with ASCII 0.
constexpr NamedKey no_character(std::uint16_t virtual_key, PcNamedKey key) {
    const PcKeyScans &s = pc_named_key_scans[key];
    return NamedKey{virtual_key, scan(s.plain), scan(s.shift), scan(s.ctrl), scan(s.alt)};
}

// Columns: virtual key, then the keystroke plain, with Shift, with Ctrl,
// with Alt.
constexpr NamedKey named_keys[] = {
    no_character(VKEY_UP, PC_KEY_UP),
    no_character(VKEY_DOWN, PC_KEY_DOWN),
    no_character(VKEY_LEFT, PC_KEY_LEFT),
    no_character(VKEY_RIGHT, PC_KEY_RIGHT),
    no_character(VKEY_HOME, PC_KEY_HOME),
    no_character(VKEY_END, PC_KEY_END),
    no_character(VKEY_PRIOR, PC_KEY_PAGE_UP),
    no_character(VKEY_NEXT, PC_KEY_PAGE_DOWN),
    no_character(VKEY_INSERT, PC_KEY_INSERT),
    no_character(VKEY_DELETE, PC_KEY_DELETE),
    no_character(VKEY_F1, PC_KEY_F1),
    no_character(VKEY_F1 + 1, PC_KEY_F2),
    no_character(VKEY_F1 + 2, PC_KEY_F3),
    no_character(VKEY_F1 + 3, PC_KEY_F4),
    no_character(VKEY_F1 + 4, PC_KEY_F5),
    no_character(VKEY_F1 + 5, PC_KEY_F6),
    no_character(VKEY_F1 + 6, PC_KEY_F7),
    no_character(VKEY_F1 + 7, PC_KEY_F8),
    no_character(VKEY_F1 + 8, PC_KEY_F9),
    no_character(VKEY_F1 + 9, PC_KEY_F10),
    no_character(VKEY_F1 + 10, PC_KEY_F11),
    no_character(VKEY_F12, PC_KEY_F12),
    // Esc comes with character 0; Enter, Backspace and Tab with characters
    // that do not tell Shift+Tab or Alt from the plain key.
    {VKEY_ESCAPE, {0x1B, SCAN_ESC}, {0x1B, SCAN_ESC}, {0x1B, SCAN_ESC}, scan(SCAN_ESC)},
    {VKEY_RETURN, {0x0D, SCAN_ENTER}, {0x0D, SCAN_ENTER}, {0x0A, SCAN_ENTER}, scan(SCAN_ENTER)},
    {VKEY_BACK,
     {0x08, SCAN_BACKSPACE},
     {0x08, SCAN_BACKSPACE},
     {0x7F, SCAN_BACKSPACE},
     scan(SCAN_BACKSPACE)},
    {VKEY_TAB, {0x09, SCAN_TAB}, scan(SCAN_TAB), scan(SCAN_CTRL_TAB), scan(SCAN_ALT_TAB)},
};

const NamedKey *named_key(std::uint16_t virtual_key) {
    for (const NamedKey &named : named_keys)
        if (named.virtual_key == virtual_key) return &named;
    return nullptr;
}

// The keypad's keys, whose digits Alt types as a character code: the
// keystrokes come when Alt is released, and none while it is held. The grey
// keys beside the keypad report themselves as enhanced.
bool keypad_key(const ConsoleKey &event) {
    if (event.virtual_key >= VKEY_NUMPAD0 && event.virtual_key <= VKEY_NUMPAD9) return true;
    return (event.state & CONSOLE_ENHANCED) == 0 && event.virtual_key >= VKEY_PRIOR &&
           event.virtual_key <= VKEY_INSERT;
}

bool text(char16_t character, PcKey *key) {
    const int byte = unicode_to_cp437(character);
    if (byte <= 0) return false;
    *key = pc_key_for_ascii(static_cast<std::uint8_t>(byte));
    return true;
}

bool letter_or_digit(std::uint16_t virtual_key) {
    return (virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9');
}

// Alt with a key: the Alt form of the ASCII character it types, or, where
// the layout types something else there, of the letter or digit its
// virtual key names.
bool alt_key(const ConsoleKey &event, PcKey *key) {
    std::uint8_t ascii = 0;
    if (event.character > 0 && event.character < 0x80)
        ascii = static_cast<std::uint8_t>(event.character);
    else if (letter_or_digit(event.virtual_key))
        ascii = static_cast<std::uint8_t>(event.virtual_key | 0x20);
    *key = pc_alt_key_for_ascii(ascii);
    return key->ascii != 0 || key->scan != 0;
}

} // namespace

bool pc_key_for_console(const ConsoleKey &event, PcKey *key) {
    if (!event.down) {
        // A character typed as Alt and keypad digits comes with Alt's release.
        return event.virtual_key == VKEY_MENU && event.character != 0 && text(event.character, key);
    }
    if (event.virtual_key == VKEY_CANCEL) return false;
    const bool alt = (event.state & (CONSOLE_LEFT_ALT | CONSOLE_RIGHT_ALT)) != 0;
    const bool ctrl = (event.state & (CONSOLE_LEFT_CTRL | CONSOLE_RIGHT_CTRL)) != 0;
    const bool shift = (event.state & CONSOLE_SHIFT) != 0;
    if (alt && keypad_key(event)) return false;
    if (const NamedKey *named = named_key(event.virtual_key)) {
        *key = alt ? named->alt : ctrl ? named->ctrl : shift ? named->shift : named->plain;
        return true;
    }
    if (alt && ctrl && event.character != 0) return text(event.character, key);
    if (alt) return alt_key(event, key);
    if (ctrl && event.virtual_key == '2') {
        *key = scan(SCAN_CTRL_2);
        return true;
    }
    if (ctrl && event.character == 0 && event.virtual_key >= 'A' && event.virtual_key <= 'Z')
        return text(static_cast<char16_t>(event.virtual_key - 'A' + 1), key);
    return event.character != 0 && text(event.character, key);
}

} // namespace vantorel
