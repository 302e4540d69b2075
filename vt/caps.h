// What the terminal can do, told from the environment, and the bytes that
// switch the program's modes on and off there. Every terminal we meet speaks
// the xterm family's sequences; the few that lack colour, 24-bit colour or a
// settable cursor shape are known by their TERM names and listed here.
#pragma once

#include "vt/colours.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel {

struct TerminalCaps {
    ColourDepth depth = ColourDepth::ansi16;
    bool cursor_style = true; // DECSCUSR (CSI n SP q) sets underline or block
    bool xterm_meta = false;  // real xterm: switch Alt to send ESC (mode 1036), put back at end
    bool mouse = false;       // xterm's mouse reports, SGR coordinates (modes 1000 and 1006)
    bool ask_colours = false; // nothing told the depth: ask the terminal (terminal_query_bytes)
};

// The terminal multiplexers told apart: each holds its own rules for what
// passes through it.
enum class Multiplexer : std::uint8_t { none, tmux, gnu_screen };

// The environment values the decision rests on; nullptr for an unset
// variable.
struct TerminalEnv {
    const char *term = nullptr;            // TERM
    const char *colorterm = nullptr;       // COLORTERM
    const char *no_color = nullptr;        // NO_COLOR
    const char *tmux = nullptr;            // TMUX, set inside tmux
    const char *xterm_version = nullptr;   // XTERM_VERSION, set by xterm itself
    const char *sty = nullptr;             // STY, set inside GNU screen
    const char *vte_version = nullptr;     // VTE_VERSION: GNOME Terminal and the VTE family
    const char *konsole_version = nullptr; // KONSOLE_VERSION, set by Konsole
    const char *term_program = nullptr; // TERM_PROGRAM: iTerm.app, Apple_Terminal, WezTerm, vscode
    const char *wt_session = nullptr;   // WT_SESSION, set by Windows Terminal
    const char *mouse = nullptr;        // VANTOREL_MOUSE: "0" keeps the mouse the terminal's
    const char *tmux_pane = nullptr;    // TMUX_PANE, set inside tmux
    const char *window = nullptr;       // WINDOW, set inside GNU screen
    // The nearest tmux or GNU screen among the program's ancestors, where
    // the system tells (none where it does not, or there is none).
    Multiplexer ancestor = Multiplexer::none;
};

// The multiplexer the program runs in, the innermost of two nested ones.
// TERM must name one (screen or tmux); the variables tell which: tmux sets
// TMUX and TMUX_PANE, GNU screen STY and WINDOW. Both are inherited, so in
// one started inside the other both sets are there: then the nearest
// ancestor decides, or where none is known, a TERM of screen* means GNU
// screen (which must not get the mouse) and anything else tmux. A TERM of
// screen* with neither set is GNU screen, tmux* tmux.
Multiplexer terminal_multiplexer(const TerminalEnv &env);

// The multiplexer a process of this name is (the name a process gives
// itself, as /proc/PID/comm shows it: "tmux: server", "screen").
Multiplexer multiplexer_named(std::string_view name);

// The capabilities for env. Mono when NO_COLOR is set and not empty or TERM
// names a terminal without colour (unset, dumb, vt52, vt100, vt220, ...);
// 8 colours with bold for bright on the Linux console; truecolor when
// COLORTERM is truecolor or 24bit and the terminal shows it (GNU screen
// does not); xterm's 256 colours where TERM has 256color or names screen
// or tmux, or TMUX is set; 16 colours otherwise. Outside a multiplexer the
// terminal's own variables say more than a TERM of plain "xterm" does:
// XTERM_VERSION means xterm's 256 colours; VTE_VERSION 3600 and up,
// KONSOLE_VERSION, WT_SESSION and TERM_PROGRAM iTerm.app, WezTerm or vscode
// 24-bit colour; TERM_PROGRAM Apple_Terminal 256. Inside tmux or GNU screen
// those belong to the terminal outside and are not looked at. Where TERM
// names an xterm (as ssh and PuTTY set it) and nothing else told more than
// 16 colours, ask_colours is set: the terminal itself may tell.
TerminalCaps terminal_caps(const TerminalEnv &env);

// What asks the terminal for its colours: XTGETTCAP requests for the
// capabilities colors and RGB, then a primary device attributes request,
// which every terminal answers, after the others, so its answer (the
// fence) ends the wait for theirs.
std::string_view terminal_query_bytes();

// The depth an XTGETTCAP answer tells (the text between ESC P and the
// string terminator, "1+r636f6c6f7273=323536"), or depth when it tells no
// more: colors of 256 or more give xterm's 256, of 2^24 or RGB 24-bit.
ColourDepth depth_from_capability_reply(std::string_view reply, ColourDepth depth);

// The mouse is asked for where the terminal is known to report it with SGR
// coordinates: the xterm family (xterm, VTE, Konsole, kitty, Alacritty,
// iTerm2, WezTerm, Windows Terminal, rxvt, foot) and tmux; not on the
// Linux console or a VT100, not in GNU screen (which then holds a lone Esc
// back) nor in a tmux inside it (which would pass the modes on to it), and
// never with VANTOREL_MOUSE=0.

// Whether a full screen can be shown at all: not with TERM=dumb, nor with
// TERM unset or empty when standard output is a terminal (stdout_tty). When
// not, *why says so in one line ("this terminal cannot show a full screen
// (TERM=dumb)").
bool terminal_shows_screen(const TerminalEnv &env, bool stdout_tty, std::string *why);

// The bytes that take the terminal over: the alternate screen, no autowrap
// (a glyph drawn too wide at the right edge must not push the screen up),
// bracketed paste (a paste comes marked, not as typed keys), and in xterm
// Alt as ESC.
std::string terminal_enter_bytes(const TerminalCaps &caps);

// The bytes that give it back: default colours, the ASCII set, cursor shape and
// visibility, autowrap, plain paste, xterm's Alt mode, and the user's
// screen. The screen
// is cleared to the default colours with the cursor at the top left first,
// so a terminal without an alternate screen (GNU screen unless told
// otherwise, the Linux console) is left clean rather than with the
// program's last frame and the cursor somewhere inside it.
std::string terminal_leave_bytes(const TerminalCaps &caps);

} // namespace vantorel
