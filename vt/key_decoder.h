// The key decoder: the bytes a terminal sends, turned into PC keystrokes
// (ASCII code and scan code, as the BIOS keyboard services queue them).
//
// It knows the forms the xterm family, VT220, rxvt, PuTTY and the Linux
// console send for the cursor and editing keys and F1-F12 (with xterm's
// modifier parameters), Ctrl and Alt with letters, the application keypad,
// and UTF-8 or Latin-1 text, which arrives as code page 437. Escape sequences it does
// not know, and malformed ones, are read to their end and dropped; terminal
// strings (OSC, DCS, APC) likewise. A sequence may arrive in pieces: the
// decoder keeps its place between calls.
//
// Pure and small: no allocation, no clock, no descriptor, constant memory
// whatever comes in. The caller keeps time: when pending() is true and no
// byte has come within the Esc delay, it calls expire(), which turns a lone
// Esc into the Esc key.
#pragma once

#include "console/console.h"
#include "vt/encoding.h"

#include <cstdint>

namespace vantorel {

// The keystrokes one call gives: none, one, or two (an Esc that turned out
// to stand alone, then the key of the byte after it). The rare byte that
// completes three (ESC ESC Ctrl+A) gives its third with the next call, and
// keeps pending() true until then.
struct DecodedKeys {
    PcKey keys[2] = {};
    int count = 0;
};

class KeyDecoder {
  public:
    // Bytes from 80h up are UTF-8 (the start), or with any other encoding
    // each a Latin-1 character.
    void set_encoding(Encoding encoding) { latin1_ = encoding != Encoding::utf8; }

    // Takes the next byte from the terminal; returns the keystrokes it
    // completes. A keystroke never has both codes 0.
    DecodedKeys feed(std::uint8_t byte);

    // True when the bytes taken so far could still grow into a longer
    // sequence, so they wait for more.
    bool pending() const { return state_ != State::ground || has_held_; }

    // No byte came in time: what is pending is ended as it stands. ESC gives
    // Esc (ESC ESC two of them); ESC followed by only [ O ] P or _ gives
    // Alt with that character; anything else half-read is dropped.
    DecodedKeys expire();

    // Drops whatever is pending.
    void reset();

  private:
    enum class State : std::uint8_t { ground, escape, csi, ss3, linux_fkey, string, utf8 };

    void to_ground();
    void release_held(DecodedKeys &out);
    void ground(std::uint8_t byte, DecodedKeys &out);
    void escape(std::uint8_t byte, DecodedKeys &out);
    void csi(std::uint8_t byte, DecodedKeys &out);
    void ss3(std::uint8_t byte, DecodedKeys &out);
    void string(std::uint8_t byte, DecodedKeys &out);
    void utf8(std::uint8_t byte, DecodedKeys &out);
    void start_sequence(State state, std::uint8_t introducer);
    void finish(char introducer, std::uint8_t final, DecodedKeys &out);

    static constexpr int MAX_PARAMS = 4;

    State state_ = State::ground;
    bool escaped_ = false;        // escape: a second ESC came (ESC ESC ...)
    bool alt_ = false;            // the sequence was preceded by ESC: Alt held
    std::uint8_t introducer_ = 0; // the byte after ESC that began the sequence
    bool empty_ = true;           // nothing after the introducer yet
    bool junk_ = false;           // private marker, intermediate or overflow: drop at the end
    bool sub_ = false;            // inside a ':' subparameter, whose digits are skipped
    bool string_escape_ = false;  // string: ESC seen, a '\' ends it
    int nparams_ = 0;
    std::uint32_t params_[MAX_PARAMS] = {};
    std::uint32_t value_ = 0;
    bool has_value_ = false;
    int utf8_left_ = 0;
    char32_t code_point_ = 0;
    char32_t utf8_min_ = 0;
    PcKey held_ = {}; // a third key of one byte, given with the next call
    bool has_held_ = false;
    bool latin1_ = false;
};

} // namespace vantorel
