// The key decoder: the bytes a terminal sends, turned into PC keystrokes
// (ASCII code and scan code, as the BIOS keyboard services queue them).
//
// It knows the forms the xterm family, VT220, rxvt, PuTTY and the Linux
// console send for the cursor and editing keys and F1-F12 (with xterm's
// modifier parameters), Ctrl and Alt with letters, the application keypad,
// and UTF-8 or Latin-1 text, which arrives as code page 437. Mouse reports
// (X10's ESC [ M and three bytes, SGR's ESC [ < b ; x ; y M or m, urxvt's
// ESC [ b ; x ; y M) are read as one unit each and given apart from keys;
// text between the brackets of a bracketed paste (ESC [ 200 ~ and ESC [ 201
// ~) comes marked as pasted. Escape sequences it does not know, and
// malformed ones, are read to their end and dropped; terminal strings (OSC,
// DCS, APC) likewise. Two answers of the terminal are told apart from the
// rest: primary device attributes (ESC [ ? ... c) and XTGETTCAP's (ESC P 1
// + r ... or ESC P 0 + r ..., whose text is kept). A sequence may arrive in
// pieces: the decoder keeps its place between calls.
//
// Pure and small: no allocation, no clock, no descriptor, constant memory
// whatever comes in. The caller keeps time: when pending() is true and no
// byte has come within the Esc delay, it calls expire(), which turns a lone
// Esc into the Esc key.
#pragma once

#include "console/console.h"
#include "vt/encoding.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantorel {

// The keystrokes one call gives: none, one, or two (an Esc that turned out
// to stand alone, then the key of the byte after it). The rare byte that
// completes three (ESC ESC Ctrl+A) gives its third with the next call, and
// keeps pending() true until then.
// A report of the mouse: xterm's button code (button, wheel and modifier
// bits), the 1-based cell, and whether it was a release. X10's release is
// its button code 3.
struct MouseReport {
    std::uint32_t button = 0;
    std::uint32_t x = 0, y = 0;
    bool release = false;
};

// An answer of the terminal that a byte completed.
enum class TerminalReply : std::uint8_t {
    none,
    device_attributes, // ESC [ ? ... c, the answer to ESC [ c
    capability,        // an XTGETTCAP answer: its text is reply_text()
};

struct DecodedKeys {
    PcKey keys[2] = {};
    int count = 0;
    bool pasted = false;    // the keys came between the brackets of a paste (and are marked so)
    bool has_mouse = false; // the byte ended a mouse report, in mouse
    MouseReport mouse;
    TerminalReply reply = TerminalReply::none;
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

    // True when what is pending can only be an answer of the terminal, not
    // a key: a string past its introducer, a CSI with a private marker.
    bool in_reply() const;

    // The text of the latest capability answer (what came between ESC P
    // and the string's end), up to REPLY_TEXT_SIZE bytes; an answer longer
    // than that is no capability answer.
    std::string_view reply_text() const { return {reply_, reply_size_}; }

    static constexpr std::size_t REPLY_TEXT_SIZE = 48;

    // No byte came in time: what is pending is ended as it stands. ESC gives
    // Esc (ESC ESC two of them); ESC followed by only [ O ] P or _ gives
    // Alt with that character; anything else half-read is dropped.
    DecodedKeys expire();

    // Drops whatever is pending, a paste under way among it.
    void reset();

    // True between a paste's opening and closing brackets.
    bool in_paste() const { return in_paste_; }

  private:
    enum class State : std::uint8_t {
        ground,
        escape,
        csi,
        ss3,
        linux_fkey,
        string,
        utf8,
        x10_mouse
    };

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
    bool finish_mouse(std::uint8_t final, DecodedKeys &out);
    void x10_mouse(std::uint8_t byte, DecodedKeys &out);

    static constexpr int MAX_PARAMS = 4;

    State state_ = State::ground;
    bool escaped_ = false;        // escape: a second ESC came (ESC ESC ...)
    bool alt_ = false;            // the sequence was preceded by ESC: Alt held
    std::uint8_t introducer_ = 0; // the byte after ESC that began the sequence
    bool empty_ = true;           // nothing after the introducer yet
    bool junk_ = false;           // private marker, intermediate or overflow: drop at the end
    bool sub_ = false;            // inside a ':' subparameter, whose digits are skipped
    bool sgr_mouse_ = false;      // the sequence began ESC [ <, as an SGR mouse report does
    bool string_escape_ = false;  // string: ESC seen, a '\' ends it
    std::uint8_t private_ = 0; // the CSI began with this private marker ('?', '>', '='): an answer
    int nparams_ = 0;
    std::uint32_t params_[MAX_PARAMS] = {};
    std::uint32_t value_ = 0;
    bool has_value_ = false;
    std::uint8_t utf8_bytes_[4] = {}; // utf8: the character's bytes so far, at most its four
    std::size_t utf8_count_ = 0;
    PcKey held_ = {}; // a third key of one byte, given with the next call
    bool has_held_ = false;
    bool latin1_ = false;
    bool in_paste_ = false;
    int x10_left_ = 0; // bytes of an X10 mouse report still to come
    std::uint8_t x10_bytes_[3] = {};
    char reply_[REPLY_TEXT_SIZE] = {}; // the text of the DCS string being read
    std::size_t reply_size_ = 0;
    bool reply_long_ = false; // it ran past reply_
};

} // namespace vantorel
