// The seam between the emulated console and the world. A driver presents the
// screen buffer, supplies keystrokes, tells the time and sounds the speaker;
// the buffer, the key queue and the cursor themselves stay in console.cpp.
// Two drivers exist: the terminal driver for real use and the headless
// driver for tests.
#pragma once

#include <cstdint>

namespace vantorel {

class ConsoleDriver {
  public:
    virtual ~ConsoleDriver() = default;

    // The BIOS video mode the program should see (7 selects monochrome).
    virtual std::uint8_t video_mode() = 0;

    // The key queue is empty and the program has looked at it. Show the
    // screen as it is now, then wait for input for at most a short while
    // (the terminal driver until the clock's next tick) and push what came
    // with con_key_push. Returning with the queue still empty is fine: the
    // program simply looks again.
    virtual void await_input() = 0;

    // Hundredths of a second of the time of day, 0 to 99.
    virtual std::uint8_t hundredths() = 0;

    // Sound a tone and hold the caller for ms milliseconds. The screen as it
    // is now should be visible while the tone sounds.
    virtual void tone(std::uint16_t hz, std::uint16_t ms) = 0;

    // The cursor shape or position was set (already stored in the console).
    virtual void cursor_changed() {}
};

// Makes driver the one behind the console; nullptr puts back the default
// driver, which has no keyboard and aborts the program if it waits for one.
void con_install_driver(ConsoleDriver *driver);

} // namespace vantorel
