// A Windows program of the build run under wine in a tmux pane, as a player
// runs it in a console window: wine's console draws the program's screen
// buffer into the pane and turns the keys tmux sends into console key
// records. Skipped where wine is missing.
#pragma once

#include "support/tmux.h"
#include "support/windows_host.h"

#include <fstream>
#include <string>

namespace vantorel::test {

class WineInTmux : public Tmux {
  protected:
    void SetUp() override {
        Tmux::SetUp();
        if (IsSkipped()) return;
        wine_ = wine_program();
        if (auto why = missing_programs({wine_.c_str()})) GTEST_SKIP() << *why;
        prefix_ = from_env("WINEPREFIX", windows_build + "/wine");
    }

    // Starts the build's program (a path under the Windows build) in the
    // pane, as start() starts a Linux program; env goes before wine, and
    // arguments (quoted for the shell) after the program. Standard input
    // stays the pane's: wine's console reads the keys there. Its exit
    // status goes into the file status, then "ENDED" into the pane.
    void start_wine(const std::string &program, const std::string &env = "",
                    const std::string &arguments = "") {
        const std::string script = dir_ + "/run.sh";
        // Wine leaves the tty's signals on: Ctrl+C is a SIGINT to the pane's
        // processes, which this script outlives (a trap, not an ignore, so
        // that wine still gets it).
        std::ofstream(script) << "trap : INT\n"
                              << "cd '" << dir_ << "'\n"
                              << "sh -c 'echo $$ > pid; exec \"$@\"' sh env -u NO_COLOR "
                              << "WINEPREFIX='" << prefix_ << "' WINEDEBUG=-all LANG=C.UTF-8 "
                              << env << " '" << wine_ << "' '" << windows_build << "/" << program
                              << "' " << arguments << "\n"
                              << "echo $? > status\n"
                              << "echo ENDED\n"
                              << "exec sleep 600\n";
        tmux("-f /dev/null new-session -d -x " + std::to_string(columns_) + " -y " +
             std::to_string(rows_) + " 'sh " + script + "'");
    }

    // vantorel.exe, as start_wine starts a program.
    void start_exe(const std::string &env = "", const std::string &arguments = "") {
        start_wine("vantorel.exe", env, arguments);
    }

    // The program shows shown and the pane's tty is in raw mode. Wine's
    // console switches the tty only about when the first frame shows, and
    // keys sent before that are echoed and cooked by the tty (Enter
    // becomes Ctrl+Enter).
    bool ready(const std::string &shown = "Pilot Name:") {
        if (!wait_for(shown)) return false;
        std::string tty = pane("#{pane_tty}");
        if (!tty.empty()) tty.pop_back();
        return wait_for("-icanon", [&] { return shell("stty -a -F '" + tty + "' 2>/dev/null"); });
    }

    std::string wine_;
    std::string prefix_;
};

} // namespace vantorel::test
