// The console on a real terminal: set-up and teardown, presenting frames,
// reading keys and the wait between them.
#include "platform/posix/terminal_driver.h"

#include "platform/platform.h"
#include "platform/posix/ancestors.h"
#include "platform/posix/signals.h"
#include "platform/posix/tables/linux_keys.h"
#include "platform/posix/terminal_encoding.h"
#include "vt/mouse_reports.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#if VANTOREL_HAVE_LINUX_TIOCL
#include <linux/tiocl.h>
#endif
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vantorel {
namespace {

// Whether the pointer is asked for (platform_use_pointer).
bool pointer_wanted = true;

// The terminal's modes for the program: bytes as they come, nothing
// echoed or turned into signals (Ctrl+C and Ctrl+Z are keys, as on the
// PC), no flow control, output passed through untouched.
termios raw_modes(const termios &user) {
    termios raw = user;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

std::int64_t esc_delay_from_env() {
    const char *value = std::getenv("ESCDELAY");
    if (!value || !*value) return 25'000;
    char *end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end != '\0' || ms < 0) return 25'000;
    return std::min(ms, 10'000L) * 1000;
}

TerminalEnv terminal_env_from_process() {
    TerminalEnv env;
    env.term = std::getenv("TERM");
    env.colorterm = std::getenv("COLORTERM");
    env.no_color = std::getenv("NO_COLOR");
    env.tmux = std::getenv("TMUX");
    env.sty = std::getenv("STY");
    env.xterm_version = std::getenv("XTERM_VERSION");
    env.vte_version = std::getenv("VTE_VERSION");
    env.konsole_version = std::getenv("KONSOLE_VERSION");
    env.term_program = std::getenv("TERM_PROGRAM");
    env.wt_session = std::getenv("WT_SESSION");
    env.mouse = std::getenv("VANTOREL_MOUSE");
    env.tmux_pane = std::getenv("TMUX_PANE");
    env.window = std::getenv("WINDOW");
    // Only one multiplexer inside the other leaves both sets of variables.
    if ((env.tmux || env.tmux_pane) && (env.sty || env.window))
        env.ancestor = nearest_multiplexer_ancestor();
    return env;
}

// A pipe whose ends are close-on-exec and do not block; pipe2 does it in
// one call where the system has it.
bool make_wake_pipe(int ends[2]) {
#if VANTOREL_HAVE_PIPE2
    return pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
#else
    if (pipe(ends) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        fcntl(ends[i], F_SETFD, fcntl(ends[i], F_GETFD) | FD_CLOEXEC);
        fcntl(ends[i], F_SETFL, fcntl(ends[i], F_GETFL) | O_NONBLOCK);
    }
    return true;
#endif
}

// The terminal: /dev/tty, or standard input when that is one.
int open_terminal() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && isatty(fd)) return fd;
    if (fd >= 0) ::close(fd);
    if (isatty(STDIN_FILENO)) return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    return -1;
}

// The modifier keys held on the Linux virtual console fd (CONSOLE_HELD_*
// bits), or -1 when fd is no such console.
int console_held_keys(int fd) {
#if VANTOREL_HAVE_LINUX_TIOCL
    char request = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd, TIOCLINUX, &request) == 0) return static_cast<unsigned char>(request);
#else
    (void)fd;
#endif
    return -1;
}

} // namespace

TerminalDriver::TerminalDriver() : ClockedDriver(platform_monotonic_us, platform_time_of_day_us) {}

TerminalDriver::TerminalDriver(int terminal_fd, Microseconds monotonic_us,
                               Microseconds time_of_day_us)
    : ClockedDriver(monotonic_us, time_of_day_us), given_fd_(terminal_fd) {}

TerminalDriver::~TerminalDriver() {
    close();
    if (given_fd_ >= 0) ::close(given_fd_);
}

bool TerminalDriver::open(std::string *error) {
    if (fd_ >= 0) return true;
    const TerminalEnv env = terminal_env_from_process();
    if (!terminal_shows_screen(env, isatty(STDOUT_FILENO) == 1, error)) return false;
    fd_ = given_fd_ >= 0 ? given_fd_ : open_terminal();
    given_fd_ = -1;
    if (fd_ < 0 || tcgetattr(fd_, &saved_) != 0) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        *error = "no terminal: standard input is not a terminal and /dev/tty cannot be opened";
        return false;
    }
    int wake[2];
    if (!make_wake_pipe(wake)) {
        ::close(fd_);
        fd_ = -1;
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    wake_read_ = wake[0];
    wake_write_ = wake[1];

    caps_ = terminal_caps(env);
    caps_.mouse = caps_.mouse && pointer_wanted;
    linux_console_ = console_held_keys(fd_) >= 0;
    encoding_ = terminal_encoding();
    make_presenter();
    restart_clock();
    keys_ = TimedKeys(esc_delay_from_env());
    keys_.set_encoding(encoding_);
    // Room for a whole first frame, kept for every frame after it.
    frame_.reserve(16 * 1024);

    restore_ = terminal_leave_bytes(caps_);
    terminal_signals::arm(fd_, wake_write_, saved_, restore_.data(), restore_.size());
    std::atexit([] { terminal_signals::restore_now(true); });
    engage();
    // Not on the Linux console, which may call itself an xterm but answers
    // nothing of the kind.
    if (caps_.ask_colours && !linux_console_) ask_colours();
    return true;
}

void TerminalDriver::make_presenter() {
    presenter_.emplace(RendererOptions{caps_.depth, caps_.cursor_style, true, encoding_});
}

// Asks, and reads what comes until the fence's answer or FENCE_WAIT_US on
// the driver's clock; the first frame follows. Keys typed meanwhile wait in
// the queue.
void TerminalDriver::ask_colours() {
    frame_ += terminal_query_bytes();
    write_frame();
    asked_ = true;
    const std::int64_t sent = now_us();
    keys_.expect_replies_until(sent + REPLIES_AWAITED_US);
    const std::int64_t end = sent + FENCE_WAIT_US;
    for (std::int64_t now = sent; !fence_seen_ && now < end; now = now_us()) {
        decode_buffered();
        wait_for_terminal(now, end);
    }
}

// An answer to the question of ask_colours: a capability may raise the
// colours (and the whole screen is sent again in them); the fence ends the
// wait for answers.
void TerminalDriver::take_reply(const KeyBatch &keys) {
    if (!asked_) return;
    if (keys.reply == TerminalReply::device_attributes) {
        fence_seen_ = true;
        keys_.expect_replies_until(0);
    } else if (keys.reply == TerminalReply::capability) {
        const ColourDepth depth = depth_from_capability_reply(keys_.reply_text(), caps_.depth);
        if (depth == caps_.depth) return;
        caps_.depth = depth;
        make_presenter();
        query_size();
    }
}

void TerminalDriver::engage() {
    if (engaged_) return;
    raw_ = raw_modes(saved_);
    tcsetattr(fd_, TCSANOW, &raw_);
    frame_ += terminal_enter_bytes(caps_);
    engaged_ = true;
    terminal_signals::set_engaged(true);
    query_size();
    write_frame();
}

void TerminalDriver::disengage(bool write_screen) {
    if (!engaged_) return;
    engaged_ = false;
    terminal_signals::restore_now(write_screen);
}

void TerminalDriver::close() {
    if (fd_ < 0) return;
    if (engaged_) {
        try {
            present();
        } catch (const DisplayGone &) {
            // Nothing more to show; the modes still go back below.
        }
    }
    disengage(true);
    abandon();
}

void TerminalDriver::abandon() {
    if (fd_ < 0) return;
    disengage(false);
    terminal_signals::disarm();
    ::close(wake_read_);
    ::close(wake_write_);
    ::close(fd_);
    fd_ = wake_read_ = wake_write_ = -1;
}

void TerminalDriver::gone() {
    throw DisplayGone("the terminal has gone");
}

void TerminalDriver::query_size() {
    winsize size{};
    if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        presenter_->resize(size.ws_col, size.ws_row);
    else
        presenter_->resize(CON_COLUMNS, CON_ROWS);
}

void TerminalDriver::resume() {
    // The user's modes may have changed while we were stopped.
    engaged_ = false;
    tcgetattr(fd_, &saved_);
    terminal_signals::set_saved(saved_);
    engage();
}

void TerminalDriver::present(std::string_view extra) {
    if (terminal_signals::take_stopped()) resume();
    if (!engaged_) return;
    frame_.clear();
    presenter_->present(frame_);
    frame_ += extra;
    write_frame();
}

// One write call for the whole frame, carried on after interruptions and
// partial writes.
void TerminalDriver::write_frame() {
    if (frame_.empty()) return;
    terminal_signals::HoldStop hold;
    const char *bytes = frame_.data();
    std::size_t left = frame_.size();
    while (left > 0) {
        const ssize_t n = write(fd_, bytes, left);
        if (n > 0) {
            bytes += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{fd_, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            frame_.clear();
            gone();
        }
    }
    frame_.clear();
}

std::uint8_t TerminalDriver::video_mode() {
    return caps_.depth == ColourDepth::mono ? CON_MODE_MONO : CON_MODE_COLOUR;
}

// The caller is held for the tone, but the terminal is still read: keys
// typed meanwhile keep their order and the times they came, so an Esc and
// the key after it stay two keys however long the tone.
void TerminalDriver::tone(std::uint16_t, std::uint16_t ms) {
    present("\a");
    const std::int64_t end_us = now_us() + std::int64_t{ms} * 1000;
    for (std::int64_t now = now_us(); now < end_us; now = now_us()) {
        decode_buffered();
        wait_for_terminal(now, end_us);
    }
}

// Keys the console will not take (its queue is full, or the screen cannot
// be seen) are dropped, with a short bell that does not hold the program.
// A mouse report becomes the pointer event it stands for, at the screen's
// cell under it; one off the screen is none.
void TerminalDriver::push(const KeyBatch &keys) {
    take_reply(keys);
    bool refused = false;
    for (int i = 0; i < keys.count; ++i) {
        const PcKey key =
            linux_console_ ? with_console_modifiers(keys.keys[i], held_) : keys.keys[i];
        refused = !con_key_push(key) || refused;
    }
    PointerEvent event;
    if (keys.has_mouse && pointer_kind_of(keys.mouse, &event.kind) &&
        con_display_to_screen(static_cast<int>(keys.mouse.x), static_cast<int>(keys.mouse.y),
                              &event.x, &event.y)) {
        if (event.kind == PointerKind::press)
            event.kind = clicks_.press(event.x, event.y, now_us());
        con_pointer_push(event);
    }
    if (refused) {
        frame_ += '\a';
        write_frame();
    }
}

// Decodes bytes read earlier while the key queue has room for what one
// byte can give; true when a key came of it.
bool TerminalDriver::decode_buffered() {
    const int before = con_keys_waiting();
    while (input_pos_ < input_end_ && con_keys_waiting() <= CON_KEY_QUEUE_SIZE - 4)
        push(keys_.feed(input_[input_pos_++], input_arrival_us_));
    if (input_pos_ == input_end_) input_pos_ = input_end_ = 0;
    return con_keys_waiting() > before;
}

// Sleeps until the terminal has input, a signal wakes the driver, the Esc
// delay ends or until_us, then reads what came.
void TerminalDriver::wait_for_terminal(std::int64_t now, std::int64_t until_us) {
    const bool room = input_pos_ == input_end_;
    std::int64_t deadline = until_us;
    if (keys_.deadline() >= 0) deadline = std::min(deadline, keys_.deadline());
    const int timeout_ms =
        static_cast<int>(std::max<std::int64_t>(0, (deadline - now + 999) / 1000));
    pollfd fds[2] = {{fd_, static_cast<short>(room ? POLLIN : 0), 0}, {wake_read_, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (ready < 0 && errno != EINTR) gone();
    if (fds[1].revents & POLLIN) handle_wake();
    if (fds[0].revents & POLLIN) {
        read_terminal();
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        gone();
    }
    push(keys_.expire(now_us()));
}

void TerminalDriver::read_terminal() {
    const ssize_t n = read(fd_, input_, sizeof input_);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) gone();
    if (n < 0) return;
    input_arrival_us_ = now_us();
    // The keys are read as they come, so what is held now was held then.
    if (linux_console_) held_ = static_cast<unsigned>(std::max(0, console_held_keys(fd_)));
    input_pos_ = 0;
    input_end_ = static_cast<std::size_t>(n);
    last_input_size_ = std::min(input_end_, sizeof last_input_);
    std::memcpy(last_input_, input_, last_input_size_);
    decode_buffered();
}

void TerminalDriver::handle_wake() {
    char why[64];
    bool resized = false;
    bool continued = false;
    for (ssize_t n; (n = read(wake_read_, why, sizeof why)) > 0;) {
        resized = resized || std::memchr(why, 'w', static_cast<std::size_t>(n));
        continued = continued || std::memchr(why, 'c', static_cast<std::size_t>(n));
    }
    if (continued) {
        if (terminal_signals::take_stopped()) {
            resume();
        } else {
            tcsetattr(fd_, TCSANOW, &raw_);
            presenter_->invalidate();
        }
    }
    if (resized) query_size();
}

void TerminalDriver::await_input() {
    if (fd_ < 0) gone();
    if (decode_buffered()) return;
    present();
    const std::int64_t now = now_us();
    wait_for_terminal(now, con_take_wake_time(clock(), now));
}

void platform_use_pointer(bool use) {
    pointer_wanted = use;
}

} // namespace vantorel
