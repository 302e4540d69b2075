// Keyboard events of a page as PC keystrokes.
#include "platform/web/tables/dom_keys.h"

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "console/utf8.h"

#include <cstring>

namespace vantorel {
namespace {

// The keys that are no characters and that the editor takes. Columns: the
// name the browser gives, the keystroke's ASCII code and scan code, the
// scan code with Ctrl held (0: the browser keeps Ctrl with it), and whether
// Shift leaves the key as it is (the PC's Shift+F1 and Shift+Tab are other
// keys, which the editor does not use, so the browser keeps them: Shift+Tab
// moves to the page's buttons).
struct NamedKey {
    const char *name;
    std::uint8_t ascii;
    std::uint8_t scan;
    std::uint8_t ctrl_scan;
    bool shift_same;
};

constexpr NamedKey named_keys[] = {
    {"Enter", 0x0D, SCAN_ENTER, 0, true},
    {"Escape", 0x1B, SCAN_ESC, 0, true},
    {"Backspace", 0x08, SCAN_BACKSPACE, 0, true},
    {"Tab", 0x09, SCAN_TAB, 0, false},
    {"ArrowUp", 0, SCAN_UP, 0, true},
    {"ArrowDown", 0, SCAN_DOWN, 0, true},
    {"ArrowLeft", 0, SCAN_LEFT, 0, true},
    {"ArrowRight", 0, SCAN_RIGHT, 0, true},
    {"Home", 0, SCAN_HOME, SCAN_CTRL_HOME, true},
    {"End", 0, SCAN_END, SCAN_CTRL_END, true},
    {"PageUp", 0, SCAN_PAGE_UP, 0, true},
    {"PageDown", 0, SCAN_PAGE_DOWN, 0, true},
    {"Insert", 0, SCAN_INSERT, 0, true},
    {"Delete", 0, SCAN_DELETE, 0, true},
    {"F1", 0, SCAN_F1, 0, false},
    {"F2", 0, SCAN_F1 + 1, 0, false},
    {"F3", 0, SCAN_F1 + 2, 0, false},
    {"F4", 0, SCAN_F1 + 3, 0, false},
    {"F5", 0, SCAN_F1 + 4, 0, false},
    {"F6", 0, SCAN_F1 + 5, 0, false},
    {"F7", 0, SCAN_F1 + 6, 0, false},
    {"F8", 0, SCAN_F1 + 7, 0, false},
    {"F9", 0, SCAN_F1 + 8, 0, false},
    {"F10", 0, SCAN_F10, 0, false},
};

bool named_key(const NamedKey &k, unsigned mods, PcKey *pc) {
    if (mods & (DOM_ALT | DOM_META)) return false;
    if ((mods & DOM_SHIFT) && !k.shift_same) return false;
    if (mods & DOM_CTRL) {
        if (k.ctrl_scan == 0) return false;
        *pc = PcKey{0, k.ctrl_scan};
        return true;
    }
    *pc = PcKey{k.ascii, k.scan};
    return true;
}

// The one code point of a UTF-8 text, or 0 when the text is empty, longer,
// or not well-formed UTF-8 (an overlong form, C0 BF for "?", among them),
// so that no other spelling of a character reaches the editor as that
// character.
char32_t single_code_point(const char *text) {
    const std::size_t length = std::strlen(text);
    const Utf8Char c = utf8_decode(reinterpret_cast<const unsigned char *>(text), length);
    return c.status == Utf8Status::character && c.length == length ? c.code_point : 0;
}

bool character_key(char32_t c, unsigned mods, PcKey *pc) {
    if (mods & DOM_META) return false;
    const bool ctrl = mods & DOM_CTRL, alt = mods & DOM_ALT;
    if (ctrl != alt) return false;
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x80) {
        *pc = pc_key_for_ascii(static_cast<std::uint8_t>(c));
        return true;
    }
    const int code = unicode_to_cp437(c);
    if (code <= 0) return false;
    *pc = PcKey{static_cast<std::uint8_t>(code), 0};
    return true;
}

// Appends one line of the key list; false when it does not fit. Written
// out by hand: the page's start waits for the whole list, and printf's
// machinery for a thousand short lines is most of that time.
bool append_line(char *out, std::size_t size, std::size_t *used, unsigned mods, const char *key,
                 PcKey pc) {
    char line[32];
    std::size_t n = 0;
    line[n++] = "0123456789abcdef"[mods & 0xF];
    for (const char *c = key; *c && n < sizeof line - 8; ++c) line[n++] = *c;
    line[n++] = '\t';
    char digits[6];
    int count = 0;
    for (unsigned code = pc.ascii + 256u * pc.scan; count == 0 || code > 0; code /= 10)
        digits[count++] = static_cast<char>('0' + code % 10);
    while (count > 0) line[n++] = digits[--count];
    line[n++] = '\n';
    if (n >= size - *used) return false;
    std::memcpy(out + *used, line, n);
    *used += n;
    out[*used] = '\0';
    return true;
}

// Appends the lines of key with every combination of modifiers: the named
// key named, or else the character c (which key holds in UTF-8).
bool append_key(char *out, std::size_t size, std::size_t *used, const char *key,
                const NamedKey *named, char32_t c) {
    for (unsigned mods = 0; mods < DOM_MODIFIERS; ++mods) {
        PcKey pc{};
        const bool taken = named ? named_key(*named, mods, &pc) : character_key(c, mods, &pc);
        if (taken && !append_line(out, size, used, mods, key, pc)) return false;
    }
    return true;
}

} // namespace

bool dom_key_to_pc(const char *key, unsigned mods, PcKey *pc) {
    for (const NamedKey &k : named_keys)
        if (std::strcmp(key, k.name) == 0) return named_key(k, mods, pc);
    const char32_t c = single_code_point(key);
    return c != 0 && character_key(c, mods, pc);
}

std::size_t dom_key_list(char *out, std::size_t size) {
    if (size == 0) return 0;
    std::size_t used = 0;
    out[0] = '\0';
    for (const NamedKey &k : named_keys)
        if (!append_key(out, size, &used, k.name, &k, 0)) return 0;
    // Every character code page 437 has, once: bytes 00h and 20h both
    // show a blank. 7Fh is the house, which the editor takes as it does
    // from a terminal; the control character DEL is no key.
    for (int byte = 0x01; byte < 0x100; ++byte) {
        const auto index = static_cast<std::size_t>(byte);
        if (!append_key(out, size, &used, cp437_to_utf8[index].data(), nullptr,
                        cp437_to_unicode[index]))
            return 0;
    }
    return used;
}

} // namespace vantorel
