// The Esc delay counted from the bytes' arrival.
#include "vt/timed_keys.h"

namespace vantorel {
namespace {

void append(KeyBatch &batch, const DecodedKeys &keys) {
    for (int i = 0; i < keys.count && batch.count < 4; ++i)
        batch.keys[batch.count++] = keys.keys[i];
    if (keys.has_mouse) {
        batch.has_mouse = true;
        batch.mouse = keys.mouse;
    }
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
    if (decoder_.pending() && now_us >= last_arrival_us_ + esc_delay_us_)
        append(batch, decoder_.expire());
    return batch;
}

std::int64_t TimedKeys::deadline() const {
    return decoder_.pending() ? last_arrival_us_ + esc_delay_us_ : -1;
}

} // namespace vantorel
