// A terminal in the middle, for the system tests: it runs a command on a
// pseudo-terminal of its own and passes bytes both ways between that and
// the terminal it runs in (a tmux pane), as a terminal over a slow link
// would. The program's question for the terminal's colours (XTGETTCAP for
// colors and RGB, then primary device attributes) is taken out of the
// stream, so the outer terminal never answers it, and answered as asked:
//
//   --answer 256    colors=256, no RGB, then the fence, at once
//   --answer fence  only the fence
//   --answer none   nothing (as before, the default)
//   --answer late   nothing at once; 300 ms after the program's first
//                   frame, the answers of 256 in pieces 100 ms apart, each
//                   ESC on its own, then the file --done names is made
//
// --record FILE keeps every byte the program wrote. The status is the
// program's.
//
//   test_terminal [--answer MODE] [--done FILE] [--record FILE] COMMAND [ARGUMENT...]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view question = "\x1bP+q636f6c6f7273\x1b\\\x1bP+q524742\x1b\\\x1b[c";
constexpr const char *colours_256 = "\x1bP1+r636f6c6f7273=323536\x1b\\";
constexpr const char *no_rgb = "\x1bP0+r524742\x1b\\";
constexpr const char *fence = "\x1b[?64;1;2;6;9;15;18;21;22c";

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The child on the slave end: its own session, the slave its terminal.
[[noreturn]] void run_child(int slave, char **command) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) ::close(slave);
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
}

// The program's output on its way out: the question taken out (held back
// while a chunk ends with its beginning), the rest passed on and recorded.
class Output {
  public:
    explicit Output(std::ofstream *record) : record_(record) {}

    // Passes bytes on; true when they completed the question.
    bool pass(std::string_view bytes) {
        if (record_) record_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        held_.append(bytes);
        bool asked = false;
        for (std::size_t at; (at = held_.find(question)) != std::string::npos;) {
            held_.erase(at, question.size());
            asked = true;
        }
        std::size_t keep = 0;
        for (std::size_t n = std::min(held_.size(), question.size() - 1); n > 0; --n)
            if (question.starts_with(std::string_view(held_).substr(held_.size() - n))) {
                keep = n;
                break;
            }
        write_all(STDOUT_FILENO, std::string_view(held_).substr(0, held_.size() - keep));
        held_.erase(0, held_.size() - keep);
        return asked;
    }

  private:
    std::ofstream *record_;
    std::string held_;
};

} // namespace

int main(int argc, char **argv) {
    std::string mode = "none";
    std::string record_path, done_path;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        if (std::strcmp(argv[first], "--answer") == 0) mode = argv[first + 1];
        if (std::strcmp(argv[first], "--record") == 0) record_path = argv[first + 1];
        if (std::strcmp(argv[first], "--done") == 0) done_path = argv[first + 1];
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: test_terminal [--answer MODE] [--done FILE] [--record FILE] "
                             "COMMAND...\n");
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        size.ws_col = 80;
        size.ws_row = 25;
    }
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return 1;
    ioctl(slave, TIOCSWINSZ, &size);
    const pid_t child = fork();
    if (child == 0) {
        ::close(master);
        run_child(slave, argv + first);
    }
    ::close(slave);

    termios outer{};
    const bool outer_tty = tcgetattr(STDIN_FILENO, &outer) == 0;
    if (outer_tty) {
        termios raw = outer;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    std::ofstream record;
    if (!record_path.empty()) record.open(record_path, std::ios::binary);
    Output output(record.is_open() ? &record : nullptr);

    using Clock = std::chrono::steady_clock;
    std::vector<std::string> late;
    Clock::time_point next_late{};
    bool asked = false, late_started = false;
    char buffer[4096];
    for (;;) {
        int timeout = -1;
        if (late_started && !late.empty())
            timeout = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(next_late - Clock::now())
                       .count()));
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (late_started && !late.empty() && Clock::now() >= next_late) {
            write_all(master, late.front());
            late.erase(late.begin());
            next_late = Clock::now() + std::chrono::milliseconds(100);
            if (late.empty() && !done_path.empty()) std::ofstream(done_path) << "answered\n";
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) write_all(master, std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break; // the program has ended
            if (asked && mode == "late" && !late_started) {
                // Its first frame has come: the answers follow later.
                late_started = true;
                next_late = Clock::now() + std::chrono::milliseconds(300);
                late = {"\x1b", "P1+r636f6c", "6f7273=323536\x1b", "\\", "\x1b", "[?64;1;2c"};
            }
            if (output.pass(std::string_view(buffer, static_cast<std::size_t>(n))) && !asked) {
                asked = true;
                if (mode == "256")
                    write_all(master, std::string(colours_256) + no_rgb + fence);
                else if (mode == "fence")
                    write_all(master, fence);
            }
        }
    }
    if (outer_tty) tcsetattr(STDIN_FILENO, TCSANOW, &outer);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
