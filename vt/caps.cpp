// Terminal capabilities by TERM name and the colour variables, and the
// bytes that enter and leave the program's modes.
#include "vt/caps.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace vantorel {
namespace {

// TERM names, matched as a prefix unless exact, that need something other
// than the xterm defaults. Columns: name, exact match, the most colour the
// terminal shows (truecolor only when COLORTERM also asks for it), DECSCUSR.
struct TermQuirk {
    const char *name;
    bool exact;
    ColourDepth colours;
    bool cursor_style;
};

constexpr TermQuirk quirks[] = {
    {"dumb", true, ColourDepth::mono, false},
    {"vt52", true, ColourDepth::mono, false},
    {"vt100", true, ColourDepth::mono, false},
    {"vt102", true, ColourDepth::mono, false},
    {"vt220", true, ColourDepth::mono, false},
    {"vt320", true, ColourDepth::mono, false},
    {"xterm-mono", true, ColourDepth::mono, true},
    // The Linux console sets its cursor shape another way, keeps the bold
    // of a bright colour (90-97) through a later 30-37, and folds 24-bit
    // colours into its 8 by halves (brown AA5500 becomes red); its 8
    // colours, with bold for bright, are the PC's.
    {"linux", false, ColourDepth::ansi8, false},
    // GNU screen drops DECSCUSR and 24-bit colour (COLORTERM comes along
    // from the terminal screen runs in), but takes the 256 colours and
    // shows them as the nearest its own terminal has; tmux, which also
    // calls itself screen, is told apart below.
    {"screen", false, ColourDepth::ansi256, false},
    {"cons25", false, ColourDepth::ansi16, false},
};

bool set(const char *value) {
    return value && *value;
}

// The TERM names of the terminals known to report the mouse with SGR
// coordinates, matched as prefixes.
bool reports_mouse(std::string_view term) {
    for (const char *name : {"xterm", "screen", "tmux", "rxvt", "alacritty", "kitty", "wezterm",
                             "foot", "konsole", "gnome", "vte", "putty", "st-"})
        if (term.starts_with(name)) return true;
    return false;
}

// What the terminal's own variables say it shows; ansi16 when they say
// nothing.
ColourDepth depth_of_identity(const TerminalEnv &env, std::string_view term) {
    const std::string_view program = env.term_program ? env.term_program : "";
    const long vte = set(env.vte_version) ? std::strtol(env.vte_version, nullptr, 10) : 0;
    if (vte >= 3600 || set(env.konsole_version) || set(env.wt_session) || program == "iTerm.app" ||
        program == "WezTerm" || program == "vscode")
        return ColourDepth::truecolor;
    if ((set(env.xterm_version) && term.starts_with("xterm")) || program == "Apple_Terminal")
        return ColourDepth::ansi256;
    return ColourDepth::ansi16;
}

// A hexadecimal text (two digits a byte, as XTGETTCAP writes names and
// values) as the bytes it stands for, into out; false when it is not one
// or does not fit.
bool unhex(std::string_view text, char *out, std::size_t size) {
    if (text.size() % 2 != 0 || text.size() / 2 >= size) return false;
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        *out++ = static_cast<char>(high * 16 + low);
    }
    *out = '\0';
    return true;
}

// What one capability of an answer ("name" or "name=value", in hex) tells.
ColourDepth depth_of_capability(std::string_view item) {
    const std::size_t equals = item.find('=');
    char name[16], value[16];
    if (!unhex(item.substr(0, equals), name, sizeof name)) return ColourDepth::mono;
    if (std::string_view(name) == "RGB") return ColourDepth::truecolor;
    if (std::string_view(name) != "colors" || equals == std::string_view::npos ||
        !unhex(item.substr(equals + 1), value, sizeof value))
        return ColourDepth::mono;
    const long colours = std::strtol(value, nullptr, 10);
    if (colours >= 1L << 24) return ColourDepth::truecolor;
    return colours >= 256 ? ColourDepth::ansi256 : ColourDepth::mono;
}

} // namespace

Multiplexer multiplexer_named(std::string_view name) {
    if (name.starts_with("tmux")) return Multiplexer::tmux;
    if (name == "screen" || name == "SCREEN") return Multiplexer::gnu_screen;
    return Multiplexer::none;
}

Multiplexer terminal_multiplexer(const TerminalEnv &env) {
    const std::string_view term = env.term ? env.term : "";
    const bool screen_term = term.starts_with("screen");
    if (!screen_term && !term.starts_with("tmux")) return Multiplexer::none;
    const bool tmux = set(env.tmux) || set(env.tmux_pane);
    const bool gnu_screen = set(env.sty) || set(env.window);
    if (tmux && gnu_screen && env.ancestor != Multiplexer::none) return env.ancestor;
    if (tmux && gnu_screen) return screen_term ? Multiplexer::gnu_screen : Multiplexer::tmux;
    if (tmux) return Multiplexer::tmux;
    if (gnu_screen) return Multiplexer::gnu_screen;
    return screen_term ? Multiplexer::gnu_screen : Multiplexer::tmux;
}

TerminalCaps terminal_caps(const TerminalEnv &env) {
    TerminalCaps caps;
    const std::string_view term = env.term ? env.term : "";
    ColourDepth most = term.empty() ? ColourDepth::mono : ColourDepth::truecolor;
    for (const TermQuirk &q : quirks) {
        const bool match = q.exact ? term == q.name : term.starts_with(q.name);
        if (!match) continue;
        most = q.colours;
        caps.cursor_style = q.cursor_style;
        break;
    }
    if (term.empty()) caps.cursor_style = false;
    // tmux calls itself screen by default but passes DECSCUSR on and shows
    // 24-bit colour (or the nearest of 256).
    const Multiplexer multiplexer = terminal_multiplexer(env);
    if (multiplexer == Multiplexer::tmux) {
        caps.cursor_style = true;
        most = ColourDepth::truecolor;
    }

    // Without COLORTERM, 24-bit colour is not known to work; 256 colours
    // are where TERM says so, and inside tmux and GNU screen, which map
    // them to what their own terminal shows. Only then do the PC colours
    // stand clear of the terminal's theme, which owns the first 16.
    const std::string_view colorterm = env.colorterm ? env.colorterm : "";
    const bool rgb = colorterm == "truecolor" || colorterm == "24bit";
    const bool has256 = term.find("256col") != std::string_view::npos ||
                        term.starts_with("screen") || term.starts_with("tmux") || set(env.tmux);
    ColourDepth asked = rgb      ? ColourDepth::truecolor
                        : has256 ? ColourDepth::ansi256
                                 : ColourDepth::ansi16;
    const bool multiplexed = set(env.tmux) || set(env.sty) || multiplexer != Multiplexer::none;
    if (!multiplexed) asked = std::max(asked, depth_of_identity(env, term));
    if (set(env.no_color))
        caps.depth = ColourDepth::mono;
    else
        caps.depth = std::min(most, asked);
    caps.ask_colours =
        !multiplexed && caps.depth == ColourDepth::ansi16 && term.starts_with("xterm");

    caps.xterm_meta = set(env.xterm_version) && term.starts_with("xterm");
    // GNU screen, with mouse reports on, holds a lone Esc until the next
    // key comes (4.9 does): Esc would seem dead there, so it is left out.
    // tmux passes a program's mouse modes on to the terminal it runs in, so
    // a tmux inside GNU screen would switch them on in screen all the same:
    // wherever GNU screen's variables tell it is around, no mouse.
    const bool gnu_screen_around =
        multiplexer == Multiplexer::gnu_screen || set(env.sty) || set(env.window);
    caps.mouse = reports_mouse(term) && !gnu_screen_around &&
                 !(env.mouse && std::string_view(env.mouse) == "0");
    return caps;
}

std::string_view terminal_query_bytes() {
    // XTGETTCAP of "colors", then of "RGB", each on its own so that a
    // terminal which knows one and not the other answers the one it knows;
    // then DA1.
    return "\x1bP+q636f6c6f7273\x1b\\\x1bP+q524742\x1b\\\x1b[c";
}

ColourDepth depth_from_capability_reply(std::string_view reply, ColourDepth depth) {
    // "1+r" answers for capabilities the terminal has, "0+r" for none.
    if (!reply.starts_with("1+r")) return depth;
    reply.remove_prefix(3);
    while (!reply.empty()) {
        const std::size_t end = reply.find(';');
        depth = std::max(depth, depth_of_capability(reply.substr(0, end)));
        if (end == std::string_view::npos) break;
        reply.remove_prefix(end + 1);
    }
    return depth;
}

bool terminal_shows_screen(const TerminalEnv &env, bool stdout_tty, std::string *why) {
    const std::string_view term = env.term ? env.term : "";
    if (term == "dumb") {
        *why = "this terminal cannot show a full screen (TERM=dumb)";
        return false;
    }
    if (term.empty() && stdout_tty) {
        *why = "this terminal cannot show a full screen (TERM is not set)";
        return false;
    }
    return true;
}

std::string terminal_enter_bytes(const TerminalCaps &caps) {
    // The ASCII set in G0 too: a program before may have left the DEC
    // graphics set there, which would turn letters into lines.
    std::string bytes = "\x1b[?1049h\x1b(B\x1b[?7l\x1b[?2004h";
    if (caps.mouse) bytes += "\x1b[?1000h\x1b[?1006h";
    if (caps.xterm_meta) bytes += "\x1b[?1036s\x1b[?1036h";
    return bytes;
}

std::string terminal_leave_bytes(const TerminalCaps &caps) {
    std::string bytes = "\x1b[0m\x1b(B";
    if (caps.cursor_style) bytes += "\x1b[0 q";
    bytes += "\x1b[?25h\x1b[?7h\x1b[?2004l";
    if (caps.mouse) bytes += "\x1b[?1006l\x1b[?1000l";
    if (caps.xterm_meta) bytes += "\x1b[?1036r";
    bytes += "\x1b[H\x1b[2J\x1b[?1049l";
    return bytes;
}

} // namespace vantorel
