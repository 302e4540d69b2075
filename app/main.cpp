// The program's entry: the editor on the terminal it was started from.
#include "app/editor.h"
#include "console/terminal_driver.h"

#include <csignal>
#include <cstdio>
#include <string>

int main() {
    // A pilot saved past the file size limit must come back as a write
    // error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    vantorel::TerminalDriver terminal;
    std::string error;
    if (!terminal.open(&error)) {
        std::fprintf(stderr, "vantorel: %s\n", error.c_str());
        return 2;
    }
    vantorel::con_install_driver(&terminal);
    int status = 2;
    try {
        status = editor_main();
        terminal.close();
    } catch (const vantorel::TerminalGone &) {
        // The window was closed: nothing to show and nobody to ask.
        terminal.abandon();
    }
    vantorel::con_install_driver(nullptr);
    return status;
}
