// The terminal driver asking a terminal for its colours, on a
// pseudo-terminal whose other end the test plays, and on a clock the test
// sets: the wait ends at the fence's answer or when the driver's clock has
// passed 100 ms, keys typed meanwhile are kept, the first frame is in the
// colours the answers told, and answers that come later, in pieces, change
// the colours and never become keys.
#include "console/console.h"
#include "platform/posix/terminal_driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace vantorel {
namespace {

// The driver's clock: each reading moves it on by clock_step.
std::int64_t clock_now = 0;
std::int64_t clock_step = 0;

std::int64_t test_clock() {
    return clock_now += clock_step;
}

std::int64_t midnight() {
    return 0;
}

// The terminal's side of a pseudo-terminal of 80x25 in raw mode: what the
// test writes there the driver reads as the terminal's, and what the driver
// writes the test reads back.
class PtyTerminal {
  public:
    PtyTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) return;
        termios modes{};
        tcgetattr(slave_, &modes);
        cfmakeraw(&modes);
        tcsetattr(slave_, TCSANOW, &modes);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        ready_ = true;
    }
    ~PtyTerminal() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    PtyTerminal(const PtyTerminal &) = delete;
    PtyTerminal &operator=(const PtyTerminal &) = delete;

    bool ready() const { return ready_; }

    // The program's end, handed over to the driver, which closes it.
    int take_slave() {
        const int fd = slave_;
        slave_ = -1;
        return fd;
    }

    void type(const std::string &bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything the driver has written since the last call.
    std::string output() {
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    bool ready_ = false;
};

// An xterm over ssh, as far as the environment tells: TERM=xterm and
// nothing else.
class AskedTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char *name : cleared) {
            const char *value = std::getenv(name);
            saved_.push_back({name, value ? std::string(value) : std::string(), value != nullptr});
            unsetenv(name);
        }
        setenv("TERM", "xterm", 1);
        con_reset();
        ASSERT_TRUE(terminal_.ready()) << "no pseudo-terminal: " << std::strerror(errno);
        clock_now = 1'000'000;
        clock_step = 0;
    }

    void TearDown() override {
        driver_.close();
        for (const Saved &s : saved_) {
            if (s.set)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
        con_reset();
    }

    void open_driver() {
        std::string error;
        ASSERT_TRUE(driver_.open(&error)) << error;
    }

    // The keys in the queue, as their ASCII codes.
    static std::string keys_waiting() {
        std::string keys;
        while (con_keys_waiting() > 0) keys += static_cast<char>(con_key_read().ascii);
        return keys;
    }

    static constexpr const char *cleared[] = {
        "TERM",         "COLORTERM",  "NO_COLOR",      "TMUX",        "TMUX_PANE",
        "STY",          "WINDOW",     "XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION",
        "TERM_PROGRAM", "WT_SESSION", "VANTOREL_MOUSE"};
    struct Saved {
        const char *name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
    PtyTerminal terminal_;
    TerminalDriver driver_{terminal_.take_slave(), test_clock, midnight};
};

constexpr const char *colours_256 = "\x1bP1+r636f6c6f7273=323536\x1b\\";
constexpr const char *no_rgb = "\x1bP0+r524742\x1b\\";
constexpr const char *fence = "\x1b[?64;1;2;6;9;15;18;21;22c";

// A cell of the title bar's colours (black on cyan), shown by the frame
// that close() sends, and those colours as the frame sends them.
constexpr const char *title_16 = "\x1b[0;30;46m";
constexpr const char *title_256 = "\x1b[0;38;5;16;48;5;37m";

void draw_title_cell() {
    con_video(CON_SEGMENT_COLOUR)[0] = Cell{'V', 0x30};
    con_mark_written(0);
}

TEST_F(AskedTerminal, TheWaitEndsAtTheFenceOrAtOneHundredMillisecondsAndKeysAreKept) {
    struct Case {
        const char *what;
        std::string answers; // already waiting when the driver asks
        std::int64_t step;   // the driver's clock per reading
        bool fence_ends_it;
        bool colours_256; // or 16
    };
    const Case cases[] = {
        {"colors=256", std::string("x") + colours_256 + no_rgb + fence, 1000, true, true},
        {"only the fence", std::string("x") + fence, 1000, true, false},
        {"nothing", "x", 30'000, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PtyTerminal terminal;
        ASSERT_TRUE(terminal.ready());
        TerminalDriver driver(terminal.take_slave(), test_clock, midnight);
        clock_step = c.step;
        terminal.type(c.answers);
        std::string error;
        const std::int64_t start = clock_now;
        ASSERT_TRUE(driver.open(&error)) << error;
        const std::int64_t waited = clock_now - start;
        if (c.fence_ends_it) {
            EXPECT_LT(waited, TerminalDriver::FENCE_WAIT_US) << "the wait ran out";
        } else {
            EXPECT_GE(waited, TerminalDriver::FENCE_WAIT_US);
        }
        EXPECT_EQ(keys_waiting(), "x") << "the key typed during the wait";
        draw_title_cell();
        driver.close();
        const std::string out = terminal.output();
        const std::size_t asked = out.find("\x1bP+q636f6c6f7273\x1b\\\x1bP+q524742\x1b\\\x1b[c");
        ASSERT_NE(asked, std::string::npos) << "the question";
        const std::size_t frame = out.find(c.colours_256 ? title_256 : title_16);
        EXPECT_NE(frame, std::string::npos) << "the title cell in the colours told";
        EXPECT_GT(frame, asked) << "the frame after the question";
        EXPECT_EQ(out.find("38;5;") != std::string::npos, c.colours_256);
    }
}

// No answer within the wait: the first frame is in 16 colours. Then the
// answers come, the ESC of each alone and the rest after longer than the
// Esc delay: the screen is sent again in 256 colours, and only the key
// typed after them reaches the program.
TEST_F(AskedTerminal, AnswersAfterTheWaitInPiecesChangeTheColoursAndAreNeverTyped) {
    clock_step = 30'000;
    open_driver();
    clock_step = 0;
    draw_title_cell();
    const std::vector<std::string> pieces = {
        "\x1b", "P1+r636f6c", "6f7273=323536\x1b", "\\", "\x1b", "[?64;1;2c", "y"};
    for (const std::string &piece : pieces) {
        terminal_.type(piece);
        driver_.await_input();
        clock_now += 60'000;
    }
    EXPECT_EQ(keys_waiting(), "y");
    const std::string out = terminal_.output();
    const std::size_t first = out.find(title_16);
    const std::size_t again = out.find(title_256);
    ASSERT_NE(first, std::string::npos) << "the first frame in 16 colours";
    ASSERT_NE(again, std::string::npos) << "the screen again in 256";
    EXPECT_LT(first, again);
}

} // namespace
} // namespace vantorel
