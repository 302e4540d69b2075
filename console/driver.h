// The seam between the emulated console and the world. A driver presents the
// screen buffer, supplies keystrokes, tells the time and sounds the speaker;
// the buffer, the key queue and the cursor themselves stay in console.cpp.
//
// The contract every driver keeps:
// - Before it blocks (in await_input or in tone) it has shown the screen,
//   the cursor's position and its shape exactly as the console holds them,
//   so a user never waits in front of a stale picture.
// - await_input and tone may block the caller; nothing else does.
// - Keys that arrive while the caller is blocked, in either call, are kept
//   in the order they came and reach the queue with con_key_push.
#pragma once

#include "console/pc_clock.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace vantorel {

class ConsoleDriver {
  public:
    virtual ~ConsoleDriver() = default;

    // The BIOS video mode the program should see (7 selects monochrome).
    virtual std::uint8_t video_mode() = 0;

    // The key queue is empty and the program has looked at it. Show the
    // screen, then wait until a key comes or the clock's reading may have
    // changed: the next tick, or the first one whose reading lies outside
    // the idle span the program told (con_take_idle_span), within a couple
    // of seconds. Push what came with con_key_push. Returning with the queue
    // still empty is fine: the program simply looks again.
    virtual void await_input() = 0;

    // Hundredths of a second of the time of day, 0 to 99.
    virtual std::uint8_t hundredths() = 0;

    // Show the screen, then sound a tone and hold the caller for ms
    // milliseconds.
    virtual void tone(std::uint16_t hz, std::uint16_t ms) = 0;

    // The cursor shape or position was set (already stored in the console).
    virtual void cursor_changed() {}
};

// A driver on a machine's own clocks: the PC's time of day is the local time
// read when the driver starts, kept from then on by the monotonic clock (so
// the readings never go back, whatever is done to the system's clock).
class ClockedDriver : public ConsoleDriver {
  public:
    using Microseconds = std::int64_t (*)();

    // monotonic_us and time_of_day_us are the platform's clocks: the
    // monotonic one, and microseconds since the local midnight.
    ClockedDriver(Microseconds monotonic_us, Microseconds time_of_day_us)
        : monotonic_us_(monotonic_us), time_of_day_us_(time_of_day_us),
          clock_(monotonic_us(), time_of_day_us()) {}

    std::uint8_t hundredths() final { return clock_.hundredths(monotonic_us_()); }

  protected:
    std::int64_t now_us() const { return monotonic_us_(); }
    const PcClock &clock() const { return clock_; }
    // Reads the time of day again, as when the driver started.
    void restart_clock() { clock_ = PcClock(monotonic_us_(), time_of_day_us_()); }

  private:
    Microseconds monotonic_us_;
    Microseconds time_of_day_us_;
    PcClock clock_;
};

// Thrown out of a driver's wait or tone when its display has gone (a
// terminal or window closed, the session ending): nothing more can be shown
// or read.
struct DisplayGone : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown out of con_key_push when Ctrl+C is typed while the display is too
// small and shows the notice: the user's one way out there, which ends the
// program without saving, as Ctrl+C ends a program in a shell.
struct QuitFromNotice : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs body with driver behind the console, and puts the default driver
// back however body ends. If the display goes away while body runs, body is
// ended there, *gone is set and the status is 2; Ctrl+C under the notice
// ends it with status 130, as the shell reports an interrupt.
int con_run_on(ConsoleDriver &driver, const std::function<int()> &body, bool *gone);

// Makes driver the one behind the console; nullptr puts back the default
// driver, which has no keyboard and aborts the program if it waits for one.
void con_install_driver(ConsoleDriver *driver);

} // namespace vantorel
