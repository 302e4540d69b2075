// The programs built here, run in a tmux pane of their own as in a real
// terminal: keys sent with tmux's own key names (or as raw bytes), the
// screen, its colours, the cursor and the tty modes read back from tmux.
#pragma once

#include "support/programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace vantorel::test {

// Runs a shell command; its standard output.
inline std::string shell(const std::string &command) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

class Tmux : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto why = missing_programs({"tmux"})) GTEST_SKIP() << *why;
        char dir[] = "/tmp/vantorel-tmux-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        // Cut short: a socket's path has room for about 100 bytes.
        socket_ = "vantorel-test-" + std::to_string(getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                      .substr(0, 32);
    }

    void TearDown() override {
        if (dir_.empty()) return;
        stop_server();
        shell("rm -rf '" + dir_ + "'");
    }

    // Ends the server of the current socket, and with it every program in
    // its panes (they get the hangup of their terminal), and waits until it
    // is gone.
    void stop_server() {
        const int server = std::atoi(tmux("display -p '#{pid}'").c_str());
        tmux("kill-server");
        if (server > 0) wait_until([server] { return !running(server); });
    }

    // The next server on a socket of its own: the current one is ended
    // first, so that none outlives the test. (A new server on a socket
    // just killed may find the old one still going away.)
    void use_socket(const std::string &name) {
        stop_server();
        socket_ = name;
    }

    std::string tmux(const std::string &args) {
        return shell("tmux -L '" + socket_ + "' " + args + " 2>/dev/null");
    }

    // Starts program in a fresh pane (80x25 unless columns_ and rows_ say
    // otherwise) under a shell script that keeps the tty modes before and
    // after, the program's pid and exit status; inside the command
    // terminal, when one is given, that runs in the pane. arguments_ follow
    // the program (already quoted for the shell); with hold_ the program
    // starts only once release() is called, so that the pane's output can be
    // watched from its first byte. The program is the build's, or the copy
    // in the test's own directory after own_copy().
    void start(const std::string &program, const std::string &env = "",
               const std::string &terminal = "") {
        const std::string script = dir_ + "/run.sh";
        std::ofstream(script)
            << "cd '" << dir_ << "'\n"
            << "stty -g > stty.before\n"
            << (hold_ ? "while [ ! -e go ]; do sleep 0.02; done\n" : "")
            << "sh -c 'echo $$ > pid; exec \"$@\"' sh env -u NO_COLOR -u COLORTERM " << env << " '"
            << program_dir_ << "/" << program << "' " << arguments_ << "\n"
            << "echo $? > status\n"
            << "stty -g > stty.after\n"
            << "echo ENDED\n"
            << "exec sleep 600\n";
        tmux("-f /dev/null new-session -d -x " + std::to_string(columns_) + " -y " +
             std::to_string(rows_) + " '" + terminal + " sh " + script + "'");
    }

    // Copies program into the test's directory and runs it from there, and
    // opens that directory to every user: a program run as another user
    // must not need the way to the build, which may lie in a directory
    // only its owner can enter (a clone in a mktemp -d directory).
    void own_copy(const std::string &program) {
        shell("cp '" + binary_dir + "/" + program + "' '" + dir_ + "/" + program +
              "' && chmod 0755 '" + dir_ + "/" + program + "' && chmod 0777 '" + dir_ + "'");
        program_dir_ = dir_;
    }

    // Lets a held program start.
    void release() { std::ofstream(dir_ + "/go") << "go\n"; }

    std::string screen() { return tmux("capture-pane -p -t 0"); }
    std::string colours() { return tmux("capture-pane -p -e -t 0"); }
    std::string pane(const char *format) {
        return tmux(std::string("display -p -t 0 '") + format + "'");
    }
    // Keys by tmux's names. An Esc and a key that the program reads
    // together are what a terminal sends for Alt with that key: a test
    // sends the key after an Esc only once the Esc's effect shows.
    void keys(const std::string &names) { tmux("send-keys -t 0 " + names); }

    // Waits for the screen (or what read gives) to contain text.
    bool wait_for(const std::string &text, std::function<std::string()> read = nullptr) {
        if (!read) read = [this] { return screen(); };
        return wait_until([&] { return read().find(text) != std::string::npos; });
    }

    // Waits for the screen no longer to contain text.
    bool wait_gone(const std::string &text) {
        return wait_until([&] { return screen().find(text) == std::string::npos; });
    }

    // Esc leaves the main menu and answer (y or n) answers the save
    // question; then waits for shown, or else for the question to go.
    void leave_answering(const std::string &answer, const std::string &shown = "") {
        keys("Escape");
        ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
        keys(answer);
        if (shown.empty()) {
            ASSERT_TRUE(wait_gone("Save Changes To Pilot?")) << screen();
        } else {
            ASSERT_TRUE(wait_for(shown)) << screen();
        }
    }

    // From here on, what the program writes to the pane goes into the file
    // output in the test's directory too, byte for byte.
    void record_output() { tmux("pipe-pane -O -t 0 'cat > " + dir_ + "/output'"); }
    std::string output() { return read_file(dir_ + "/output"); }

    // The bells in the output recorded: one for each beep, and one for each
    // key the program drops.
    long bells() {
        const std::string out = output();
        return static_cast<long>(std::count(out.begin(), out.end(), '\a'));
    }

    // The program's process, from the file pid its script writes.
    pid_t program_pid() { return std::atoi(read_file(dir_ + "/pid").c_str()); }

    // The session on the sample pilot DEMO that the editions are compared
    // by, from the name window to the editor's end: in Proving Grounds the
    // X-Wing's level becomes 8 (Ctrl+End and Enter on the last field keep
    // the form), the status becomes Killed, Y saves the pilot, and Esc in
    // the name window ends the editor.
    void edit_and_save_demo() {
        keys("d e m o Enter");
        ASSERT_TRUE(wait_for("Main Menu")) << screen();
        keys("p");
        ASSERT_TRUE(wait_for("X-Wing - Level: 6")) << screen();
        keys("8 Enter C-End Enter");
        ASSERT_TRUE(wait_for("Main Menu")) << screen();
        keys("s k");
        ASSERT_TRUE(wait_for("Main Menu")) << screen();
        ASSERT_NO_FATAL_FAILURE(leave_answering("y", "Pilot Name: DEMO"));
        keys("Escape");
    }

    // Ç typed (C3h 87h, which the key decoder makes code 128) opens the
    // pilot of that name; its status becomes Killed and Y saves it, and the
    // name window shows the saved note, which names the file written.
    void edit_and_save_c_cedilla(const std::string &saved_note) {
        keys("-l 'Ç'");
        ASSERT_TRUE(wait_for("Pilot Name: Ç ")) << screen();
        keys("Enter");
        ASSERT_TRUE(wait_for("Main Menu")) << screen();
        keys("s k");
        keys("Escape");
        ASSERT_TRUE(wait_for("Save Changes To Pilot?")) << screen();
        keys("y");
        ASSERT_TRUE(wait_for(saved_note)) << screen();
    }

    void expect_terminal_given_back(const std::string &status) {
        ASSERT_TRUE(wait_for("ENDED")) << screen();
        EXPECT_EQ(read_file(dir_ + "/status"), status + "\n");
        EXPECT_EQ(pane("#{alternate_on} #{cursor_flag}"), "0 1\n")
            << "off the alternate screen, the cursor showing";
        EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
        EXPECT_FALSE(read_file(dir_ + "/stty.before").empty());
    }

    std::string dir_;
    std::string program_dir_ = binary_dir;
    std::string socket_;
    int columns_ = 80;
    int rows_ = 25;
    bool hold_ = false;
    std::string arguments_;
};

} // namespace vantorel::test
