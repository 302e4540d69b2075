// Fuzz target: arbitrary bytes from the terminal through the key decoder,
// in each of its encodings (UTF-8, Latin-1, ASCII), twice: once arriving
// all together, once with the Esc delay running out after every byte.
// Every call must give at most two keystrokes, none of them 0/0; a
// printable ASCII byte arriving with nothing pending must give exactly its
// own key; without UTF-8 a byte from 80h up arriving so must give its
// Latin-1 character in code page 437 (or nothing where the code page lacks
// it), the same key as the character's UTF-8 form gives a UTF-8 decoder;
// and once the delay has run out nothing may be pending, so that the next
// key typed is read as itself.
//
// The same input, up to its first zero byte, is a locale's codeset name:
// its encoding must not depend on the letters' case. On the first run the
// narrow glyph tables are checked: every glyph a printable byte of its set.
#include "finding.h"
#include "terminal_model.h"

#include "console/cp437.h"
#include "vt/encoding.h"
#include "vt/key_decoder.h"
#include "vt/mouse_reports.h"

#include <cctype>
#include <cstdint>
#include <string>

using namespace vantorel;
using vantorel::fuzzing::fail;
using vantorel::fuzzing::latin9_differs;

namespace {

// A mouse report is a unit of its own: no key comes with it, and what it
// stands for is one pointer event of a kind there is.
void check(const DecodedKeys &out, std::size_t at) {
    if (out.count < 0 || out.count > 2) fail("a call gave more than two keystrokes (byte %zu)", at);
    for (int i = 0; i < out.count; ++i)
        if (out.keys[i].ascii == 0 && out.keys[i].scan == 0) fail("a keystroke 0/0 (byte %zu)", at);
    if (!out.has_mouse) return;
    if (out.count != 0) fail("keys came with a mouse report (byte %zu)", at);
    PointerKind kind = PointerKind::press;
    if (vantorel::pointer_kind_of(out.mouse, &kind) &&
        static_cast<int>(kind) > static_cast<int>(PointerKind::wheel_down))
        fail("a mouse report of no pointer event's kind (byte %zu)", at);
}

// A byte from 80h up with nothing pending, without UTF-8: its Latin-1
// character.
void check_latin1(std::uint8_t byte, const DecodedKeys &out, std::size_t at) {
    const int code = unicode_to_cp437(byte);
    const int want = code > 0 ? 1 : 0;
    if (out.count != want || (want == 1 && (out.keys[0].ascii != code || out.keys[0].scan != 0)))
        fail("Latin-1 byte %02X gave %d keys, not %s (byte %zu)", byte, out.count,
             want ? "its code page 437 character" : "none", at);
    KeyDecoder utf8;
    const DecodedKeys lead = utf8.feed(static_cast<std::uint8_t>(0xC0 | byte >> 6));
    const DecodedKeys tail = utf8.feed(static_cast<std::uint8_t>(0x80 | (byte & 0x3F)));
    if (lead.count != 0 || tail.count != out.count ||
        (out.count == 1 &&
         (tail.keys[0].ascii != out.keys[0].ascii || tail.keys[0].scan != out.keys[0].scan)))
        fail("Latin-1 byte %02X and its UTF-8 form give different keys (byte %zu)", byte, at);
}

void feed(KeyDecoder &decoder, Encoding encoding, std::uint8_t byte, std::size_t at) {
    const bool idle = !decoder.pending();
    const DecodedKeys out = decoder.feed(byte);
    check(out, at);
    if (!idle) return;
    if (byte >= 0x20 && byte < 0x7F && (out.count != 1 || out.keys[0].ascii != byte))
        fail("a printable byte in ground state was not its own key (byte %zu)", at);
    if (byte >= 0x80 && encoding != Encoding::utf8) check_latin1(byte, out, at);
}

// After the delay: nothing pending, and a typed 'a' is read as 'a'.
void expire(KeyDecoder &decoder, std::size_t at) {
    check(decoder.expire(), at);
    if (decoder.pending()) fail("still pending after the Esc delay (byte %zu)", at);
    const DecodedKeys a = decoder.feed('a');
    if (a.count != 1 || a.keys[0].ascii != 'a')
        fail("the key after the delay was lost (byte %zu)", at);
}

void decode(Encoding encoding, const std::uint8_t *data, std::size_t size) {
    KeyDecoder together;
    together.set_encoding(encoding);
    for (std::size_t i = 0; i < size; ++i) feed(together, encoding, data[i], i);
    expire(together, size);

    KeyDecoder slow;
    slow.set_encoding(encoding);
    for (std::size_t i = 0; i < size; ++i) {
        feed(slow, encoding, data[i], i);
        if (slow.pending()) {
            check(slow.expire(), i);
            if (slow.pending()) fail("still pending after the Esc delay (byte %zu)", i);
        }
    }
    expire(slow, size);
}

// Every glyph of a narrow table is a byte the terminal shows: of the DEC
// graphics set's glyphs (60h-7Eh), or of the terminal's own set (ASCII, or
// Latin-1 where ISO-8859-15 shows the same); ASCII stays itself, and on a
// Latin-1 terminal so does every character Latin-1 shares with the code
// page.
void check_glyph_tables() {
    for (const bool latin1 : {false, true}) {
        const NarrowGlyphs &table = latin1 ? latin1_glyphs : ascii_glyphs;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(table[b].byte);
            const bool ok = table[b].graphics
                                ? byte >= 0x60 && byte <= 0x7E
                                : (byte >= 0x20 && byte <= 0x7E) ||
                                      (latin1 && byte >= 0xA0 && !latin9_differs(byte));
            if (!ok)
                fail("the %s glyph of %02X is byte %02X%s", latin1 ? "Latin-1" : "ASCII", b, byte,
                     table[b].graphics ? " of DEC graphics" : "");
            const char32_t unicode = cp437_to_unicode[b];
            const bool own =
                (b >= 0x20 && b < 0x7F) || (latin1 && unicode >= 0xA0 && unicode <= 0xFF &&
                                            !latin9_differs(static_cast<std::uint8_t>(unicode)));
            if (own && (table[b].graphics || byte != unicode))
                fail("the %s glyph of %02X is not its own character", latin1 ? "Latin-1" : "ASCII",
                     b);
        }
    }
}

// The codeset's encoding whatever the case of its letters.
void check_codeset(const std::uint8_t *data, std::size_t size) {
    std::string name;
    for (std::size_t i = 0; i < size && i < 64 && data[i] != 0; ++i)
        name += static_cast<char>(data[i]);
    const Encoding encoding = encoding_for_codeset(name.c_str());
    if (encoding != Encoding::utf8 && encoding != Encoding::latin1 && encoding != Encoding::ascii)
        fail("codeset \"%s\" gives encoding %d", name.c_str(), static_cast<int>(encoding));
    for (const bool upper : {false, true}) {
        std::string other = name;
        for (char &c : other) {
            const auto u = static_cast<unsigned char>(c);
            c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
        }
        if (encoding_for_codeset(other.c_str()) != encoding)
            fail("codeset \"%s\" and \"%s\" give different encodings", name.c_str(), other.c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static bool tables_checked = false;
    if (!tables_checked) {
        check_glyph_tables();
        tables_checked = true;
    }
    check_codeset(data, size);
    for (const Encoding encoding : {Encoding::utf8, Encoding::latin1, Encoding::ascii})
        decode(encoding, data, size);
    return 0;
}
