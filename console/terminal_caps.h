// What the terminal can do, told from the environment. Every terminal we
// meet speaks the xterm family's sequences; the few that lack colour or a
// settable cursor shape are known by their TERM names and listed here.
#pragma once

#include "console/terminal_colours.h"

namespace vantorel {

struct TerminalCaps {
    ColourDepth depth = ColourDepth::ansi16;
    bool cursor_style = true; // DECSCUSR (CSI n SP q) sets underline or block
    bool xterm_meta = false;  // real xterm: switch Alt to send ESC (mode 1036), put back at end
};

// The environment values the decision rests on; nullptr for an unset
// variable.
struct TerminalEnv {
    const char *term = nullptr;          // TERM
    const char *colorterm = nullptr;     // COLORTERM
    const char *no_color = nullptr;      // NO_COLOR
    const char *tmux = nullptr;          // TMUX, set inside tmux
    const char *xterm_version = nullptr; // XTERM_VERSION, set by xterm itself
};

// The capabilities for env. Mono when NO_COLOR is set and not empty or TERM
// names a terminal without colour (unset, dumb, vt52, vt100, vt220, ...);
// truecolor when COLORTERM is truecolor or 24bit; 16 colours otherwise.
TerminalCaps terminal_caps(const TerminalEnv &env);

// The same for this process's environment.
TerminalEnv terminal_env_from_process();

} // namespace vantorel
