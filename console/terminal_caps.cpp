// Terminal capabilities by TERM name and the colour variables.
#include "console/terminal_caps.h"

#include <cstdlib>
#include <string_view>

namespace vantorel {
namespace {

// TERM names, matched as a prefix unless exact, that need something other
// than the xterm defaults. Columns: name, exact match, has colour, DECSCUSR.
struct TermQuirk {
    const char *name;
    bool exact;
    bool colour;
    bool cursor_style;
};

constexpr TermQuirk quirks[] = {
    {"dumb", true, false, false},
    {"vt52", true, false, false},
    {"vt100", true, false, false},
    {"vt102", true, false, false},
    {"vt220", true, false, false},
    {"vt320", true, false, false},
    {"xterm-mono", true, false, true},
    // The Linux console sets its cursor shape another way.
    {"linux", false, true, false},
    // GNU screen drops DECSCUSR (tmux, which also calls itself screen, is
    // told apart below).
    {"screen", false, true, false},
    {"cons25", false, true, false},
};

bool set(const char *value) {
    return value && *value;
}

} // namespace

TerminalCaps terminal_caps(const TerminalEnv &env) {
    TerminalCaps caps;
    const std::string_view term = env.term ? env.term : "";
    bool colour = !term.empty();
    for (const TermQuirk &q : quirks) {
        const bool match = q.exact ? term == q.name : term.starts_with(q.name);
        if (!match) continue;
        colour = q.colour;
        caps.cursor_style = q.cursor_style;
        break;
    }
    if (term.empty()) caps.cursor_style = false;
    // tmux calls itself screen by default but passes DECSCUSR on.
    if (set(env.tmux) && (term.starts_with("screen") || term.starts_with("tmux")))
        caps.cursor_style = true;

    const std::string_view colorterm = env.colorterm ? env.colorterm : "";
    if (set(env.no_color) || !colour)
        caps.depth = ColourDepth::mono;
    else if (colorterm == "truecolor" || colorterm == "24bit")
        caps.depth = ColourDepth::truecolor;
    else
        caps.depth = ColourDepth::ansi16;

    caps.xterm_meta = set(env.xterm_version) && term.starts_with("xterm");
    return caps;
}

TerminalEnv terminal_env_from_process() {
    TerminalEnv env;
    env.term = std::getenv("TERM");
    env.colorterm = std::getenv("COLORTERM");
    env.no_color = std::getenv("NO_COLOR");
    env.tmux = std::getenv("TMUX");
    env.xterm_version = std::getenv("XTERM_VERSION");
    return env;
}

} // namespace vantorel
