// Fuzz target: the key tables of the Windows console and of the page. Each
// has a list of the keys it gives: the page's is dom_key_list; the
// console's is made here from the key records a PC keyboard's keys arrive
// as on the console, each with the keystroke the BIOS queues for it (the
// virtual keys and state bits of windows_keys.h, the scan codes of
// pc_keys.h, the characters of code page 437). On the first run every
// listed key must map to its keystroke. Then the input is a script of
// keys: a name (UTF-8 or not) and modifiers for the page, a whole record
// for the console; whatever a table gives for it must be a key of its own
// list, and the page's table gives nothing for a name that is not one
// well-formed UTF-8 character or a listed key name.
#include "finding.h"
#include "fuzz_input.h"
#include "utf8.h"

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "platform/web/tables/dom_keys.h"
#include "platform/windows/tables/windows_keys.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

unsigned code_of(PcKey key) {
    return key.ascii + 256u * key.scan;
}

// Whether text is exactly one well-formed UTF-8 character.
bool one_utf8_character(const std::string &text) {
    std::size_t length = 0;
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    return utf8_character(s, text.size(), &length) >= 0 && length == text.size();
}

// A name of a key that is no character: "Enter", "ArrowUp", "F10".
bool key_name(const std::string &text) {
    if (text.size() < 2) return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string printable(const std::string &text) {
    std::string out;
    char hex[4];
    for (const unsigned char c : text) {
        std::snprintf(hex, sizeof hex, "%02X ", c);
        out += hex;
    }
    return out;
}

// The keys the browser keeps whatever the table says: Tab with a modifier
// (plain Tab is the editor's), F11 and F12, Ctrl or Alt (not both, which is
// AltGr) with a letter, anything with Meta.
bool browser_keeps(const std::string &key, unsigned mods) {
    const bool letter = key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]));
    const bool ctrl = (mods & DOM_CTRL) != 0, alt = (mods & DOM_ALT) != 0;
    return (key == "Tab" && mods != 0) || key == "F11" || key == "F12" || (letter && ctrl != alt) ||
           (mods & DOM_META) != 0;
}

// The page's list: (modifiers, key name) -> keystroke code. Every line
// must be well formed, once, and map back.
using DomList = std::map<std::pair<unsigned, std::string>, unsigned>;

DomList read_dom_list() {
    static char text[DOM_KEY_LIST_SIZE];
    const std::size_t used = dom_key_list(text, sizeof text);
    if (used == 0) fail("dom_key_list gives nothing in %zu bytes", sizeof text);
    if (dom_key_list(text, used) != 0) fail("dom_key_list fits a list of %zu in as many", used);
    if (dom_key_list(text, used + 1) != used) fail("dom_key_list needs more than %zu", used + 1);
    DomList list;
    for (const char *line = text; *line;) {
        const char *tab = std::strchr(line, '\t');
        const char *end = std::strchr(line, '\n');
        if (!tab || !end || tab > end) fail("a key list line without a tab or an end");
        const char digit = line[0];
        const char *digits = "0123456789abcdef";
        const char *found = std::strchr(digits, digit);
        if (digit == '\0' || !found)
            fail("a key list line starts with %02X", static_cast<unsigned char>(digit));
        const auto mods = static_cast<unsigned>(found - digits);
        const std::string key(line + 1, tab);
        if (!one_utf8_character(key) && !key_name(key))
            fail("key list name %s", printable(key).c_str());
        unsigned code = 0;
        for (const char *d = tab + 1; d < end; ++d) {
            if (*d < '0' || *d > '9' || code > 0xFFFF) fail("key list code of %s", key.c_str());
            code = code * 10 + static_cast<unsigned>(*d - '0');
        }
        if (tab + 1 == end || code == 0 || code > 0xFFFF)
            fail("key list code %u of %x%s", code, mods, key.c_str());
        if (!list.emplace(std::make_pair(mods, key), code).second)
            fail("key list holds %x%s twice", mods, key.c_str());
        PcKey pc{};
        if (!dom_key_to_pc(key.c_str(), mods, &pc) || code_of(pc) != code)
            fail("listed key %x%s %u does not map back", mods, key.c_str(), code);
        if (browser_keeps(key, mods))
            fail("the list takes %x%s from the browser", mods, key.c_str());
        line = end + 1;
    }
    return list;
}

void dom_key(const DomList &list, const std::string &key, unsigned mods) {
    PcKey pc{};
    const bool taken = dom_key_to_pc(key.c_str(), mods, &pc);
    const auto listed = list.find(std::make_pair(mods, key));
    if (taken && !one_utf8_character(key) && listed == list.end())
        fail("page key %s(mods %x) is no well-formed character but gives %02X/%02X",
             printable(key).c_str(), mods, pc.ascii, pc.scan);
    if (taken && (listed == list.end() || listed->second != code_of(pc)))
        fail("page key %s(mods %x) gives %02X/%02X, which its list does not hold",
             printable(key).c_str(), mods, pc.ascii, pc.scan);
    if (!taken && listed != list.end())
        fail("listed page key %s(mods %x) gives nothing", printable(key).c_str(), mods);
}

// The console's list: records of the keys as they arrive, and their
// keystrokes.
struct ConsoleListed {
    ConsoleKey record;
    PcKey key;
};

std::vector<ConsoleListed> console_list() {
    std::vector<ConsoleListed> list;
    const auto add = [&list](bool down, std::uint16_t vk, std::uint32_t state, char16_t ch,
                             PcKey key) {
        list.push_back({ConsoleKey{down, vk, state, ch}, key});
    };
    // The grey keys and F1-F12 in their four forms: ASCII 0 and the scan
    // codes of pc_named_key_scans.
    const std::pair<std::uint16_t, PcNamedKey> named[] = {
        {VKEY_UP, PC_KEY_UP},         {VKEY_DOWN, PC_KEY_DOWN},      {VKEY_LEFT, PC_KEY_LEFT},
        {VKEY_RIGHT, PC_KEY_RIGHT},   {VKEY_HOME, PC_KEY_HOME},      {VKEY_END, PC_KEY_END},
        {VKEY_PRIOR, PC_KEY_PAGE_UP}, {VKEY_NEXT, PC_KEY_PAGE_DOWN}, {VKEY_INSERT, PC_KEY_INSERT},
        {VKEY_DELETE, PC_KEY_DELETE},
    };
    const std::uint32_t forms[4] = {0, CONSOLE_SHIFT, CONSOLE_LEFT_CTRL, CONSOLE_LEFT_ALT};
    const auto four = [&](std::uint16_t vk, std::uint32_t extra, char16_t ch, PcNamedKey k) {
        const PcKeyScans &s = pc_named_key_scans[k];
        const std::uint8_t scans[4] = {s.plain, s.shift, s.ctrl, s.alt};
        for (int f = 0; f < 4; ++f) add(true, vk, forms[f] | extra, ch, PcKey{0, scans[f]});
    };
    for (const auto &[vk, key] : named) four(vk, CONSOLE_ENHANCED, 0, key);
    for (int n = 0; n < 12; ++n)
        four(static_cast<std::uint16_t>(VKEY_F1 + n), 0, 0, static_cast<PcNamedKey>(PC_KEY_F1 + n));
    // Tab: its plain form the one with an ASCII code.
    four(VKEY_TAB, 0, '\t', PC_KEY_TAB);
    list[list.size() - 4].key = PcKey{0x09, SCAN_TAB};
    // Esc, Enter and Backspace as the BIOS queues them plain, with Shift,
    // Ctrl and Alt.
    const struct {
        std::uint16_t vk;
        char16_t ch;
        std::uint8_t scan, plain, ctrl;
    } keys_with_codes[] = {
        {VKEY_ESCAPE, 0, SCAN_ESC, 0x1B, 0x1B},
        {VKEY_RETURN, '\r', SCAN_ENTER, 0x0D, 0x0A},
        {VKEY_BACK, '\b', SCAN_BACKSPACE, 0x08, 0x7F},
    };
    for (const auto &k : keys_with_codes) {
        add(true, k.vk, 0, k.ch, PcKey{k.plain, k.scan});
        add(true, k.vk, CONSOLE_SHIFT, k.ch, PcKey{k.plain, k.scan});
        add(true, k.vk, CONSOLE_LEFT_CTRL, k.ch, PcKey{k.ctrl, k.scan});
        add(true, k.vk, CONSOLE_LEFT_ALT, k.ch, PcKey{0, k.scan});
    }
    // Every character of code page 437, typed; and typed as Alt and the
    // keypad's digits, which comes with Alt's release.
    for (int b = 1; b < 256; ++b) {
        const auto ch = static_cast<char16_t>(cp437_to_unicode[b]);
        add(true, 0, 0, ch, pc_key_for_ascii(static_cast<std::uint8_t>(b)));
        add(false, VKEY_MENU, 0, ch, pc_key_for_ascii(static_cast<std::uint8_t>(b)));
    }
    // Alt with each ASCII character that has an Alt form, and with the
    // letters and digits of a layout that types other characters there.
    for (int c = 1; c < 0x80; ++c) {
        const PcKey alt = pc_alt_key_for_ascii(static_cast<std::uint8_t>(c));
        if (alt.ascii != 0 || alt.scan != 0) add(true, 0, CONSOLE_LEFT_ALT, char16_t(c), alt);
    }
    for (int c = '0'; c <= 'Z'; ++c) {
        if (c > '9' && c < 'A') continue;
        const auto ascii = static_cast<std::uint8_t>(c | 0x20);
        add(true, static_cast<std::uint16_t>(c), CONSOLE_LEFT_ALT, u'\u00E9',
            pc_alt_key_for_ascii(ascii));
    }
    // Ctrl with the letters (the console gives their control code), Ctrl+2,
    // and AltGr with a key that types a character.
    for (int c = 'A'; c <= 'Z'; ++c)
        add(true, static_cast<std::uint16_t>(c), CONSOLE_LEFT_CTRL, char16_t(c - 'A' + 1),
            pc_key_for_ascii(static_cast<std::uint8_t>(c - 'A' + 1)));
    add(true, '2', CONSOLE_LEFT_CTRL, 0, PcKey{0, SCAN_CTRL_2});
    add(true, 'Q', CONSOLE_RIGHT_ALT | CONSOLE_LEFT_CTRL, '@', pc_key_for_ascii('@'));
    return list;
}

std::set<unsigned> console_keys() {
    std::set<unsigned> codes;
    for (const ConsoleListed &listed : console_list()) {
        const ConsoleKey &r = listed.record;
        PcKey pc{};
        if (!pc_key_for_console(r, &pc) || code_of(pc) != code_of(listed.key))
            fail("console record %s vk %02X state %03X char %04X gives %04X, not %02X/%02X",
                 r.down ? "down" : "up", r.virtual_key, r.state, static_cast<unsigned>(r.character),
                 code_of(pc), listed.key.ascii, listed.key.scan);
        codes.insert(code_of(listed.key));
    }
    return codes;
}

void console_key(const std::set<unsigned> &codes, const ConsoleKey &r) {
    PcKey pc{};
    if (!pc_key_for_console(r, &pc)) return;
    if (!codes.count(code_of(pc)))
        fail("console record %s vk %04X state %04X char %04X gives %02X/%02X, no PC keystroke",
             r.down ? "down" : "up", r.virtual_key, r.state, static_cast<unsigned>(r.character),
             pc.ascii, pc.scan);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const DomList dom = read_dom_list();
    static const std::set<unsigned> console = console_keys();
    static const std::vector<std::string> dom_names = [] {
        std::vector<std::string> names;
        for (const auto &entry : dom) names.push_back(entry.first.second);
        return names;
    }();

    FuzzInput in{data, size};
    while (in.more()) {
        const std::uint8_t kind = in.byte();
        if (kind < 0x40) {
            // A name of the page's list, with any modifiers.
            dom_key(dom, dom_names[in.word() % dom_names.size()], kind % DOM_MODIFIERS);
        } else if (kind < 0xC0) {
            // Any name of up to 15 bytes.
            std::string key;
            for (int n = kind % 16; n > 0 && in.more(); --n) {
                const std::uint8_t b = in.byte();
                if (b != 0) key += static_cast<char>(b);
            }
            dom_key(dom, key, in.byte() % DOM_MODIFIERS);
        } else {
            ConsoleKey r{};
            r.down = (kind & 1) != 0;
            r.virtual_key = static_cast<std::uint16_t>(in.word());
            r.state = in.word();
            r.character = static_cast<char16_t>(in.word());
            console_key(console, r);
        }
    }
    return 0;
}
