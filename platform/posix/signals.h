// The terminal driver's signal handling. Everything a handler does is
// async-signal-safe and prepared beforehand: the bytes that put the
// terminal back and the termios it had are kept in static storage, and
// handlers only write, call tcsetattr and re-raise.
//
// - SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals (SIGSEGV, SIGBUS,
//   SIGFPE, SIGILL, SIGABRT): restore the terminal, then the signal is
//   raised again with its default action, so the process ends as it says.
// - SIGTSTP: restore the terminal and stop; on continuing, the driver is
//   woken to set the terminal up again.
// - SIGCONT and SIGWINCH: a byte on the wake pipe ('c' or 'w'), which the
//   driver reads in its wait.
#pragma once

#include <cstddef>
#include <signal.h>
#include <termios.h>

namespace vantorel::terminal_signals {

// Installs the handlers for the terminal on tty_fd, whose modes before the
// program are saved; restore (size bytes, at most 255) is what puts its
// screen back. wake_fd is the write end of a non-blocking pipe.
void arm(int tty_fd, int wake_fd, const termios &saved, const char *restore, std::size_t size);

// The termios to put back, when the user's modes changed (after a stop).
void set_saved(const termios &saved);

// Whether the terminal is now in the program's modes; handlers restore it
// only then.
void set_engaged(bool engaged);

// True once after a SIGTSTP restored the terminal and the process went on.
bool take_stopped();

// Puts the terminal back now if it is engaged (safe in a handler and at
// exit); writes nothing when write_screen is false.
void restore_now(bool write_screen);

// The default dispositions again.
void disarm();

// Holds SIGTSTP back while a frame is being written, so that a stop never
// falls between its bytes.
class HoldStop {
  public:
    HoldStop();
    ~HoldStop();
    HoldStop(const HoldStop &) = delete;
    HoldStop &operator=(const HoldStop &) = delete;
};

} // namespace vantorel::terminal_signals
