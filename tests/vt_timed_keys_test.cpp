// The Esc delay counted from the bytes' arrival: on a clock the test sets,
// an Esc and the key after it stay two keys however late they are read,
// and bytes that arrive together within the delay stay one sequence.
#include "vt/timed_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The keystrokes of bytes arriving as given, the delay then run out; with
// answers awaited until awaited_until_us (0: none).
std::vector<std::pair<int, int>> keys_of(const std::vector<Arrival> &arrivals,
                                         std::int64_t awaited_until_us = 0) {
    TimedKeys keys(25 * MS);
    keys.expect_replies_until(awaited_until_us);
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
    take(keys.expire(std::max(last + TimedKeys::REPLY_GAP_US, awaited_until_us)));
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

// The terminal's answers, late and in pieces as a slow link brings them,
// never become keys: while they are awaited nothing pending completes, and
// an answer once begun waits for its end longer than the Esc delay.
TEST(TimedKeys, AnswersInPiecesAndLateAreNeverTyped) {
    using Keys = std::vector<std::pair<int, int>>;
    const std::string capability = "\x1bP1+r636f6c6f7273=323536\x1b\\";
    const std::string fence = "\x1b[?64;1c";
    // Awaited until 2 s: the ESC alone, the rest 80 ms and 400 ms later.
    EXPECT_EQ(keys_of({{"\x1b", 150 * MS},
                       {"P1+r636f", 230 * MS},
                       {"6c6f72733d323536", 630 * MS},
                       {"\x1b\\\x1b", 700 * MS},
                       {"[?64;1c", 760 * MS},
                       {"x", 800 * MS}},
                      2000 * MS),
              (Keys{{'x', 0x2D}}));
    // Not awaited any more: an answer already begun still waits out its
    // pieces 300 ms apart.
    EXPECT_EQ(keys_of({{capability.substr(0, 6), 0},
                       {capability.substr(6, 8), 300 * MS},
                       {capability.substr(14), 600 * MS},
                       {fence.substr(0, 4), 900 * MS},
                       {fence.substr(4), 1200 * MS},
                       {"y", 1300 * MS}}),
              (Keys{{'y', 0x15}}));
    // An answer that never ends is dropped once its gap has passed, and
    // what is typed then is itself.
    EXPECT_EQ(keys_of({{"\x1bP1+r63", 0}, {"z", TimedKeys::REPLY_GAP_US + 1}}),
              (Keys{{'z', 0x2C}}));
}

// While answers are awaited a lone Esc waits for them; once the fence has
// come (expect_replies_until(0)) it completes after the Esc delay again.
TEST(TimedKeys, ALoneEscWaitsOnlyWhileAnswersAreAwaited) {
    TimedKeys keys(25 * MS);
    keys.expect_replies_until(2000 * MS);
    EXPECT_EQ(keys.feed(0x1B, 100 * MS).count, 0);
    EXPECT_EQ(keys.deadline(), 2000 * MS);
    EXPECT_EQ(keys.expire(1999 * MS).count, 0);
    keys.expect_replies_until(0);
    EXPECT_EQ(keys.deadline(), 125 * MS);
    const KeyBatch esc = keys.expire(1999 * MS);
    ASSERT_EQ(esc.count, 1);
    EXPECT_EQ(esc.keys[0].ascii, 0x1B);
}

} // namespace
