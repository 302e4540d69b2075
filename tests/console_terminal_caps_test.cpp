// Which colours and cursor shapes the terminal gets, told from TERM and the
// colour variables.
#include "console/terminal_caps.h"

#include <gtest/gtest.h>

namespace {

using vantorel::ColourDepth;
using vantorel::TerminalEnv;

TEST(TerminalCaps, TheEnvironmentChoosesColourDepthCursorShapeAndAltMode) {
    struct Case {
        TerminalEnv env;
        ColourDepth depth;
        bool cursor_style;
        bool xterm_meta;
    };
    const Case cases[] = {
        {{"xterm-256color"}, ColourDepth::ansi16, true, false},
        {{"xterm-256color", "truecolor"}, ColourDepth::truecolor, true, false},
        {{"xterm-kitty", "24bit"}, ColourDepth::truecolor, true, false},
        {{"xterm-256color", "yes"}, ColourDepth::ansi16, true, false},
        {{"xterm-256color", "truecolor", "1"}, ColourDepth::mono, true, false},
        {{"xterm-256color", nullptr, ""}, ColourDepth::ansi16, true, false}, // empty NO_COLOR
        {{"dumb"}, ColourDepth::mono, false, false},
        {{"vt100"}, ColourDepth::mono, false, false},
        {{"vt220"}, ColourDepth::mono, false, false},
        {{nullptr}, ColourDepth::mono, false, false},
        {{""}, ColourDepth::mono, false, false},
        {{"linux"}, ColourDepth::ansi16, false, false},
        {{"screen"}, ColourDepth::ansi16, false, false},
        {{"screen-256color", nullptr, nullptr, "/tmp/tmux-0/default,1,0"},
         ColourDepth::ansi16,
         true,
         false},
        {{"tmux-256color", nullptr, nullptr, "/tmp/tmux-0/default,1,0"},
         ColourDepth::ansi16,
         true,
         false},
        {{"rxvt-unicode-256color"}, ColourDepth::ansi16, true, false},
        {{"xterm", nullptr, nullptr, nullptr, "XTerm(379)"}, ColourDepth::ansi16, true, true},
        {{"screen", nullptr, nullptr, nullptr, "XTerm(379)"}, ColourDepth::ansi16, false, false},
    };
    for (const Case &c : cases) {
        const auto caps = vantorel::terminal_caps(c.env);
        const char *term = c.env.term ? c.env.term : "(unset)";
        EXPECT_EQ(caps.depth, c.depth) << "TERM=" << term;
        EXPECT_EQ(caps.cursor_style, c.cursor_style) << "TERM=" << term;
        EXPECT_EQ(caps.xterm_meta, c.xterm_meta) << "TERM=" << term;
    }
}

} // namespace
