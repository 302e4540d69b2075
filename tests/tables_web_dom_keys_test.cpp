// The page's keys: keydown events (key name and modifiers) as PC
// keystrokes, and the list of taken keys the page looks them up in.
#include "platform/web/tables/dom_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

using vantorel::DOM_ALT;
using vantorel::DOM_CTRL;
using vantorel::DOM_META;
using vantorel::DOM_SHIFT;

constexpr int LEFT = -1; // the browser keeps the key

struct Case {
    const char *key;
    unsigned mods;
    int ascii, scan; // LEFT, LEFT when the key is not taken
};

// Every key the editor uses, the modifiers that keep a key what it is, and
// the keys the browser keeps.
constexpr Case cases[] = {
    {"Enter", 0, 0x0D, 0x1C},
    {"Escape", 0, 0x1B, 0x01},
    {"Backspace", 0, 0x08, 0x0E},
    {"Tab", 0, 0x09, 0x0F},
    {"ArrowUp", 0, 0, 0x48},
    {"ArrowDown", 0, 0, 0x50},
    {"ArrowLeft", 0, 0, 0x4B},
    {"ArrowRight", 0, 0, 0x4D},
    {"Home", 0, 0, 0x47},
    {"End", 0, 0, 0x4F},
    {"PageUp", 0, 0, 0x49},
    {"PageDown", 0, 0, 0x51},
    {"Insert", 0, 0, 0x52},
    {"Delete", 0, 0, 0x53},
    {"Home", DOM_CTRL, 0, 0x77},
    {"End", DOM_CTRL, 0, 0x75},
    {"Home", DOM_CTRL | DOM_SHIFT, 0, 0x77},
    {"F1", 0, 0, 0x3B},
    {"F5", 0, 0, 0x3F},
    {"F10", 0, 0, 0x44},
    {"ArrowUp", DOM_SHIFT, 0, 0x48},
    {"Enter", DOM_SHIFT, 0x0D, 0x1C},
    {"a", 0, 'a', 0x1E},
    {"A", DOM_SHIFT, 'A', 0x1E},
    {"A", 0, 'A', 0x1E}, // Caps Lock
    {"y", 0, 'y', 0x15},
    {"8", 0, '8', 0x09},
    {" ", 0, ' ', 0x39},
    {"-", 0, '-', 0x0C},
    {"@", DOM_CTRL | DOM_ALT, '@', 0x03}, // AltGr+Q on a German layout
    {"Ç", DOM_SHIFT, 0x80, 0},
    {"é", 0, 0x82, 0},
    {"½", 0, 0xAB, 0},
    {"\xC2\xA0", 0, 0xFF, 0},       // the no-break space
    {"Tab", DOM_SHIFT, LEFT, LEFT}, // back to the page's buttons
    {"Tab", DOM_CTRL, LEFT, LEFT},  // the browser's next tab
    {"Tab", DOM_ALT, LEFT, LEFT},
    {"F11", 0, LEFT, LEFT},
    {"F12", 0, LEFT, LEFT},
    {"F1", DOM_SHIFT, LEFT, LEFT},
    {"F5", DOM_CTRL, LEFT, LEFT},
    {"ArrowLeft", DOM_ALT, LEFT, LEFT}, // the browser's Back
    {"ArrowUp", DOM_CTRL, LEFT, LEFT},
    {"PageDown", DOM_CTRL, LEFT, LEFT}, // the browser's next tab
    {"Home", DOM_META, LEFT, LEFT},
    {"r", DOM_CTRL, LEFT, LEFT},
    {"x", DOM_ALT, LEFT, LEFT},
    {"c", DOM_META, LEFT, LEFT},
    {"Shift", DOM_SHIFT, LEFT, LEFT},
    {"Control", DOM_CTRL, LEFT, LEFT},
    {"Dead", 0, LEFT, LEFT},
    {"Unidentified", 0, LEFT, LEFT},
    {"Process", 0, LEFT, LEFT},
    {"", 0, LEFT, LEFT},
    {"ab", 0, LEFT, LEFT},
    {"€", 0, LEFT, LEFT},                // not in code page 437
    {"\xF0\x9F\x98\x80", 0, LEFT, LEFT}, // an emoji
    {"\x7F", 0, LEFT, LEFT},
    {"\xE2\x8C\x82", 0, 0x7F, 0}, // the house, three bytes
    // Only well-formed UTF-8 is a character: no other spelling of one.
    {"\xC3", 0, LEFT, LEFT},             // cut
    {"\xE2\x95", 0, LEFT, LEFT},         // cut
    {"\xC3\x29", 0, LEFT, LEFT},         // no continuation byte
    {"\x80", 0, LEFT, LEFT},             // a stray continuation byte
    {"\xA9", 0, LEFT, LEFT},             // the same after é's lead
    {"a\x80", 0, LEFT, LEFT},            // one after a character
    {"\xC3\xA9\x80", 0, LEFT, LEFT},     // é and one more
    {"\xC0\xBF", 0, LEFT, LEFT},         // "?" in two bytes
    {"\xC1\x81", 0, LEFT, LEFT},         // "A" in two bytes
    {"\xC0\x80", 0, LEFT, LEFT},         // NUL in two bytes
    {"\xE0\x80\xBF", 0, LEFT, LEFT},     // "?" in three bytes
    {"\xE0\x83\xA9", 0, LEFT, LEFT},     // é in three bytes
    {"\xF0\x80\x80\xBF", 0, LEFT, LEFT}, // "?" in four bytes
    {"\xF0\x82\x95\x91", 0, LEFT, LEFT}, // the double line in four bytes
    {"\xED\xA0\x80", 0, LEFT, LEFT},     // a surrogate, U+D800
    {"\xED\xBF\xBF", 0, LEFT, LEFT},     // U+DFFF
    {"\xF4\x90\x80\x80", 0, LEFT, LEFT}, // U+110000
    {"\xF7\xBF\xBF\xBF", 0, LEFT, LEFT}, // U+1FFFFF
    {"\xF8\x88\x80\x80\x80", 0, LEFT, LEFT},
    {"\xFF", 0, LEFT, LEFT},
};

std::string describe(const Case &c) {
    char text[64];
    std::snprintf(text, sizeof text, "key \"%s\" mods %x", c.key, c.mods);
    return text;
}

TEST(DomKeys, KeysTheEditorUsesBecomePcKeystrokesAndTheRestStayWithTheBrowser) {
    for (const Case &c : cases) {
        PcKey pc{0xEE, 0xEE};
        const bool taken = vantorel::dom_key_to_pc(c.key, c.mods, &pc);
        EXPECT_EQ(taken, c.ascii != LEFT) << describe(c);
        if (taken && c.ascii != LEFT) {
            EXPECT_EQ(pc.ascii, c.ascii) << describe(c);
            EXPECT_EQ(pc.scan, c.scan) << describe(c);
        }
    }
}

// The page decides from the list alone, so the list must answer as the
// table does: a line for every taken key, and none for the others.
TEST(DomKeys, TheListHoldsExactlyTheTakenKeys) {
    static char list[vantorel::DOM_KEY_LIST_SIZE];
    const std::size_t length = vantorel::dom_key_list(list, sizeof list);
    ASSERT_GT(length, 0u);
    const std::string text(list, length);
    for (const Case &c : cases) {
        if (c.key[0] == '\0') continue;
        char line[64];
        if (c.ascii == LEFT) {
            std::snprintf(line, sizeof line, "\n%x%s\t", c.mods, c.key);
            EXPECT_EQ(("\n" + text).find(line), std::string::npos) << describe(c);
        } else {
            std::snprintf(line, sizeof line, "\n%x%s\t%d\n", c.mods, c.key, c.ascii + 256 * c.scan);
            EXPECT_NE(("\n" + text).find(line), std::string::npos) << describe(c);
        }
    }
    // Each line once, and each as the table answers it.
    std::set<std::string> seen;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t tab = text.find('\t', at), end = text.find('\n', at);
        ASSERT_NE(tab, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        const unsigned mods = std::stoul(text.substr(at, 1), nullptr, 16);
        const std::string key = text.substr(at + 1, tab - at - 1);
        PcKey pc{};
        ASSERT_TRUE(vantorel::dom_key_to_pc(key.c_str(), mods, &pc)) << key;
        EXPECT_EQ(std::stoi(text.substr(tab + 1, end - tab - 1)), pc.ascii + 256 * pc.scan) << key;
        EXPECT_TRUE(seen.insert(text.substr(at, tab - at)).second) << "twice: " << key;
        at = end + 1;
    }
    EXPECT_GT(seen.size(), 1000u);
    // A buffer too small gives nothing rather than part of the list.
    EXPECT_EQ(vantorel::dom_key_list(list, length), 0u);
}

} // namespace
