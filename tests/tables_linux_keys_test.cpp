// The Linux console's keys: the modifier keys held when its bytes came
// turn the cursor and editing keys into their Ctrl forms.
#include "platform/posix/tables/linux_keys.h"

#include <gtest/gtest.h>

namespace {

struct Key {
    int ascii, scan;
    friend bool operator==(const Key &, const Key &) = default;
};

// The Linux console sends Home for Ctrl+Home and so on; the keys held when
// the bytes came tell them apart.
TEST(LinuxKeys, OnTheLinuxConsoleCtrlHeldTurnsCursorAndEditingKeysIntoTheirCtrlForms) {
    using vantorel::CONSOLE_HELD_ALT;
    using vantorel::CONSOLE_HELD_CTRL;
    using vantorel::CONSOLE_HELD_SHIFT;
    struct HeldCase {
        Key key;
        unsigned held;
        Key want;
    };
    const HeldCase cases[] = {
        {{0x00, 0x47}, CONSOLE_HELD_CTRL, {0x00, 0x77}}, // Home: Ctrl+Home
        {{0x00, 0x4F}, CONSOLE_HELD_CTRL, {0x00, 0x75}}, // End: Ctrl+End
        {{0x00, 0x48}, CONSOLE_HELD_CTRL, {0x00, 0x8D}}, // Up
        {{0x00, 0x50}, CONSOLE_HELD_CTRL, {0x00, 0x91}}, // Down
        {{0x00, 0x4B}, CONSOLE_HELD_CTRL, {0x00, 0x73}}, // Left
        {{0x00, 0x4D}, CONSOLE_HELD_CTRL, {0x00, 0x74}}, // Right
        {{0x00, 0x52}, CONSOLE_HELD_CTRL, {0x00, 0x92}}, // Ins
        {{0x00, 0x53}, CONSOLE_HELD_CTRL, {0x00, 0x93}}, // Del
        {{0x00, 0x49}, CONSOLE_HELD_CTRL, {0x00, 0x84}}, // PgUp
        {{0x00, 0x51}, CONSOLE_HELD_CTRL, {0x00, 0x76}}, // PgDn
        {{0x00, 0x47}, CONSOLE_HELD_CTRL | CONSOLE_HELD_SHIFT, {0x00, 0x77}},
        {{0x00, 0x47}, 0, {0x00, 0x47}},
        {{0x00, 0x47}, CONSOLE_HELD_SHIFT, {0x00, 0x47}},
        {{0x00, 0x47}, CONSOLE_HELD_ALT, {0x00, 0x47}},
        {{0x00, 0x77}, CONSOLE_HELD_CTRL, {0x00, 0x77}}, // a keymap that sends Ctrl+Home itself
        {{0x00, 0x3B}, CONSOLE_HELD_CTRL, {0x00, 0x3B}}, // F1 has Ctrl forms of its own
        {{0x00, 0x0F}, CONSOLE_HELD_CTRL, {0x00, 0x0F}}, // Shift+Tab
        {{0x01, 0x1E}, CONSOLE_HELD_CTRL, {0x01, 0x1E}}, // Ctrl+A is a character
        {{0x37, 0x47}, CONSOLE_HELD_CTRL, {0x37, 0x47}}, // keypad 7: a character on Home's key
        {{0x1B, 0x01}, CONSOLE_HELD_CTRL, {0x1B, 0x01}},
    };
    for (const HeldCase &c : cases) {
        const PcKey key{static_cast<std::uint8_t>(c.key.ascii),
                        static_cast<std::uint8_t>(c.key.scan)};
        const PcKey got = vantorel::with_console_modifiers(key, c.held);
        EXPECT_EQ((Key{got.ascii, got.scan}), c.want)
            << std::hex << "key " << c.key.ascii << '/' << c.key.scan << " held " << c.held
            << " gave " << int{got.ascii} << '/' << int{got.scan};
    }
}

} // namespace
