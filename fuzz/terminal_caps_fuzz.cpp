// Fuzz target: the terminal's capabilities from any environment, and the
// bytes that take the terminal over and give it back. The first byte says
// which of TERM, COLORTERM, NO_COLOR, TMUX and XTERM_VERSION are set (bits
// 0-4); the values follow, each ended by a zero byte, and what is left is
// the last cells of a frame drawn between the two, in every character set,
// with xterm's Alt-sends-Esc mode on before and off.
//
// The capabilities must agree with what the environment says (NO_COLOR
// gives mono, 24-bit colour only where COLORTERM asks for it, 8 colours
// only on the Linux console, ...), and must not depend on an empty
// NO_COLOR or fall when COLORTERM asks for more. Played on the terminal
// model, the enter bytes, a frame in a block cursor and the leave bytes
// must be sequences the terminal knows, and must leave it as it was: the
// main screen, autowrap, the cursor shown in the terminal's own shape,
// default colours and the ASCII set, Alt's mode as before, and a blank
// screen with the cursor at the top left.
#include "finding.h"
#include "fuzz_input.h"
#include "terminal_model.h"

#include "console/console.h"
#include "vt/caps.h"
#include "vt/console_presenter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

struct Environment {
    std::string values[5];
    bool set[5] = {};

    TerminalEnv env() const {
        const auto value = [this](int i) { return set[i] ? values[i].c_str() : nullptr; };
        return TerminalEnv{value(0), value(1), value(2), value(3), value(4)};
    }
};

bool non_empty(const char *value) {
    return value && *value;
}

std::string_view view_of(const char *value) {
    return value ? value : "";
}

bool same(const TerminalCaps &a, const TerminalCaps &b) {
    return a.depth == b.depth && a.cursor_style == b.cursor_style && a.xterm_meta == b.xterm_meta;
}

// What the environment says about the capabilities.
void check_caps(const TerminalEnv &env, const TerminalCaps &caps) {
    const std::string_view term = view_of(env.term), colorterm = view_of(env.colorterm);
    const int depth = static_cast<int>(caps.depth);
    const bool rgb_asked = colorterm == "truecolor" || colorterm == "24bit";
    const bool gnu_screen = term.starts_with("screen") && !non_empty(env.tmux);
    const auto failing = [&](const char *what) {
        fail("TERM=%s COLORTERM=%s NO_COLOR=%s TMUX=%s XTERM_VERSION=%s: %s (depth %d, "
             "cursor style %d, xterm meta %d)",
             env.term ? env.term : "(unset)", env.colorterm ? env.colorterm : "(unset)",
             env.no_color ? env.no_color : "(unset)", env.tmux ? env.tmux : "(unset)",
             env.xterm_version ? env.xterm_version : "(unset)", what, depth, caps.cursor_style,
             caps.xterm_meta);
    };
    const bool mono_term =
        term.empty() || term == "dumb" || term == "vt52" || term == "vt100" || term == "vt220";
    if ((non_empty(env.no_color) || mono_term) && caps.depth != ColourDepth::mono)
        failing("colour where NO_COLOR or TERM wants none");
    if (term == "linux" && !non_empty(env.no_color) && caps.depth != ColourDepth::ansi8)
        failing("the Linux console not in its 8 colours");
    if (caps.depth == ColourDepth::ansi8 && !term.starts_with("linux"))
        failing("8 colours off the Linux console");
    if (caps.depth == ColourDepth::truecolor && !rgb_asked)
        failing("24-bit colour COLORTERM did not ask for");
    if (caps.depth == ColourDepth::truecolor && gnu_screen) failing("24-bit colour in GNU screen");
    // xterm tells its 256 colours by XTERM_VERSION, outside a multiplexer.
    const bool multiplexed =
        non_empty(env.tmux) || term.starts_with("screen") || term.starts_with("tmux");
    const bool xterm_itself =
        non_empty(env.xterm_version) && term.starts_with("xterm") && !multiplexed;
    if (caps.depth == ColourDepth::ansi256 && term.find("256col") == std::string_view::npos &&
        !multiplexed && !xterm_itself)
        failing("256 colours on a terminal that names none");
    if (term == "xterm-256color" && !non_empty(env.no_color) &&
        caps.depth != (rgb_asked ? ColourDepth::truecolor : ColourDepth::ansi256))
        failing("xterm-256color not in 256 or 24-bit colours");
    if (term == "xterm" && !non_empty(env.no_color) && !rgb_asked && !non_empty(env.tmux) &&
        caps.depth != (xterm_itself ? ColourDepth::ansi256 : ColourDepth::ansi16))
        failing("xterm not in 16 colours, or 256 by its version");
    const bool no_mouse_term = mono_term || term.starts_with("linux") || gnu_screen;
    if (caps.mouse && no_mouse_term) failing("the mouse asked of a terminal that lacks it");
    if (term.starts_with("xterm") && !caps.mouse) failing("xterm without the mouse");
    if ((term.starts_with("linux") || gnu_screen) && caps.cursor_style)
        failing("a cursor shape where the terminal cannot set one");
    if (term.starts_with("xterm") && !caps.cursor_style) failing("xterm without a cursor shape");
    if (caps.xterm_meta && !(non_empty(env.xterm_version) && term.starts_with("xterm")))
        failing("xterm's Alt mode off xterm");
    if (non_empty(env.xterm_version) && term == "xterm-256color" && !caps.xterm_meta)
        failing("xterm's Alt mode not set in xterm");

    // An empty NO_COLOR is as good as none; asking for 24-bit colour never
    // gives less.
    TerminalEnv other = env;
    if (env.no_color && !*env.no_color) {
        other.no_color = nullptr;
        if (!same(terminal_caps(other), caps)) failing("an empty NO_COLOR changes something");
        other.no_color = env.no_color;
    }
    other.colorterm = "truecolor";
    const int with_rgb = static_cast<int>(terminal_caps(other).depth);
    other.colorterm = nullptr;
    if (with_rgb < static_cast<int>(terminal_caps(other).depth))
        failing("COLORTERM=truecolor gives fewer colours than no COLORTERM");
}

// Enter, one frame with a block cursor and cells at the end of the screen
// (so that the frame may end in the DEC graphics set), leave: played on the
// model, which must be back as it was.
void check_bytes(const TerminalCaps &caps, Encoding encoding, bool meta_before,
                 const std::vector<Cell> &cells) {
    TerminalModel terminal(encoding, caps.depth, caps.cursor_style, CON_COLUMNS, CON_ROWS);
    terminal.alt_sends_escape = meta_before;
    terminal.play(terminal_enter_bytes(caps));
    if (!terminal.alternate_screen || terminal.autowrap ||
        terminal.alt_sends_escape != (meta_before || caps.xterm_meta))
        fail("after the enter bytes: alternate screen %d, autowrap %d, Alt mode %d",
             terminal.alternate_screen, terminal.autowrap, terminal.alt_sends_escape);

    con_reset();
    const auto first = static_cast<std::ptrdiff_t>(CON_CELLS - cells.size());
    std::copy(cells.begin(), cells.end(), con_video(CON_SEGMENT_COLOUR) + first);
    con_set_cursor_shape(0x0007);
    ConsolePresenter presenter(RendererOptions{caps.depth, caps.cursor_style, true, encoding});
    std::string frame;
    presenter.present(frame);
    terminal.play(frame);

    terminal.play(terminal_leave_bytes(caps));
    if (terminal.alternate_screen || !terminal.autowrap || !terminal.cursor_visible ||
        terminal.cursor_style != 0 || terminal.graphics || !(terminal.look == Look{}) ||
        terminal.alt_sends_escape != meta_before)
        fail("after the leave bytes: alternate screen %d, autowrap %d, cursor shown %d, shape "
             "%d, DEC graphics %d, default look %d, Alt mode %d (was %d)",
             terminal.alternate_screen, terminal.autowrap, terminal.cursor_visible,
             terminal.cursor_style, terminal.graphics, terminal.look == Look{},
             terminal.alt_sends_escape, meta_before);
    if (terminal.cursor_x != 1 || terminal.cursor_y != 1)
        fail("the leave bytes leave the cursor at (%d,%d)", terminal.cursor_x, terminal.cursor_y);
    for (int y = 1; y <= terminal.rows(); ++y)
        for (int x = 1; x <= terminal.columns(); ++x) {
            const ShownCell &cell = terminal.at(x, y);
            if (!(cell.glyph == Glyph{}) || !(cell.look == Look{}))
                fail("the leave bytes leave cell (%d,%d) showing U+%04X", x, y,
                     static_cast<unsigned>(cell.glyph.code));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t flags = in.byte();
    Environment e;
    for (int i = 0; i < 5; ++i) {
        e.set[i] = (flags >> i & 1) != 0;
        if (!e.set[i]) continue;
        for (std::uint8_t b; in.more() && (b = in.byte()) != 0;)
            e.values[i] += static_cast<char>(b);
    }
    std::vector<Cell> cells;
    while (in.more() && cells.size() < CON_CELLS) cells.push_back(Cell{in.byte(), in.byte()});
    const TerminalEnv env = e.env();
    const TerminalCaps caps = terminal_caps(env);
    check_caps(env, caps);
    for (const Encoding encoding : {Encoding::utf8, Encoding::latin1, Encoding::ascii})
        for (const bool meta_before : {false, true})
            check_bytes(caps, encoding, meta_before, cells);
    return 0;
}
