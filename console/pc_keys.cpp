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
    scan[0x1C] = 0x2B; // Ctrl+Backslash
    scan[0x1D] = 0x1B; // Ctrl+]
    scan[0x1E] = 0x07; // Ctrl+6
    scan[0x1F] = 0x0C; // Ctrl+-
    scan[0x7F] = SCAN_BACKSPACE; // Ctrl+Backspace
    return scan;
}

constexpr auto scan_table = make_scan_table();

} // namespace

std::uint8_t pc_scan_for_ascii(std::uint8_t ascii) { return ascii < 128 ? scan_table[ascii] : 0; }

PcKey pc_key_for_ascii(std::uint8_t ascii) { return PcKey{ascii, pc_scan_for_ascii(ascii)}; }
