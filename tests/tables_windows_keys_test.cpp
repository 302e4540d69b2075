// The Windows console's key events as PC keystrokes: the keys the editor
// uses, characters in code page 437, and the events that are no keystroke.
#include "platform/windows/tables/windows_keys.h"

#include <gtest/gtest.h>

namespace {

using vantorel::ConsoleKey;

constexpr std::uint32_t LALT = vantorel::CONSOLE_LEFT_ALT;
constexpr std::uint32_t RALT = vantorel::CONSOLE_RIGHT_ALT;
constexpr std::uint32_t LCTRL = vantorel::CONSOLE_LEFT_CTRL;
constexpr std::uint32_t RCTRL = vantorel::CONSOLE_RIGHT_CTRL;
constexpr std::uint32_t SHIFT = vantorel::CONSOLE_SHIFT;
constexpr std::uint32_t GREY = vantorel::CONSOLE_ENHANCED;
constexpr std::uint32_t NUM = vantorel::CONSOLE_NUM_LOCK;

struct Case {
    std::uint16_t virtual_key;
    std::uint32_t state;
    char16_t character;
    int ascii, scan;
};

void expect_keystrokes(const Case *cases, std::size_t count, bool down) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case &c = cases[i];
        PcKey key{0xEE, 0xEE};
        const bool given = vantorel::pc_key_for_console(
            ConsoleKey{down, c.virtual_key, c.state, c.character}, &key);
        ASSERT_TRUE(given) << std::hex << "vk " << c.virtual_key << " state " << c.state << " char "
                           << int{c.character};
        EXPECT_EQ(key.ascii, c.ascii) << std::hex << "vk " << c.virtual_key << " state " << c.state
                                      << " char " << int{c.character};
        EXPECT_EQ(key.scan, c.scan) << std::hex << "vk " << c.virtual_key << " state " << c.state
                                    << " char " << int{c.character};
    }
}

TEST(WindowsKeys, EveryKeyTheEditorUsesIsItsPcKeystroke) {
    const Case cases[] = {
        {0x0D, 0, u'\r', 0x0D, 0x1C},          // Enter
        {0x0D, GREY, u'\r', 0x0D, 0x1C},       // the keypad's Enter
        {0x1B, 0, 0, 0x1B, 0x01},              // Esc, which comes with character 0
        {0x1B, 0, 0x1B, 0x1B, 0x01},           // and where it comes with its code
        {0x08, 0, 0x08, 0x08, 0x0E},           // Backspace
        {0x09, 0, u'\t', 0x09, 0x0F},          // Tab
        {0x09, SHIFT, u'\t', 0x00, 0x0F},      // Shift+Tab
        {0x26, GREY, 0, 0x00, 0x48},           // Up
        {0x28, GREY, 0, 0x00, 0x50},           // Down
        {0x25, GREY, 0, 0x00, 0x4B},           // Left
        {0x27, GREY, 0, 0x00, 0x4D},           // Right
        {0x24, GREY, 0, 0x00, 0x47},           // Home
        {0x23, GREY, 0, 0x00, 0x4F},           // End
        {0x24, 0, 0, 0x00, 0x47},              // the keypad's Home, Num Lock off
        {0x21, GREY, 0, 0x00, 0x49},           // PgUp
        {0x22, GREY, 0, 0x00, 0x51},           // PgDn
        {0x2D, GREY, 0, 0x00, 0x52},           // Ins
        {0x2E, GREY, 0, 0x00, 0x53},           // Del
        {0x24, GREY | LCTRL, 0, 0x00, 0x77},   // Ctrl+Home
        {0x23, GREY | RCTRL, 0, 0x00, 0x75},   // Ctrl+End, with the right Ctrl
        {0x23, LCTRL | SHIFT, 0, 0x00, 0x75},  // Ctrl+Shift+End on the keypad
        {0x26, GREY | SHIFT, 0, 0x00, 0x48},   // Shift+Up
        {0x25, GREY | LCTRL, 0, 0x00, 0x73},   // Ctrl+Left
        {0x24, GREY | LALT, 0, 0x00, 0x97},    // Alt+Home on the grey key
        {0x70, 0, 0, 0x00, 0x3B},              // F1
        {0x79, 0, 0, 0x00, 0x44},              // F10
        {0x70, SHIFT, 0, 0x00, 0x54},          // Shift+F1
        {0x79, SHIFT, 0, 0x00, 0x5D},          // Shift+F10
        {0x74, LCTRL, 0, 0x00, 0x62},          // Ctrl+F5
        {0x79, RCTRL | SHIFT, 0, 0x00, 0x67},  // Ctrl+Shift+F10: Ctrl wins
        {0x70, LALT, 0, 0x00, 0x68},           // Alt+F1
        {0x79, LALT | LCTRL, 0, 0x00, 0x71},   // Ctrl+Alt+F10: Alt wins
        {0x7A, 0, 0, 0x00, 0x85},              // F11
        {0x7B, LALT, 0, 0x00, 0x8C},           // Alt+F12
        {'Y', SHIFT, u'Y', 0x59, 0x15},        // Y
        {'Y', 0, u'y', 0x79, 0x15},            // y
        {'N', 0, u'n', 0x6E, 0x31},            // n
        {'8', 0, u'8', 0x38, 0x09},            // 8
        {0x68, NUM, u'8', 0x38, 0x09},         // 8 on the keypad
        {' ', 0, u' ', 0x20, 0x39},            // Space
        {'X', LALT, u'x', 0x00, 0x2D},         // Alt+X
        {'X', LALT | SHIFT, u'X', 0x00, 0x2D}, // Alt+Shift+X
        {'X', RALT, u'x', 0x00, 0x2D},         // the right Alt, where it is no AltGr
        {'X', LALT, 0, 0x00, 0x2D},            // Alt+X without its character
        {'A', LCTRL | LALT, 0, 0x00, 0x1E},    // Ctrl+Alt+A, where AltGr types nothing
        {'1', LALT, u'1', 0x00, 0x78},         // Alt+1
        {0xBD, LALT, u'-', 0x00, 0x82},        // Alt+-
        {'2', LALT, u'\u00e9', 0x00, 0x79},    // Alt on the é key of a French layout
        {0x0D, LALT, u'\r', 0x00, 0x1C},       // Alt+Enter
        {0x08, LALT, 0x08, 0x00, 0x0E},        // Alt+Backspace
        {0x1B, LALT, 0, 0x00, 0x01},           // Alt+Esc
        {'C', LCTRL, 0x03, 0x03, 0x2E},        // Ctrl+C: a key, as on the PC
        {'Z', RCTRL, 0x1A, 0x1A, 0x2C},        // Ctrl+Z
        {'A', LCTRL, 0, 0x01, 0x1E},           // Ctrl+A without its character
        {'2', LCTRL, 0, 0x00, 0x03},           // Ctrl+2: ASCII 0
        {0x0D, LCTRL, u'\n', 0x0A, 0x1C},      // Ctrl+Enter
        {0x08, LCTRL, 0x7F, 0x7F, 0x0E},       // Ctrl+Backspace
        {0x09, LCTRL, u'\t', 0x00, 0x94},      // Ctrl+Tab
    };
    expect_keystrokes(cases, std::size(cases), true);
}

TEST(WindowsKeys, CharactersArriveInCodePage437) {
    const Case cases[] = {
        {'Q', RALT | LCTRL, u'@', 0x40, 0x03},         // AltGr+Q on a German layout
        {0xDB, RALT | LCTRL, u'\\', 0x5C, 0x2B},       // AltGr+ß
        {'7', RALT | LCTRL | SHIFT, u'{', 0x7B, 0x1A}, // AltGr with Shift
        {0xDE, 0, u'\u00e4', 0x84, 0x00},              // ä
        {0xBA, SHIFT, u'\u00dc', 0x9A, 0x00},          // Ü
        {'C', SHIFT, u'\u00c7', 0x80, 0x00},           // Ç, code 128
        {0xE7, 0, u'\u2592', 0xB1, 0x00},              // ▒ pasted (VK_PACKET)
        {0xE7, 0, u'\u00bd', 0xAB, 0x00},              // ½
    };
    expect_keystrokes(cases, std::size(cases), true);

    // Alt and keypad digits type a character code: it comes with Alt's
    // release (Alt+0199 is Ç).
    const Case released[] = {
        {0x12, 0, u'\u00c7', 0x80, 0x00},
        {0x12, NUM, u'A', 0x41, 0x1E},
    };
    expect_keystrokes(released, std::size(released), false);
}

TEST(WindowsKeys, EventsThatAreNoKeystrokeGiveNone) {
    struct None {
        bool down;
        std::uint16_t virtual_key;
        std::uint32_t state;
        char16_t character;
        const char *what;
    };
    const None cases[] = {
        {false, 'A', 0, u'a', "a released"},
        {false, 0x12, LALT, 0, "Alt released after Alt+X"},
        {false, 0x0D, 0, u'\r', "Enter released"},
        {true, 0x10, SHIFT, 0, "Shift alone"},
        {true, 0x11, LCTRL, 0, "Ctrl alone"},
        {true, 0x12, LALT, 0, "Alt alone"},
        {true, 0x12, RALT | LCTRL, 0, "AltGr alone"},
        {true, 0x14, 0, 0, "Caps Lock"},
        {true, 0x90, NUM, 0, "Num Lock"},
        {true, 0x5B, 0, 0, "the Windows key"},
        {true, 0x13, 0, 0, "Pause"},
        {true, 0x0C, 0, 0, "keypad 5, Num Lock off"},
        {true, 0x03, LCTRL, 0x03, "Ctrl+Break, which the PC queues as 0/0"},
        {true, 0x03, RCTRL | GREY, 0, "Ctrl+Break on the right Ctrl"},
        {true, 0x61, LALT | NUM, 0, "keypad 1 held with Alt"},
        {true, 0x23, LALT, 0, "keypad End (1) held with Alt, Num Lock off"},
        {true, 0x2D, LALT, 0, "keypad Ins (0) held with Alt"},
        {true, 'E', RALT | LCTRL, u'\u20ac', "AltGr+E: the euro, which code page 437 lacks"},
        {true, 0xE7, 0, 0xD83D, "half of an emoji"},
    };
    for (const None &c : cases) {
        PcKey key{0xEE, 0xEE};
        const bool given = vantorel::pc_key_for_console(
            ConsoleKey{c.down, c.virtual_key, c.state, c.character}, &key);
        EXPECT_FALSE(given) << c.what << " gave " << std::hex << int{key.ascii} << '/'
                            << int{key.scan};
    }
}

} // namespace
