// Signal handlers that give the terminal back, from prepared state.
#include "platform/posix/signals.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vantorel::terminal_signals {
namespace {

// The signals after which the process ends.
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Written before the handlers are installed, read by them.
int tty = -1;
int wake = -1;
termios saved_modes;
char restore_bytes[256];
std::size_t restore_size = 0;
volatile sig_atomic_t engaged = 0;
volatile sig_atomic_t stopped = 0;
volatile sig_atomic_t writing = 0;      // a frame is being written
volatile sig_atomic_t stop_waiting = 0; // SIGTSTP came while it was

void write_all(int fd, const char *bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

void wake_driver(char why) {
    const int saved_errno = errno;
    if (wake >= 0) {
        [[maybe_unused]] const ssize_t n = write(wake, &why, 1);
    }
    errno = saved_errno;
}

void set_handler(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

// SA_RESETHAND puts the default action back as the handler starts and
// SA_NODEFER lets the raise below take effect at once.
void on_ending(int sig) {
    restore_now(true);
    raise(sig);
}

void on_stop(int) {
    if (writing) {
        stop_waiting = 1;
        return;
    }
    const int saved_errno = errno;
    const bool was_engaged = engaged != 0;
    restore_now(true);
    set_handler(SIGTSTP, SIG_DFL, 0);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Going on again after SIGCONT.
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    if (was_engaged) stopped = 1;
    errno = saved_errno;
    wake_driver('c');
}

void on_continue(int) {
    wake_driver('c');
}
void on_resize(int) {
    wake_driver('w');
}

} // namespace

void arm(int tty_fd, int wake_fd, const termios &saved, const char *restore, std::size_t size) {
    tty = tty_fd;
    wake = wake_fd;
    saved_modes = saved;
    restore_size = size < sizeof restore_bytes ? size : sizeof restore_bytes;
    std::memcpy(restore_bytes, restore, restore_size);
    for (int sig : ending_signals) {
        // A signal ignored by whoever started us (nohup) stays ignored.
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        set_handler(sig, on_ending, SA_RESETHAND | SA_NODEFER);
    }
    set_handler(SIGTSTP, on_stop, SA_RESTART);
    set_handler(SIGCONT, on_continue, SA_RESTART);
    set_handler(SIGWINCH, on_resize, SA_RESTART);
}

void set_saved(const termios &saved) {
    HoldStop hold;
    saved_modes = saved;
}

void set_engaged(bool now) {
    engaged = now ? 1 : 0;
}

bool take_stopped() {
    if (!stopped) return false;
    stopped = 0;
    return true;
}

void restore_now(bool write_screen) {
    if (!engaged) return;
    engaged = 0;
    const int saved_errno = errno;
    if (write_screen) write_all(tty, restore_bytes, restore_size);
    tcsetattr(tty, TCSANOW, &saved_modes);
    errno = saved_errno;
}

void disarm() {
    for (int sig : ending_signals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == on_ending)
            set_handler(sig, SIG_DFL, 0);
    }
    set_handler(SIGTSTP, SIG_DFL, 0);
    set_handler(SIGCONT, SIG_DFL, 0);
    set_handler(SIGWINCH, SIG_DFL, 0);
    wake = -1;
}

// A flag, not the signal mask: it costs no system call per frame.
HoldStop::HoldStop() {
    writing = 1;
}

HoldStop::~HoldStop() {
    writing = 0;
    if (stop_waiting) {
        stop_waiting = 0;
        raise(SIGTSTP);
    }
}

} // namespace vantorel::terminal_signals
