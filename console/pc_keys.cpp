// The US keyboard layout, as far as scan codes go.
#include "console/pc_keys.h"

#include "console/console.h"

#include <array>

namespace {

// Scan code of each ASCII code 00h-7Fh: the key that types it.
constexpr std::array<std::uint8_t, 128> make_scan_table() {
    std::array<std::uint8_t, 128> scan{};
    const char *rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
    const std::uint8_t first[] = {0x02, 0x10, 0x1E, 0x2C};
    const char *shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "ZXCVBNM<>?"};
    for (int r = 0; r < 4; ++r)
        for (int i = 0; rows[r][i]; ++i) {
            const auto code = static_cast<std::uint8_t>(first[r] + i);
            scan[static_cast<unsigned char>(rows[r][i])] = code;
            scan[static_cast<unsigned char>(shifted[r][i])] = code;
        }
    scan['\\'] = scan['|'] = 0x2B;
    scan[' '] = SCAN_SPACE;
    // Ctrl with a letter types 01h-1Ah on the letter's key.
    for (int c = 'a'; c <= 'z'; ++c) scan[c - 'a' + 1] = scan[c];
    scan[0x08] = SCAN_BACKSPACE;
    scan[0x09] = SCAN_TAB;
    scan[0x0D] = SCAN_ENTER;
    scan[0x1B] = SCAN_ESC;
    scan[0x1C] = 0x2B;           // Ctrl+Backslash
    scan[0x1D] = 0x1B;           // Ctrl+]
    scan[0x1E] = 0x07;           // Ctrl+6
    scan[0x1F] = 0x0C;           // Ctrl+-
    scan[0x7F] = SCAN_BACKSPACE; // Ctrl+Backspace
    return scan;
}

constexpr auto scan_table = make_scan_table();

} // namespace

std::uint8_t pc_scan_for_ascii(std::uint8_t ascii) {
    return ascii < 128 ? scan_table[ascii] : 0;
}

PcKey pc_key_for_ascii(std::uint8_t ascii) {
    return PcKey{ascii, pc_scan_for_ascii(ascii)};
}

PcKey pc_alt_key_for_ascii(std::uint8_t ascii) {
    switch (ascii) {
    case 0x08:
    case 0x7F: return PcKey{0, SCAN_BACKSPACE};
    case 0x09: return PcKey{0, SCAN_ALT_TAB};
    case 0x0D: return PcKey{0, SCAN_ENTER};
    case ' ': return PcKey{' ', SCAN_SPACE};
    default: break;
    }
    if (ascii < 0x20 || ascii >= 0x7F) return PcKey{0, 0};
    const std::uint8_t scan = scan_table[ascii];
    // The digit row and - = (scan codes 02h-0Dh) have Alt codes of their own.
    if (scan >= 0x02 && scan <= 0x0D) return PcKey{0, static_cast<std::uint8_t>(scan + 0x76)};
    return PcKey{0, scan};
}
