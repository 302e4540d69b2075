// Fuzz target: arbitrary bytes from the terminal through the key decoder,
// twice: once arriving all together, once with the Esc delay running out
// after every byte. Every call must give at most two keystrokes, none of
// them 0/0; a printable ASCII byte arriving with nothing pending must give
// exactly its own key; and once the delay has run out nothing may be
// pending, so that the next key typed is read as itself.
#include "vt/key_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using vantorel::DecodedKeys;
using vantorel::KeyDecoder;

namespace {

[[noreturn]] void fail(const char *what, std::size_t at) {
    std::fprintf(stderr, "vantorel fuzz finding: %s (byte %zu)\n", what, at);
    std::abort();
}

void check(const DecodedKeys &out, std::size_t at) {
    if (out.count < 0 || out.count > 2) fail("a call gave more than two keystrokes", at);
    for (int i = 0; i < out.count; ++i)
        if (out.keys[i].ascii == 0 && out.keys[i].scan == 0) fail("a keystroke 0/0", at);
}

void feed(KeyDecoder &decoder, std::uint8_t byte, std::size_t at) {
    const bool idle = !decoder.pending();
    const DecodedKeys out = decoder.feed(byte);
    check(out, at);
    if (idle && byte >= 0x20 && byte < 0x7F && (out.count != 1 || out.keys[0].ascii != byte))
        fail("a printable byte in ground state was not its own key", at);
}

// After the delay: nothing pending, and a typed 'a' is read as 'a'.
void expire(KeyDecoder &decoder, std::size_t at) {
    check(decoder.expire(), at);
    if (decoder.pending()) fail("still pending after the Esc delay", at);
    const DecodedKeys a = decoder.feed('a');
    if (a.count != 1 || a.keys[0].ascii != 'a') fail("the key after the delay was lost", at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    KeyDecoder together;
    for (std::size_t i = 0; i < size; ++i) feed(together, data[i], i);
    expire(together, size);

    KeyDecoder slow;
    for (std::size_t i = 0; i < size; ++i) {
        feed(slow, data[i], i);
        if (slow.pending()) {
            check(slow.expire(), i);
            if (slow.pending()) fail("still pending after the Esc delay", i);
        }
    }
    expire(slow, size);
    return 0;
}
