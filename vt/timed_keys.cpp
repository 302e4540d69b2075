// The Esc delay counted from the bytes' arrival.
#include "vt/timed_keys.h"

#include <algorithm>

namespace vantorel {
namespace {

void append(KeyBatch &batch, const DecodedKeys &keys) {
    for (int i = 0; i < keys.count && batch.count < 4; ++i)
        batch.keys[batch.count++] = keys.keys[i];
    if (keys.has_mouse) {
        batch.has_mouse = true;
        batch.mouse = keys.mouse;
    }
    if (keys.reply != TerminalReply::none) batch.reply = keys.reply;
}

} // namespace

KeyBatch TimedKeys::feed(std::uint8_t byte, std::int64_t arrival_us) {
    KeyBatch batch = expire(arrival_us);
    append(batch, decoder_.feed(byte));
    last_arrival_us_ = arrival_us;
    return batch;
}

KeyBatch TimedKeys::expire(std::int64_t now_us) {
    KeyBatch batch;
    if (decoder_.pending() && now_us >= deadline()) append(batch, decoder_.expire());
    return batch;
}

std::int64_t TimedKeys::deadline() const {
    if (!decoder_.pending()) return -1;
    const std::int64_t gap =
        decoder_.in_reply() ? std::max(REPLY_GAP_US, esc_delay_us_) : esc_delay_us_;
    return std::max(last_arrival_us_ + gap, replies_until_us_);
}

} // namespace vantorel
