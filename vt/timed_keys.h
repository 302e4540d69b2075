// The key decoder on the terminal's clock. A lone Esc byte is the Esc key
// only when nothing follows it within the Esc delay; counted from when the
// bytes reached the program, not from when it got round to reading them, so
// an Esc and the next key typed while the program was busy (held in a beep,
// say) stay two keys. The caller stamps each byte with its arrival time and
// asks, as time passes, for what the delay has completed. Pure: the times
// are the caller's.
//
// The terminal's answers are never keys, however they come: an answer
// already begun (a string, a CSI with a private marker) waits for its end
// up to REPLY_GAP_US after its latest byte (or the Esc delay, if longer);
// and while
// answers are awaited (expect_replies_until), nothing pending completes
// before then, so an answer whose ESC came alone is still read whole.
#pragma once

#include "vt/key_decoder.h"

#include <cstdint>

namespace vantorel {

// Up to four keystrokes: an Esc the delay completed, its second (ESC ESC),
// and the two a byte may give.
struct KeyBatch {
    PcKey keys[4] = {};
    int count = 0;
    bool has_mouse = false; // the byte ended a mouse report, after the keys
    MouseReport mouse;
    TerminalReply reply = TerminalReply::none; // the byte ended an answer of the terminal
};

class TimedKeys {
  public:
    static constexpr std::int64_t REPLY_GAP_US = 1'000'000;

    explicit TimedKeys(std::int64_t esc_delay_us) : esc_delay_us_(esc_delay_us) {}

    void set_encoding(Encoding encoding) { decoder_.set_encoding(encoding); }

    // Takes a byte that arrived at arrival_us (no earlier than the byte
    // before it): first what the delay completed before it came, then its
    // own keystrokes.
    KeyBatch feed(std::uint8_t byte, std::int64_t arrival_us);

    // What the delay has completed by now_us: a pending Esc alone long
    // enough is the Esc key.
    KeyBatch expire(std::int64_t now_us);

    // When what is pending completes if no byte comes; -1 when nothing is
    // pending.
    std::int64_t deadline() const;

    // Answers of the terminal are awaited until until_us (0: none are).
    void expect_replies_until(std::int64_t until_us) { replies_until_us_ = until_us; }

    // The text of the latest capability answer (KeyDecoder::reply_text).
    std::string_view reply_text() const { return decoder_.reply_text(); }

  private:
    KeyDecoder decoder_;
    std::int64_t esc_delay_us_;
    std::int64_t last_arrival_us_ = 0;
    std::int64_t replies_until_us_ = 0;
};

} // namespace vantorel
