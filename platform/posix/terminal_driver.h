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
// Where the environment does not tell the terminal's colours, the driver
// asks the terminal once as it opens (terminal_query_bytes) and waits up to
// FENCE_WAIT_US on its clock for the answer that ends the others; keys
// typed meanwhile are kept. An answer that comes later still changes the
// colours, and no answer ever becomes keys.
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
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>

namespace vantorel {

class TerminalDriver final : public ClockedDriver {
  public:
    static constexpr std::int64_t FENCE_WAIT_US = 100'000;
    // How long after asking the answers are awaited at most: until the
    // fence has come, or this has passed, an Esc waits for what may follow.
    static constexpr std::int64_t REPLIES_AWAITED_US = 2'000'000;

    TerminalDriver();
    // On the terminal fd (which the driver takes and closes) and on the
    // given clocks instead of the process's terminal and the platform's.
    TerminalDriver(int terminal_fd, Microseconds monotonic_us, Microseconds time_of_day_us);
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
    void ask_colours();
    void take_reply(const KeyBatch &keys);
    void make_presenter();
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
    int given_fd_ = -1; // the terminal given to the constructor, until open()
    int wake_read_ = -1;
    int wake_write_ = -1;
    bool engaged_ = false;
    termios saved_{};
    termios raw_{};
    TerminalCaps caps_{};
    Encoding encoding_ = Encoding::utf8;
    // Made in place once the terminal is known, and again when an answer
    // changes its colours: never built aside and copied, as it holds a
    // copy of the whole screen.
    std::optional<ConsolePresenter> presenter_;
    bool asked_ = false;      // the colours were asked for
    bool fence_seen_ = false; // and the answer that ends the others came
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
