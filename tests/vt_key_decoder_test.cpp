// The key decoder: terminal byte strings and the PC keystrokes they give,
// whole and split at every byte boundary, and input that must give nothing.
#include "console/cp437.h"
#include "vt/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using vantorel::DecodedKeys;
using vantorel::KeyDecoder;

struct Key {
    int ascii, scan;
    friend bool operator==(const Key &, const Key &) = default;
};

void take(const DecodedKeys &keys, std::vector<Key> &out) {
    for (int i = 0; i < keys.count; ++i) out.push_back({keys.keys[i].ascii, keys.keys[i].scan});
}

// Feeds bytes in two reads, split after `split` bytes; the Esc delay runs
// out only at the end.
std::vector<Key> decode(const std::string &bytes, std::size_t split, std::vector<Key> *first) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == split && first) *first = keys;
        take(decoder.feed(static_cast<std::uint8_t>(bytes[i])), keys);
    }
    take(decoder.expire(), keys);
    return keys;
}

std::string hex(const std::string &bytes) {
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

std::string show(const std::vector<Key> &keys) {
    std::string out;
    char b[12];
    for (const Key &k : keys) {
        std::snprintf(b, sizeof b, "%02X/%02X ", k.ascii, k.scan);
        out += b;
    }
    return out;
}

struct Case {
    const char *bytes;
    std::vector<Key> want;
};

const std::vector<Case> &key_cases() {
    static const std::vector<Case> cases = {
        // Printable ASCII with its key's scan code; Enter, Tab, both Backspaces.
        {"a", {{0x61, 0x1E}}},
        {"A", {{0x41, 0x1E}}},
        {"1", {{0x31, 0x02}}},
        {" ", {{0x20, 0x39}}},
        {"\r", {{0x0D, 0x1C}}},
        {"\t", {{0x09, 0x0F}}},
        {"\x7f", {{0x08, 0x0E}}},
        {"\b", {{0x08, 0x0E}}},
        {"\x1b", {{0x1B, 0x01}}},
        // Ctrl+letter with the letter's scan code.
        {"\x03", {{0x03, 0x2E}}},
        {"\x01", {{0x01, 0x1E}}},
        {"\x1a", {{0x1A, 0x2C}}},
        // Cursor keys, CSI and SS3.
        {"\x1b[A", {{0, 0x48}}},
        {"\x1bOA", {{0, 0x48}}},
        {"\x1b[B", {{0, 0x50}}},
        {"\x1bOB", {{0, 0x50}}},
        {"\x1b[C", {{0, 0x4D}}},
        {"\x1b[D", {{0, 0x4B}}},
        // Home and End: xterm, SS3, VT220 1~ 4~, rxvt 7~ 8~.
        {"\x1b[H", {{0, 0x47}}},
        {"\x1bOH", {{0, 0x47}}},
        {"\x1b[1~", {{0, 0x47}}},
        {"\x1b[7~", {{0, 0x47}}},
        {"\x1b[F", {{0, 0x4F}}},
        {"\x1bOF", {{0, 0x4F}}},
        {"\x1b[4~", {{0, 0x4F}}},
        {"\x1b[8~", {{0, 0x4F}}},
        {"\x1b[2~", {{0, 0x52}}},
        {"\x1b[3~", {{0, 0x53}}},
        {"\x1b[5~", {{0, 0x49}}},
        {"\x1b[6~", {{0, 0x51}}},
        // Ctrl+Home, Ctrl+End: xterm and rxvt.
        {"\x1b[1;5H", {{0, 0x77}}},
        {"\x1b[7^", {{0, 0x77}}},
        {"\x1b[1;5F", {{0, 0x75}}},
        {"\x1b[8^", {{0, 0x75}}},
        // F1-F10: xterm, VT220/rxvt, Linux console.
        {"\x1bOP", {{0, 0x3B}}},
        {"\x1b[11~", {{0, 0x3B}}},
        {"\x1b[[A", {{0, 0x3B}}},
        {"\x1bOS", {{0, 0x3E}}},
        {"\x1b[14~", {{0, 0x3E}}},
        {"\x1b[[D", {{0, 0x3E}}},
        {"\x1b[15~", {{0, 0x3F}}},
        {"\x1b[[E", {{0, 0x3F}}},
        {"\x1b[17~", {{0, 0x40}}},
        {"\x1b[21~", {{0, 0x44}}},
        {"\x1b[23~", {{0, 0x85}}},
        // xterm modifiers on cursor and function keys; rxvt's own forms.
        {"\x1b[1;2P", {{0, 0x54}}},
        {"\x1b[15;5~", {{0, 0x62}}},
        {"\x1b[21;3~", {{0, 0x71}}},
        {"\x1b[1;5A", {{0, 0x8D}}},
        {"\x1b[1;3D", {{0, 0x9B}}},
        {"\x1b[3;5~", {{0, 0x93}}},
        {"\x1b[1;2A", {{0, 0x48}}},
        {"\x1bOd", {{0, 0x73}}},
        {"\x1b[11^", {{0, 0x5E}}},
        {"\x1b[Z", {{0, 0x0F}}},
        {"\x1b\x1b[A", {{0, 0x98}}},
        {"\x1bO5C", {{0, 0x74}}},
        // Alt+letter and Alt+digit as ESC and the key.
        {"\x1bx", {{0, 0x2D}}},
        {"\x1bX", {{0, 0x2D}}},
        {"\x1b"
         "1",
         {{0, 0x78}}},
        {"\x1b=", {{0, 0x83}}},
        {"\x1b\x7f", {{0, 0x0E}}},
        // The application keypad.
        {"\x1bOM", {{0x0D, 0x1C}}},
        {"\x1bOq", {{0x31, 0x4F}}},
        {"\x1bOk", {{0x2B, 0x4E}}},
        // Character keys with modifiers (CSI u, xterm modifyOtherKeys).
        {"\x1b[97;5u", {{0x01, 0x1E}}},
        {"\x1b[27;5;99~", {{0x03, 0x2E}}},
        {"\x1b[13u", {{0x0D, 0x1C}}},
        {"\x1b[120;3u", {{0, 0x2D}}},
        // UTF-8 as code page 437, scan code 0 as typed with Alt and the keypad.
        {"\xc3\x87", {{0x80, 0}}},
        {"\xc3\xa9", {{0x82, 0}}},
        {"\xe2\x96\x92", {{0xB1, 0}}},
        {"\xc2\xa0", {{0xFF, 0}}},
        {"\xe2\x82\xac", {}},
        {"\xe6\x97\xa5", {}},
        {"\xf0\x9f\x98\x80", {}},
        // Several keys in a row; Esc next to other keys.
        {"\x1b[Ab", {{0, 0x48}, {0x62, 0x30}}},
        {"\x1b\x1b", {{0x1B, 0x01}, {0x1B, 0x01}}},
        {"\x1b\x1b\x1b", {{0x1B, 0x01}, {0x1B, 0x01}, {0x1B, 0x01}}},
        {"\x1b\x1bx", {{0x1B, 0x01}, {0, 0x2D}}},
        {"\x1b\xc3\x87", {{0x1B, 0x01}, {0x80, 0}}},
        {"\x1b\x03", {{0x1B, 0x01}, {0x03, 0x2E}}},
        {"\x1b\x1b\x01", {{0x1B, 0x01}, {0x1B, 0x01}, {0x01, 0x1E}}},
        {"\x1b\x1b\x01z", {{0x1B, 0x01}, {0x1B, 0x01}, {0x01, 0x1E}, {0x7A, 0x2C}}},
        // ESC [ and ESC O with nothing after them: Alt+[ and Alt+O.
        {"\x1b[", {{0, 0x1A}}},
        {"\x1bO", {{0, 0x18}}},
        {"\x1b]", {{0, 0x1B}}},
    };
    return cases;
}

TEST(KeyDecoder, ByteStringsGiveTheirKeystrokesWholeAndSplit) {
    for (const Case &c : key_cases()) {
        const std::string bytes = c.bytes;
        EXPECT_EQ(decode(bytes, bytes.size(), nullptr), c.want)
            << "bytes " << hex(bytes) << "gave " << show(decode(bytes, bytes.size(), nullptr));
        // Split after each byte: whatever came of the first part must be the
        // start of the whole answer, and the whole answer must not change.
        for (std::size_t split = 1; split < bytes.size(); ++split) {
            std::vector<Key> first;
            const std::vector<Key> keys = decode(bytes, split, &first);
            EXPECT_EQ(keys, c.want) << "bytes " << hex(bytes) << "split after " << split;
            ASSERT_LE(first.size(), c.want.size()) << "bytes " << hex(bytes);
            EXPECT_TRUE(std::equal(first.begin(), first.end(), c.want.begin()))
                << "bytes " << hex(bytes) << "split after " << split << " gave " << show(first);
        }
    }
}

TEST(KeyDecoder, NulIsCtrlAtAndAStandingSequenceWaitsForMore) {
    KeyDecoder decoder;
    const DecodedKeys nul = decoder.feed(0x00);
    ASSERT_EQ(nul.count, 1);
    EXPECT_EQ(nul.keys[0].ascii, 0);
    EXPECT_EQ(nul.keys[0].scan, 0x03);

    // A lone ESC and an unfinished CSI wait; only expire() ends them.
    EXPECT_EQ(decoder.feed(0x1B).count, 0);
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.feed('[').count, 0);
    EXPECT_EQ(decoder.feed('1').count, 0);
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.expire().count, 0) << "a half-read CSI is dropped, not typed";
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, MalformedAndUnknownInputGivesNoKeyAndTheNextKeyStillComes) {
    const std::string digits(80, '7');
    const std::string cases[] = {
        "\x1b[" + digits + "A",             // a CSI with 80 digits
        "\x1b[" + digits,                   // the same, never finished
        "\x1b[1;" + digits + "~",           // overflowing modifier
        "\x1b]" + std::string(100000, 'a'), // an endless OSC string
        "\x1b]0;title\x07",                 // OSC ended by BEL
        "\x1b]11;rgb:0000/0000/0000\x1b\\", // OSC ended by ST
        "\x1bP1$r0m\x1b\\",                 // DCS reply
        "\x1b_Gi=1;OK\x1b\\",               // APC reply
        "\x1b[?1;2c",                       // device attributes reply
        "\x1b[<0;10;5M",                    // SGR mouse report
        "\x1b[200~",                        // bracketed paste start
        "\x1b[99~",
        "\x1b[1;2;3;4;5;6A",
        "\x1b[ q",
        "\x1b[[Z",
        "\x1bO~",
        "\xff",
        "\xc3",
        "\xe2\x96",
        "\xc0\xaf",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\x80\x80",
    };
    for (const std::string &bytes : cases) {
        KeyDecoder decoder;
        std::vector<Key> keys;
        for (unsigned char b : bytes) take(decoder.feed(b), keys);
        take(decoder.expire(), keys);
        EXPECT_TRUE(keys.empty()) << "bytes " << hex(bytes.substr(0, 24)) << "gave " << show(keys);
        take(decoder.feed('q'), keys);
        EXPECT_EQ(keys, (std::vector<Key>{{0x71, 0x10}})) << "after " << hex(bytes.substr(0, 24));
    }
}

// Every form of mouse report is read whole, whatever bytes it holds (X10's
// three raw bytes may be above 7Fh), and gives a report, never a key; the
// key after it is itself.
TEST(KeyDecoder, MouseReportsAreOneUnitEachAndGiveNoKey) {
    struct Report {
        std::string bytes;
        unsigned button, x, y;
        bool release;
    };
    const Report cases[] = {
        {"\x1b[M !!", 0, 1, 1, false},            // X10: button 1 at 1,1
        {"\x1b[M#\xff\xff", 3, 223, 223, true},   // X10: a release, past 95 in raw bytes
        {"\x1b[Ma\xc3\xa9", 65, 163, 137, false}, // X10: no UTF-8 read in its bytes
        {"\x1b[<0;10;5M", 0, 10, 5, false},       // SGR press
        {"\x1b[<0;10;5m", 0, 10, 5, true},        // SGR release
        {"\x1b[<64;3;4M", 64, 3, 4, false},       // SGR wheel up
        {"\x1b[<2;300;200M", 2, 300, 200, false},
        {"\x1b[32;10;5M", 0, 10, 5, false}, // urxvt
        {"\x1b[35;1;2M", 3, 1, 2, true},
    };
    for (const Report &c : cases) {
        KeyDecoder decoder;
        std::vector<Key> keys;
        int reports = 0;
        vantorel::MouseReport report;
        const auto feed = [&](const DecodedKeys &out) {
            take(out, keys);
            if (out.has_mouse) {
                ++reports;
                report = out.mouse;
            }
        };
        for (unsigned char b : c.bytes) feed(decoder.feed(b));
        feed(decoder.expire());
        EXPECT_TRUE(keys.empty()) << hex(c.bytes) << "gave " << show(keys);
        ASSERT_EQ(reports, 1) << hex(c.bytes);
        EXPECT_EQ(report.button, c.button) << hex(c.bytes);
        EXPECT_EQ(report.x, c.x) << hex(c.bytes);
        EXPECT_EQ(report.y, c.y) << hex(c.bytes);
        EXPECT_EQ(report.release, c.release) << hex(c.bytes);
        take(decoder.feed('q'), keys);
        EXPECT_EQ(keys, (std::vector<Key>{{0x71, 0x10}})) << "after " << hex(c.bytes);
    }
}

// The terminal's answers to the colour question: device attributes (the
// fence) and XTGETTCAP's, whose text is kept, whole or in pieces; other
// answers are told as none. None of them gives a key.
TEST(KeyDecoder, TheTerminalsAnswersAreToldApartAndGiveNoKey) {
    using vantorel::TerminalReply;
    struct Answer {
        std::string bytes;
        TerminalReply reply;
        const char *text; // the capability's text
    };
    const Answer cases[] = {
        {"\x1b[?64;1;2;6;9;15;18;21;22c", TerminalReply::device_attributes, ""},
        {"\x1b[?1;2c", TerminalReply::device_attributes, ""},
        {"\x1b[?6c", TerminalReply::device_attributes, ""},
        {"\x1b[>0;276;0c", TerminalReply::none, ""}, // secondary attributes
        {"\x1b[?1;2R", TerminalReply::none, ""},
        {"\x1bP1+r636f6c6f7273=323536\x1b\\", TerminalReply::capability, "1+r636f6c6f7273=323536"},
        {"\x1bP0+r524742\x1b\\", TerminalReply::capability, "0+r524742"},
        {"\x1bP1+r524742\x07", TerminalReply::capability, "1+r524742"},
        {"\x1bP1$r0m\x1b\\", TerminalReply::none, ""}, // DECRQSS
        {"\x1b]11;rgb:0000/0000/0000\x1b\\", TerminalReply::none, ""},
        {"\x1bP1+r" + std::string(60, '3') + "\x1b\\", TerminalReply::none, ""}, // too long
    };
    for (const Answer &c : cases) {
        for (std::size_t split = 0; split < c.bytes.size(); ++split) {
            KeyDecoder decoder;
            std::vector<Key> keys;
            TerminalReply reply = TerminalReply::none;
            for (std::size_t i = 0; i < c.bytes.size(); ++i) {
                // Between the two pieces the decoder waits for more.
                if (i == split && split > 0) {
                    EXPECT_TRUE(decoder.pending()) << hex(c.bytes) << "split at " << split;
                }
                const DecodedKeys out = decoder.feed(static_cast<std::uint8_t>(c.bytes[i]));
                take(out, keys);
                if (out.reply != TerminalReply::none) reply = out.reply;
            }
            take(decoder.expire(), keys);
            EXPECT_TRUE(keys.empty()) << hex(c.bytes) << "gave " << show(keys);
            EXPECT_EQ(reply, c.reply) << hex(c.bytes);
            if (c.reply == TerminalReply::capability) {
                EXPECT_EQ(decoder.reply_text(), c.text) << hex(c.bytes);
            }
        }
    }
}

// A bracketed paste: the keys between its brackets come marked as pasted,
// the line ends and text beyond ASCII among them; those around it do not.
TEST(KeyDecoder, APasteIsMarkedFromItsOpeningBracketToItsClosing) {
    const std::string bytes = "a\x1b[200~b\rc\xc3\xa9\x1b[201~d";
    KeyDecoder decoder;
    std::vector<std::pair<Key, bool>> keys;
    for (unsigned char b : bytes) {
        const DecodedKeys out = decoder.feed(b);
        for (int i = 0; i < out.count; ++i)
            keys.push_back({{out.keys[i].ascii, out.keys[i].scan}, out.keys[i].pasted});
        if (b == '~') {
            EXPECT_EQ(decoder.in_paste(), keys.size() == 1);
        }
    }
    const std::vector<std::pair<Key, bool>> want = {{{'a', 0x1E}, false}, {{'b', 0x30}, true},
                                                    {{0x0D, 0x1C}, true}, {{'c', 0x2E}, true},
                                                    {{0x82, 0}, true},    {{'d', 0x20}, false}};
    EXPECT_EQ(keys, want);
    EXPECT_FALSE(decoder.in_paste());
}

TEST(KeyDecoder, ABrokenSequenceGivesWayToTheByteThatBrokeIt) {
    struct Broken {
        const char *bytes;
        std::vector<Key> want;
    };
    const Broken cases[] = {
        {"\x1b[1\x03", {{0x03, 0x2E}}}, // Ctrl+C inside a CSI
        {"\x1b[1\x1b[B", {{0, 0x50}}},  // a new sequence inside a CSI
        {"\xc3"
         "a",
         {{0x61, 0x1E}}}, // a UTF-8 lead without its continuation
        {"\x1b]junk\x1b"
         "b",
         {{0, 0x30}}}, // ESC inside a string, then Alt+b
    };
    for (const Broken &c : cases)
        EXPECT_EQ(decode(c.bytes, 0, nullptr), c.want) << "bytes " << hex(c.bytes);
}

TEST(KeyDecoder, EveryCodePageGlyphTypedAsUtf8ArrivesWithItsCode) {
    for (int b = 0x80; b < 256; ++b) {
        const auto &utf8 = cp437_to_utf8[b];
        const std::string glyph(utf8.begin(), std::find(utf8.begin(), utf8.end(), '\0'));
        EXPECT_EQ(decode(glyph, 0, nullptr), (std::vector<Key>{{b, 0}})) << "byte " << b;
    }
}

// No heap, no growth: the decoder is plain data whatever it is fed, and
// comes back to a clean state after any garbage.
TEST(KeyDecoder, RandomBytesNeverGiveCtrlBreakAndTheDecoderRecovers) {
    static_assert(std::is_trivially_copyable_v<KeyDecoder>, "the decoder owns no memory");
    std::mt19937 random(4);
    KeyDecoder decoder;
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < 5000; ++i) {
            const DecodedKeys keys = decoder.feed(static_cast<std::uint8_t>(random()));
            for (int k = 0; k < keys.count; ++k)
                ASSERT_FALSE(keys.keys[k].ascii == 0 && keys.keys[k].scan == 0);
        }
        decoder.expire();
        ASSERT_FALSE(decoder.pending());
        const DecodedKeys up = [&] {
            for (const char c : std::string("\x1b[A").substr(0, 2)) decoder.feed(c);
            return decoder.feed('A');
        }();
        ASSERT_EQ(up.count, 1);
        ASSERT_EQ(up.keys[0].scan, 0x48);
    }
}

} // namespace
