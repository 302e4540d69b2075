// The terminal driver: the emulated PC console on a real terminal. It shows
// the 80x25 screen on the alternate screen of /dev/tty (or standard input
// when that is the terminal), reads the terminal in raw mode and decodes
// what it sends into PC keystrokes, keeps the PC's 18.2 Hz clock, and
// sounds tones with the bell. On a Linux virtual console, whose keymap sends
// the same bytes for Home and Ctrl+Home, it asks the console which
// modifier keys are held as each read comes. While the program waits it
// sleeps in poll() until input, the clock tick the program's idle routine
// waits for, the end of the Esc delay or a signal.
//
// The terminal is put back as it was by close(), by the destructor, at
// exit, and from the handlers of the signals that end or stop the process.
#pragma once

#include "console/driver.h"
#include "console/pointer_clicks.h"
#include "vt/caps.h"
#include "vt/console_presenter.h"
#include "vt/timed_keys.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <termios.h>

namespace vantorel {

class TerminalDriver final : public ClockedDriver {
  public:
    TerminalDriver();
    ~TerminalDriver() override;
    TerminalDriver(const TerminalDriver &) = delete;
    TerminalDriver &operator=(const TerminalDriver &) = delete;

    // Finds the terminal and sets it up: raw mode, the alternate screen,
    // the signal handlers. Returns false with a one-line reason in *error
    // when there is no terminal (then nothing was written or left open).
    bool open(std::string *error);

    // Shows the last frame and gives the terminal back as it was. Safe to
    // call twice, and without open().
    void close();

    // Gives the terminal its modes back without writing to it, for a
    // terminal that has gone.
    void abandon();

    std::uint8_t video_mode() override;
    void await_input() override;
    void tone(std::uint16_t hz, std::uint16_t ms) override;

    // The bytes of the latest read from the terminal, as they came.
    std::string_view last_input() const { return {last_input_, last_input_size_}; }

  private:
    void engage();
    void disengage(bool write_screen);
    void resume();
    void present(std::string_view extra = {});
    void write_frame();
    void handle_wake();
    void wait_for_terminal(std::int64_t now, std::int64_t until_us);
    void read_terminal();
    bool decode_buffered();
    void push(const KeyBatch &keys);
    void query_size();
    [[noreturn]] void gone();

    int fd_ = -1;
    int wake_read_ = -1;
    int wake_write_ = -1;
    bool engaged_ = false;
    termios saved_{};
    termios raw_{};
    TerminalCaps caps_{};
    ConsolePresenter presenter_{RendererOptions{}};
    TimedKeys keys_{25'000};
    ClickCounter clicks_;
    std::string frame_;
    std::string restore_;
    bool linux_console_ = false; // the terminal is a Linux virtual console
    unsigned held_ = 0;          // there, the modifier keys held at the latest read
    unsigned char input_[1024] = {};
    std::int64_t input_arrival_us_ = 0; // when the bytes in input_ were read
    std::size_t input_pos_ = 0;
    std::size_t input_end_ = 0;
    char last_input_[64] = {};
    std::size_t last_input_size_ = 0;
};

} // namespace vantorel
