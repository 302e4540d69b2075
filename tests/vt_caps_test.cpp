// Which colours and cursor shapes the terminal gets, told from TERM and the
// colour variables, and the bytes that take the terminal over and give it
// back.
#include "vt/caps.h"
#include "vt/encoding.h"

#include <gtest/gtest.h>

namespace {

using vantorel::ColourDepth;
using vantorel::TerminalCaps;
using vantorel::TerminalEnv;

TEST(Caps, TheEnvironmentChoosesColourDepthCursorShapeAndAltMode) {
    struct Case {
        TerminalEnv env;
        ColourDepth depth;
        bool cursor_style;
        bool xterm_meta;
    };
    const Case cases[] = {
        {{"xterm-256color"}, ColourDepth::ansi256, true, false},
        {{"xterm-256color", "truecolor"}, ColourDepth::truecolor, true, false},
        {{"xterm-kitty", "24bit"}, ColourDepth::truecolor, true, false},
        {{"xterm-256color", "yes"}, ColourDepth::ansi256, true, false},
        {{"xterm-256color", "truecolor", "1"}, ColourDepth::mono, true, false},
        {{"xterm-256color", nullptr, ""}, ColourDepth::ansi256, true, false}, // empty NO_COLOR
        {{"xterm"}, ColourDepth::ansi16, true, false},
        {{"dumb"}, ColourDepth::mono, false, false},
        {{"vt100"}, ColourDepth::mono, false, false},
        {{"vt220"}, ColourDepth::mono, false, false},
        {{nullptr}, ColourDepth::mono, false, false},
        {{""}, ColourDepth::mono, false, false},
        {{"linux"}, ColourDepth::ansi8, false, false},
        {{"linux", nullptr, "1"}, ColourDepth::mono, false, false},
        {{"screen"}, ColourDepth::ansi256, false, false},
        {{"screen-256color", nullptr, nullptr, "/tmp/tmux-0/default,1,0"},
         ColourDepth::ansi256,
         true,
         false},
        {{"tmux-256color", nullptr, nullptr, "/tmp/tmux-0/default,1,0"},
         ColourDepth::ansi256,
         true,
         false},
        {{"rxvt-unicode-256color"}, ColourDepth::ansi256, true, false},
        // Debian's own xterm says TERM=xterm: its XTERM_VERSION tells the
        // 256 colours it has.
        {{"xterm", nullptr, nullptr, nullptr, "XTerm(379)"}, ColourDepth::ansi256, true, true},
        {{"screen", nullptr, nullptr, nullptr, "XTerm(379)"}, ColourDepth::ansi256, false, false},
        // COLORTERM comes along into GNU screen and onto the Linux console,
        // which do not show 24-bit colour; tmux does.
        {{"screen", "truecolor"}, ColourDepth::ansi256, false, false},
        {{"screen.xterm-256color", "24bit"}, ColourDepth::ansi256, false, false},
        {{"linux", "truecolor"}, ColourDepth::ansi8, false, false},
        {{"screen-256color", "truecolor", nullptr, "/tmp/tmux-0/default,1,0"},
         ColourDepth::truecolor,
         true,
         false},
        {{"tmux-256color", "24bit", nullptr, "/tmp/tmux-0/default,1,0"},
         ColourDepth::truecolor,
         true,
         false},
        {{"rxvt-unicode-256color", "truecolor"}, ColourDepth::truecolor, true, false},
        {{"screen", "truecolor", "1"}, ColourDepth::mono, false, false},
        // The terminal's own variables, outside a multiplexer only.
        {{.term = "xterm-256color", .vte_version = "7200"}, ColourDepth::truecolor, true, false},
        {{.term = "xterm-256color", .vte_version = "3405"}, ColourDepth::ansi256, true, false},
        {{.term = "xterm", .vte_version = "3600"}, ColourDepth::truecolor, true, false},
        {{.term = "xterm-256color", .konsole_version = "230401"},
         ColourDepth::truecolor,
         true,
         false},
        {{.term = "xterm-256color", .term_program = "iTerm.app"},
         ColourDepth::truecolor,
         true,
         false},
        {{.term = "xterm-256color", .term_program = "WezTerm"},
         ColourDepth::truecolor,
         true,
         false},
        {{.term = "xterm-256color", .term_program = "vscode"}, ColourDepth::truecolor, true, false},
        {{.term = "xterm-256color", .term_program = "Apple_Terminal"},
         ColourDepth::ansi256,
         true,
         false},
        {{.term = "xterm", .term_program = "Apple_Terminal"}, ColourDepth::ansi256, true, false},
        {{.term = "xterm-256color", .wt_session = "{0d2f}"}, ColourDepth::truecolor, true, false},
        {{.term = "xterm", .no_color = "1", .vte_version = "7200"}, ColourDepth::mono, true, false},
        {{.term = "linux", .vte_version = "7200"}, ColourDepth::ansi8, false, false},
        {{.term = "screen", .sty = "123.pts-0", .vte_version = "7200"},
         ColourDepth::ansi256,
         false,
         false},
        {{.term = "screen-256color", .tmux = "/tmp/tmux-0/default,1,0", .vte_version = "7200"},
         ColourDepth::ansi256,
         true,
         false},
        {{.term = "xterm-256color", .sty = "123.pts-0", .term_program = "WezTerm"},
         ColourDepth::ansi256,
         true,
         false},
    };
    for (const Case &c : cases) {
        const auto caps = vantorel::terminal_caps(c.env);
        const char *term = c.env.term ? c.env.term : "(unset)";
        EXPECT_EQ(caps.depth, c.depth) << "TERM=" << term;
        EXPECT_EQ(caps.cursor_style, c.cursor_style) << "TERM=" << term;
        EXPECT_EQ(caps.xterm_meta, c.xterm_meta) << "TERM=" << term;
    }
}

// The mouse is asked for where it is known to come as SGR reports, and its
// modes are given back with the rest.
TEST(Caps, TheMouseIsAskedForWhereTheTerminalReportsIt) {
    struct Case {
        TerminalEnv env;
        bool mouse;
    };
    const Case cases[] = {
        {{.term = "xterm-256color"}, true},
        {{.term = "xterm"}, true},
        {{.term = "xterm-kitty"}, true},
        {{.term = "alacritty"}, true},
        {{.term = "rxvt-unicode-256color"}, true},
        {{.term = "tmux-256color", .tmux = "/tmp/tmux-0/default,1,0"}, true},
        {{.term = "screen-256color", .tmux = "/tmp/tmux-0/default,1,0"}, true},
        {{.term = "screen"}, false}, // GNU screen holds a lone Esc back with the mouse on
        {{.term = "screen.xterm-256color", .sty = "123.pts-0"}, false},
        {{.term = "linux"}, false},
        {{.term = "vt100"}, false},
        {{.term = nullptr}, false},
        {{.term = "xterm-256color", .mouse = "0"}, false},
        {{.term = "xterm-256color", .mouse = "1"}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vantorel::terminal_caps(c.env).mouse, c.mouse)
            << "TERM=" << (c.env.term ? c.env.term : "(unset)");
    TerminalCaps caps;
    caps.mouse = true;
    caps.cursor_style = false;
    const std::string enter = vantorel::terminal_enter_bytes(caps);
    const std::string leave = vantorel::terminal_leave_bytes(caps);
    EXPECT_NE(enter.find("\x1b[?1000h\x1b[?1006h"), std::string::npos) << enter;
    EXPECT_NE(leave.find("\x1b[?1006l\x1b[?1000l"), std::string::npos) << leave;
}

// One multiplexer started inside the other inherits the outer one's
// variables: the innermost decides, told by the ancestors where the system
// tells and by TERM where not. GNU screen gets no 24-bit colour, and no
// mouse wherever it is, innermost or around a tmux.
TEST(Caps, TheInnermostMultiplexerDecides) {
    using vantorel::Multiplexer;
    constexpr const char *tmux = "/tmp/tmux-0/default,1,0";
    constexpr const char *pane = "%3";
    constexpr const char *sty = "123.pts-0.host";
    struct Case {
        TerminalEnv env;
        Multiplexer multiplexer;
        bool mouse;
        ColourDepth depth;
    };
    const Case cases[] = {
        // GNU screen started in a tmux pane: both sets, screen nearest.
        {{.term = "screen",
          .colorterm = "truecolor",
          .tmux = tmux,
          .sty = sty,
          .tmux_pane = pane,
          .window = "0",
          .ancestor = Multiplexer::gnu_screen},
         Multiplexer::gnu_screen,
         false,
         ColourDepth::ansi256},
        // Without the ancestors: a TERM of screen is taken for GNU screen.
        {{.term = "screen", .tmux = tmux, .sty = sty, .tmux_pane = pane, .window = "0"},
         Multiplexer::gnu_screen,
         false,
         ColourDepth::ansi256},
        {{.term = "screen.xterm-256color", .tmux = tmux, .window = "1"},
         Multiplexer::gnu_screen,
         false,
         ColourDepth::ansi256},
        // tmux started in GNU screen: tmux nearest, or TERM says tmux. It
        // would pass mouse modes on to screen, so no mouse there either.
        {{.term = "screen",
          .colorterm = "truecolor",
          .tmux = tmux,
          .sty = sty,
          .tmux_pane = pane,
          .window = "0",
          .ancestor = Multiplexer::tmux},
         Multiplexer::tmux,
         false,
         ColourDepth::truecolor},
        {{.term = "tmux-256color", .tmux = tmux, .sty = sty},
         Multiplexer::tmux,
         false,
         ColourDepth::ansi256},
        // One of them alone, by its variables or by TERM alone.
        {{.term = "screen", .tmux_pane = pane}, Multiplexer::tmux, true, ColourDepth::ansi256},
        {{.term = "screen", .window = "2"}, Multiplexer::gnu_screen, false, ColourDepth::ansi256},
        {{.term = "screen"}, Multiplexer::gnu_screen, false, ColourDepth::ansi256},
        {{.term = "tmux-256color"}, Multiplexer::tmux, true, ColourDepth::ansi256},
        // A TERM of neither: a terminal started from inside one of them.
        {{.term = "xterm-256color", .tmux = tmux}, Multiplexer::none, true, ColourDepth::ansi256},
        {{.term = "xterm-256color", .tmux = tmux, .sty = sty},
         Multiplexer::none,
         false,
         ColourDepth::ansi256},
    };
    for (const Case &c : cases) {
        const std::string what = std::string("TERM=") + c.env.term + (c.env.tmux ? " TMUX" : "") +
                                 (c.env.sty ? " STY" : "") + " ancestor " +
                                 std::to_string(static_cast<int>(c.env.ancestor));
        EXPECT_EQ(vantorel::terminal_multiplexer(c.env), c.multiplexer) << what;
        const TerminalCaps caps = vantorel::terminal_caps(c.env);
        EXPECT_EQ(caps.mouse, c.mouse) << what;
        EXPECT_EQ(caps.depth, c.depth) << what;
    }
    struct Name {
        const char *name;
        Multiplexer multiplexer;
    };
    constexpr Name names[] = {
        {"tmux: server", Multiplexer::tmux}, {"tmux", Multiplexer::tmux},
        {"screen", Multiplexer::gnu_screen}, {"SCREEN", Multiplexer::gnu_screen},
        {"bash", Multiplexer::none},         {"screenkey", Multiplexer::none},
    };
    for (const Name &n : names)
        EXPECT_EQ(vantorel::multiplexer_named(n.name), n.multiplexer) << n.name;
}

// The terminal is asked for its colours only where TERM names an xterm and
// nothing else told more than 16 colours, outside any multiplexer.
TEST(Caps, TheColoursAreAskedForOnlyWhereNothingToldThem) {
    struct Case {
        TerminalEnv env;
        bool ask;
    };
    const Case cases[] = {
        {{.term = "xterm"}, true}, // over ssh, PuTTY
        {{.term = "xterm-16color"}, true},
        {{.term = "xterm", .colorterm = "yes"}, true},
        {{.term = "xterm-256color"}, false},
        {{.term = "xterm", .colorterm = "truecolor"}, false},
        {{.term = "xterm", .xterm_version = "XTerm(379)"}, false},
        {{.term = "xterm", .vte_version = "7200"}, false},
        {{.term = "xterm", .no_color = "1"}, false},
        {{.term = "xterm-mono"}, false},
        {{.term = "xterm", .tmux = "/tmp/tmux-0/default,1,0"}, false},
        {{.term = "xterm", .sty = "123.pts-0.host"}, false},
        {{.term = "screen"}, false},
        {{.term = "linux"}, false},
        {{.term = "rxvt-unicode"}, false},
        {{.term = "vt100"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vantorel::terminal_caps(c.env).ask_colours, c.ask)
            << "TERM=" << c.env.term << " COLORTERM=" << (c.env.colorterm ? c.env.colorterm : "");
}

// What XTGETTCAP answers tell (the text after ESC P, names and values in
// hex): colors=256 is xterm's 256, RGB or 2^24 colours are 24-bit; a
// refusal, fewer colours or a text that is no answer tell nothing, and the
// depth never goes down.
TEST(Caps, CapabilityAnswersRaiseTheDepth) {
    struct Case {
        const char *reply;
        ColourDepth before, after;
    };
    constexpr Case cases[] = {
        {"1+r636f6c6f7273=323536", ColourDepth::ansi16, ColourDepth::ansi256},             // 256
        {"1+r636f6c6f7273=3838", ColourDepth::ansi16, ColourDepth::ansi16},                // 88
        {"1+r636f6c6f7273=3136", ColourDepth::ansi16, ColourDepth::ansi16},                // 16
        {"1+r636f6c6f7273=3136373737323136", ColourDepth::ansi16, ColourDepth::truecolor}, // 2^24
        {"1+r524742", ColourDepth::ansi16, ColourDepth::truecolor},
        {"1+r524742=382f382f38", ColourDepth::ansi16, ColourDepth::truecolor}, // 8/8/8
        {"1+r636f6c6f7273=323536;524742", ColourDepth::ansi16, ColourDepth::truecolor},
        {"1+r636F6C6F7273=323536", ColourDepth::ansi16, ColourDepth::ansi256}, // capitals
        {"1+r636f6c6f7273=323536", ColourDepth::truecolor, ColourDepth::truecolor},
        {"0+r636f6c6f7273", ColourDepth::ansi16, ColourDepth::ansi16},
        {"0+r", ColourDepth::ansi16, ColourDepth::ansi16},
        {"1+r636f6c6f7273=", ColourDepth::ansi16, ColourDepth::ansi16},
        {"1+r636f6c6f727=323536", ColourDepth::ansi16, ColourDepth::ansi16},  // odd digits
        {"1+r636f6c6f7273=32zz36", ColourDepth::ansi16, ColourDepth::ansi16}, // not hex
        {"1+r636f6c6f7273=39393939393939393939393939393939393939", ColourDepth::ansi16,
         ColourDepth::ansi16}, // a value too long to read
        {"1+r74657374=323536", ColourDepth::ansi16, ColourDepth::ansi16}, // another name
        {"1$r0m", ColourDepth::ansi16, ColourDepth::ansi16},
        {"", ColourDepth::ansi16, ColourDepth::ansi16},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vantorel::depth_from_capability_reply(c.reply, c.before), c.after) << c.reply;
}

TEST(Caps, ADumbTerminalOrNoneNamedIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char *term;
        bool stdout_tty;
        const char *why; // nullptr: shown
    };
    constexpr Case cases[] = {
        {"dumb", true, "this terminal cannot show a full screen (TERM=dumb)"},
        {"dumb", false, "this terminal cannot show a full screen (TERM=dumb)"},
        {nullptr, true, "this terminal cannot show a full screen (TERM is not set)"},
        {"", true, "this terminal cannot show a full screen (TERM is not set)"},
        {nullptr, false, nullptr},
        {"xterm", true, nullptr},
        {"vt100", true, nullptr},
    };
    for (const Case &c : cases) {
        std::string why;
        const bool shows =
            vantorel::terminal_shows_screen(TerminalEnv{.term = c.term}, c.stdout_tty, &why);
        EXPECT_EQ(shows, c.why == nullptr) << (c.term ? c.term : "(unset)");
        if (c.why) {
            EXPECT_EQ(why, c.why) << (c.term ? c.term : "(unset)");
        }
    }
}

TEST(Caps, EnterAndLeaveBytesUndoEachOtherAndLeaveACleanScreen) {
    struct Case {
        const char *what;
        TerminalCaps caps;
        const char *enter;
        const char *leave;
    };
    const Case cases[] = {
        {"xterm family",
         {ColourDepth::ansi16, true, false},
         "\x1b[?1049h\x1b(B\x1b[?7l\x1b[?2004h",
         "\x1b[0m\x1b(B\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?2004l\x1b[H\x1b[2J\x1b[?1049l"},
        {"xterm itself",
         {ColourDepth::truecolor, true, true},
         "\x1b[?1049h\x1b(B\x1b[?7l\x1b[?2004h\x1b[?1036s\x1b[?1036h",
         "\x1b[0m\x1b(B\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?2004l\x1b[?1036r\x1b[H\x1b[2J\x1b[?1049l"},
        {"no cursor shapes (screen, linux)",
         {ColourDepth::ansi16, false, false},
         "\x1b[?1049h\x1b(B\x1b[?7l\x1b[?2004h",
         "\x1b[0m\x1b(B\x1b[?25h\x1b[?7h\x1b[?2004l\x1b[H\x1b[2J\x1b[?1049l"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vantorel::terminal_enter_bytes(c.caps), c.enter) << c.what;
        EXPECT_EQ(vantorel::terminal_leave_bytes(c.caps), c.leave) << c.what;
    }
}

TEST(Caps, TheLocalesCodesetChoosesHowGlyphsAndTextTravel) {
    using vantorel::Encoding;
    struct Case {
        const char *codeset;
        Encoding want;
    };
    constexpr Case cases[] = {
        {"UTF-8", Encoding::utf8},
        {"utf8", Encoding::utf8},
        {"ISO-8859-1", Encoding::latin1},
        {"ISO-8859-15", Encoding::latin1},
        {"iso88591", Encoding::latin1},
        {"ANSI_X3.4-1968", Encoding::ascii},
        {"KOI8-R", Encoding::ascii},
        {"ISO-8859-2", Encoding::ascii},
        {"", Encoding::ascii},
        {nullptr, Encoding::ascii},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vantorel::encoding_for_codeset(c.codeset), c.want)
            << (c.codeset ? c.codeset : "(null)");
}

} // namespace
