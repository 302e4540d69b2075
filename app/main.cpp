// The program's entry: the editor on the terminal it was started from.
#include "app/editor.h"
#include "console/terminal_driver.h"

int main() {
    return vantorel::run_on_terminal("vantorel", [](const vantorel::TerminalDriver &) {
        return static_cast<int>(editor_main());
    });
}
