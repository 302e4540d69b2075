// The terminal driver on a real Linux virtual console: the built programs
// run on a free console of their own, keys are typed into it as the
// console's keymap sends them, and the screen is read back from the
// console's memory (/dev/vcsa), where each cell is a code page 437 glyph
// and a PC attribute, as on the PC. Skipped where there is no virtual
// console or the test cannot type into one (that needs root).
#include "support/programs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/vt.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace vantorel::test {
namespace {

class LinuxConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "typing into a virtual console needs root";
        consoles_ = open("/dev/tty0", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (consoles_ < 0) GTEST_SKIP() << "no virtual consoles";
        // One test at a time takes a console: a free one stays free until
        // it is opened.
        lock_ = open("/tmp/vantorel-linux-console.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock_, 0);
        ASSERT_EQ(flock(lock_, LOCK_EX), 0);
        if (ioctl(consoles_, VT_OPENQRY, &number_) != 0 || number_ <= 0)
            GTEST_SKIP() << "no free virtual console";
        char dir[] = "/tmp/vantorel-vt-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        ASSERT_EQ(mknod((dir_ + "/tty").c_str(), S_IFCHR | 0600, makedev(4, number_)), 0);
        ASSERT_EQ(mknod((dir_ + "/vcsa").c_str(), S_IFCHR | 0600, makedev(7, 128 + number_)), 0);
        tty_ = open((dir_ + "/tty").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(tty_, 0) << "console " << number_;
    }

    void TearDown() override {
        if (child_ > 0) {
            kill(-child_, SIGKILL); // its session: the shell and the program
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (tty_ >= 0) close(tty_);
        if (consoles_ >= 0 && number_ > 0) ioctl(consoles_, VT_DISALLOCATE, number_);
        if (consoles_ >= 0) close(consoles_);
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
        if (lock_ >= 0) close(lock_);
    }

    // Starts program on the console, as its controlling terminal, under
    // TERM=linux, from a shell that keeps the tty modes before and after,
    // the program's pid and its exit status.
    void start(const std::string &program) {
        const std::string script = dir_ + "/run.sh";
        std::ofstream(script) << "cd '" << dir_ << "'\n"
                              << "stty sane\n"
                              << "stty -g > stty.before\n"
                              << "sh -c 'echo $$ > pid; exec \"$0\"' '" << binary_dir << "/"
                              << program << "'\n"
                              << "echo $? > status\n"
                              << "stty -g > stty.after\n"
                              << "echo ENDED\n"
                              << "exec sleep 600\n";
        const std::string tty = dir_ + "/tty";
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            setsid();
            const int fd = open(tty.c_str(), O_RDWR);
            if (fd < 0) _exit(127);
            dup2(fd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TERM", "linux", 1);
            unsetenv("COLORTERM");
            unsetenv("NO_COLOR");
            execl("/bin/sh", "sh", script.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
    }

    // The console's screen: a header of rows, columns and cursor, then a
    // glyph and an attribute for each cell.
    std::string memory() { return read_file(dir_ + "/vcsa"); }

    // Row y (1-based) as its glyphs, or its attributes.
    std::string row(int y, bool attributes = false) {
        const std::string m = memory();
        if (m.size() < 4) return {};
        const int columns = static_cast<unsigned char>(m[1]);
        std::string out;
        for (int x = 0; x < columns; ++x) {
            const std::size_t at = 4 + 2 * static_cast<std::size_t>((y - 1) * columns + x);
            if (at + 1 < m.size()) out += m[at + (attributes ? 1 : 0)];
        }
        return out;
    }

    // Types bytes as the console's keyboard would: a key's bytes all at
    // once. TIOCSTI puts in one byte at a time, and a program that read
    // the first of them alone would take a lone Esc for the Esc key; it is
    // stopped while they go in.
    void type(const std::string &bytes) {
        const pid_t program = std::atoi(read_file(dir_ + "/pid").c_str());
        ASSERT_GT(program, 0);
        ASSERT_EQ(kill(program, SIGSTOP), 0);
        ASSERT_TRUE(wait_until([program] { return process_state(program) == 'T'; }));
        for (char c : bytes) EXPECT_EQ(ioctl(tty_, TIOCSTI, &c), 0) << std::strerror(errno);
        ASSERT_EQ(kill(program, SIGCONT), 0);
    }

    // Waits for text on one of the rows.
    bool wait_for(const std::string &text) {
        return wait_until([&] {
            for (int y = 1; y <= 25; ++y)
                if (row(y).find(text) != std::string::npos) return true;
            return false;
        });
    }

    std::string rows() {
        std::string out;
        for (int y = 1; y <= 25; ++y) out += row(y) + "\n";
        return out;
    }

    int consoles_ = -1;
    int lock_ = -1;
    int number_ = 0;
    int tty_ = -1;
    pid_t child_ = -1;
    std::string dir_;
};

TEST_F(LinuxConsole, TheMainScreenShowsThePcAttributes) {
    start("vantorel");
    ASSERT_TRUE(wait_for("Shameless Plug")) << rows();
    // The marquee's first step.
    EXPECT_TRUE(wait_until([this] { return row(4, true).substr(37, 1) == "\x7F"; })) << rows();
    struct Case {
        int x, y;
        unsigned char glyph, attr;
        const char *what;
    };
    const Case cases[] = {
        {1, 1, ' ', 0x30, "title bar"},
        {37, 1, 'V', 0x30, "title"},
        {1, 2, 0xB1, 0x07, "desktop"},
        {3, 3, 0xC9, 0x1F, "pilot window frame, white on blue"},
        {28, 3, 0xB1, 0x07, "desktop right after the white frame"},
        {28, 4, 0xB1, 0x08, "shadow"},
        {5, 6, ' ', 0x17, "pilot window, light grey on blue"},
        {37, 3, 0xC9, 0x75, "credit frame"},
        {38, 4, ' ', 0x7F, "marquee"},
        {2, 25, '<', 0x3F, "hot key of the key line"},
        {9, 25, '-', 0x30, "key line"},
    };
    for (const Case &c : cases) {
        const std::string glyphs = row(c.y), attrs = row(c.y, true);
        ASSERT_EQ(glyphs.size(), 80u) << c.what;
        EXPECT_EQ(static_cast<unsigned char>(glyphs[c.x - 1]), c.glyph) << c.what;
        EXPECT_EQ(static_cast<unsigned char>(attrs[c.x - 1]), c.attr) << c.what;
    }
}

TEST_F(LinuxConsole, TheConsolesKeysArriveAsPcKeystrokesAndTheConsoleComesBack) {
    start("keytest");
    ASSERT_TRUE(wait_for("Press a key.")) << rows();
    struct Case {
        const char *bytes; // as the console's default keymap sends the key
        const char *want;
    };
    const Case cases[] = {
        {"\x1b[A", "ascii 00  scan 48"},   {"\x1b[1~", "ascii 00  scan 47"},
        {"\x1b[4~", "ascii 00  scan 4F"},  {"\x1b[3~", "ascii 00  scan 53"},
        {"\x1b[2~", "ascii 00  scan 52"},  {"\x1b[6~", "ascii 00  scan 51"},
        {"\x1b[[A", "ascii 00  scan 3B"},  {"\x1b[[E", "ascii 00  scan 3F"},
        {"\x1b[21~", "ascii 00  scan 44"}, {"\x7f", "ascii 08  scan 0E"},
        {"\r", "ascii 0D  scan 1C"},       {"\x1bx", "ascii 00  scan 2D"},
    };
    int count = 0;
    for (const Case &c : cases) {
        type(c.bytes);
        char line[80];
        std::snprintf(line, sizeof line, "#%-3d %s", ++count, c.want);
        EXPECT_TRUE(wait_for(line)) << "wanted " << line << "\n" << rows();
    }
    type("\x1b");
    EXPECT_TRUE(wait_for("#13  ascii 1B  scan 01")) << rows();
    type("\x1b");
    ASSERT_TRUE(wait_for("ENDED")) << rows();
    EXPECT_EQ(read_file(dir_ + "/status"), "0\n");
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
    EXPECT_FALSE(read_file(dir_ + "/stty.before").empty());
}

} // namespace
} // namespace vantorel::test
