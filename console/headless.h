// The headless console driver, for tests and tools: keys come from a script,
// time from a clock the caller sets, and the screen is read back as text and
// attributes instead of being shown. Tones and cursor changes are recorded.
//
// Each time the program finds the key queue empty, the driver takes the next
// item of the script: a keystroke goes into the queue, an idle item lets that
// many checks find nothing. When the script is used up and the program looks
// for a key again, the driver throws ScriptExhausted, so a test that forgot
// a key fails at once with a message instead of hanging.
#pragma once

#include "console/console.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorel {
class ConsoleDriver;
}

namespace vantorel::headless {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Tone {
    std::uint16_t hz;
    std::uint16_t ms;
};

struct CursorEvent {
    std::uint16_t shape;
    std::int16_t x;
    std::int16_t y;
};

// Installs the headless driver and starts afresh: console reset, empty
// script, clock at 0 with no step, video mode 3, nothing recorded.
void start();

// Puts the default driver back.
void stop();

// The headless driver itself, for a test that runs a program on it with
// con_run_on.
ConsoleDriver &console_driver();

// The video mode the program sees (7 for monochrome).
void set_video_mode(std::uint8_t mode);

// Script items, taken in the order given.
void raw(std::uint8_t ascii, std::uint8_t scan); // one keystroke as the BIOS queues it
void key(int code);           // a key code: positive is an ASCII code typed on its key,
                              // negative is a key without ASCII code (minus its scan code)
void type(const char *text);  // each byte of text as a key
void paste(const char *text); // each byte of text as a key of a paste
void pointer(PointerKind kind, int x, int y); // a pointer event at cell x, y
void click(int x, int y);                     // a press and its release there
void idle(int checks);                        // that many empty keyboard checks
void checkpoint(std::function<void()> check); // runs check when the program gets here, waiting
                                              // for the next key with the screen as it is then

// Puts a keystroke straight into the queue, as if it had been typed before.
void queue_now(std::uint8_t ascii, std::uint8_t scan);

// Script items not yet taken.
std::size_t script_left();

// The clock: the hundredths reading, and how much it moves after each read.
void set_clock(std::uint8_t hundredths);
void set_clock_step(int step);

// How many times the program found the key queue empty.
long empty_checks();

// Everything recorded since start().
const std::vector<Tone> &tones();
const std::vector<CursorEvent> &cursor_events();

// The idle span the program told before the latest empty keyboard check,
// if it told one.
std::optional<IdleSpan> idle_span();

// A rectangle of the screen (1-based column x, row y, w columns, h rows) as
// text: rows of UTF-8 joined by '\n', code page 437 shown as Unicode.
std::string text(int x, int y, int w, int h);

// The same rectangle's attributes: rows of two-digit hex numbers separated by
// blanks ("1F 1F 17"), joined by '\n'.
std::string attrs(int x, int y, int w, int h);

// The whole screen as text, 25 rows.
std::string screen();

} // namespace vantorel::headless
