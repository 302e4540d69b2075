// Fuzz target: the key decoder on the terminal's clock gives the same keys
// as the plain decoder, however the bytes are spread out in time. The first
// byte chooses the encoding and the Esc delay, the next four the clock's
// start; then each step is a pair of bytes, the first saying how long
// after the last byte the step comes (bit 7: the Esc delay has passed by
// then; bits 0-5: how far into the delay, or past it) and whether it is a
// look at the clock with no byte (bit 6), the second the byte that arrives.
// The plain decoder is told the delay has passed exactly where the input
// says it has, once after each byte; at each step the keys of the two must
// be the same, and the timed decoder's deadline must be the last byte's
// arrival plus the delay whenever the plain decoder has something pending.
// The delay is the Esc delay, or inside an answer of the terminal the
// longer wait for its next piece (TimedKeys::REPLY_GAP_US).
#include "finding.h"
#include "fuzz_input.h"

#include "vt/timed_keys.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

std::string keys_text(const PcKey *keys, int count) {
    std::string text;
    char one[8];
    for (int i = 0; i < count; ++i) {
        std::snprintf(one, sizeof one, " %02X/%02X", keys[i].ascii, keys[i].scan);
        text += one;
    }
    return text.empty() ? " none" : text;
}

// Keys of the plain decoder gathered for one step.
struct Plain {
    PcKey keys[4] = {};
    int count = 0;

    void add(const DecodedKeys &d) {
        for (int i = 0; i < d.count; ++i) {
            if (count == 4) fail("one step gave more than four keys");
            keys[count++] = d.keys[i];
        }
    }
};

void compare(const KeyBatch &timed, const Plain &plain, std::size_t step) {
    bool same = timed.count == plain.count;
    for (int i = 0; same && i < timed.count; ++i)
        same =
            timed.keys[i].ascii == plain.keys[i].ascii && timed.keys[i].scan == plain.keys[i].scan;
    if (!same)
        fail("step %zu: timed keys%s, plain keys%s", step,
             keys_text(timed.keys, timed.count).c_str(),
             keys_text(plain.keys, plain.count).c_str());
}

// How long the timed decoder waits for the next byte in the plain
// decoder's state.
std::int64_t wait_in(const KeyDecoder &plain, std::int64_t delay) {
    return plain.in_reply() ? std::max(TimedKeys::REPLY_GAP_US, delay) : delay;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t setup = in.byte();
    const auto encoding = static_cast<Encoding>(setup % 3);
    // 1 us to about 2.5 s: the terminal driver's range and both ends of it.
    const std::int64_t delay = setup / 3 == 0 ? 1 : std::int64_t{setup / 3} * 30'000;
    std::int64_t start = 0;
    for (int i = 0; i < 4; ++i) start = start << 8 | in.byte();
    start <<= 8;

    TimedKeys timed(delay);
    KeyDecoder plain;
    timed.set_encoding(encoding);
    plain.set_encoding(encoding);

    std::int64_t last = start; // the last byte's arrival
    std::int64_t now = start;  // the latest time told to the timed decoder
    bool expired = true;       // the plain decoder has been told the delay passed since
    for (std::size_t step = 0; in.more(); ++step) {
        const std::uint8_t how = in.byte();
        const bool passed = (how & 0x80) != 0;
        const bool look_only = (how & 0x40) != 0;
        const std::int64_t part = how & 0x3F;
        const std::int64_t wait = wait_in(plain, delay);
        const std::int64_t gap = passed ? wait + part * wait / 8 : part * (wait - 1) / 63;
        if (now < last + gap) now = last + gap;

        Plain want;
        if (passed && !expired) {
            want.add(plain.expire());
            expired = true;
        }
        KeyBatch got;
        if (look_only) {
            got = timed.expire(now);
        } else {
            const std::uint8_t byte = in.byte();
            got = timed.feed(byte, now);
            want.add(plain.feed(byte));
            last = now;
            expired = false;
        }
        compare(got, want, step);

        const std::int64_t deadline = plain.pending() ? last + wait_in(plain, delay) : -1;
        if (timed.deadline() != deadline)
            fail("step %zu: deadline %lld, the plain decoder's state wants %lld", step,
                 static_cast<long long>(timed.deadline()), static_cast<long long>(deadline));
    }
    return 0;
}
