// The Esc delay counted from the bytes' arrival: on a clock the test sets,
// an Esc and the key after it stay two keys however late they are read,
// and bytes that arrive together within the delay stay one sequence.
#include "vt/timed_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vantorel::KeyBatch;
using vantorel::TimedKeys;

constexpr std::int64_t MS = 1000;

struct Arrival {
    std::string bytes;
    std::int64_t at_us;
};

// The keystrokes of bytes arriving as given, the delay then run out.
std::vector<std::pair<int, int>> keys_of(const std::vector<Arrival> &arrivals) {
    TimedKeys keys(25 * MS);
    std::vector<std::pair<int, int>> out;
    const auto take = [&out](const KeyBatch &batch) {
        for (int i = 0; i < batch.count; ++i)
            out.emplace_back(batch.keys[i].ascii, batch.keys[i].scan);
    };
    std::int64_t last = 0;
    for (const Arrival &a : arrivals) {
        for (const char byte : a.bytes) take(keys.feed(static_cast<std::uint8_t>(byte), a.at_us));
        last = a.at_us;
    }
    take(keys.expire(last + 25 * MS));
    return out;
}

TEST(TimedKeys, AnEscAndTheKeyAfterItStayTwoKeysWhenTheyCameApart) {
    using Keys = std::vector<std::pair<int, int>>;
    const Keys esc_then_up = {{0x1B, 0x01}, {0x00, 0x48}};
    const Keys alt_up = {{0x00, 0x98}};
    // Esc typed 30 ms into a beep, Up 120 ms later: two keys. Typed within
    // the delay of each other they are Alt+Up, as the terminal sends it.
    EXPECT_EQ(keys_of({{"\x1b", 30 * MS}, {"\x1b[A", 150 * MS}}), esc_then_up);
    EXPECT_EQ(keys_of({{"\x1b", 30 * MS}, {"\x1b[A", 54 * MS}}), alt_up);
    EXPECT_EQ(keys_of({{"\x1b\x1b[A", 150 * MS}}), alt_up);
    // Esc and a letter 25 ms apart or more: Esc, then the letter; closer:
    // Alt with it.
    EXPECT_EQ(keys_of({{"\x1b", 0}, {"x", 25 * MS}}), (Keys{{0x1B, 0x01}, {'x', 0x2D}}));
    EXPECT_EQ(keys_of({{"\x1b", 0}, {"x", 24 * MS}}), (Keys{{0x00, 0x2D}}));
    // A sequence split across reads within the delay is one key.
    EXPECT_EQ(keys_of({{"\x1b[", 0}, {"A", 10 * MS}}), (Keys{{0x00, 0x48}}));
}

TEST(TimedKeys, ALoneEscCompletesWhenItsDelayHasPassed) {
    TimedKeys keys(25 * MS);
    EXPECT_EQ(keys.deadline(), -1);
    EXPECT_EQ(keys.feed(0x1B, 100 * MS).count, 0);
    EXPECT_EQ(keys.deadline(), 125 * MS);
    EXPECT_EQ(keys.expire(124 * MS).count, 0) << "before the delay is up";
    const KeyBatch esc = keys.expire(125 * MS);
    ASSERT_EQ(esc.count, 1);
    EXPECT_EQ(esc.keys[0].ascii, 0x1B);
    EXPECT_EQ(keys.deadline(), -1);
    EXPECT_EQ(keys.expire(500 * MS).count, 0) << "given once";
}

} // namespace
