// The message box: measures its text, places its window beside the cursor
// or in the middle of the screen, draws it over a saved rectangle, waits in
// the way its mode asks, and gives the rectangle back.
#include "dialogs/msgbox.h"

#include "console/console.h"
#include "screen/box.h"
#include "screen/keyboard.h"
#include "screen/rect.h"
#include "screen/screen.h"
#include "text/strings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char line_break = '\r';
constexpr char any_key_prompt[] = "Press any key to continue";
constexpr char yes_no_prompt[] = "<Yes>    <No>";

// W is never below the length of the "any key" prompt.
constexpr int min_width = sizeof any_key_prompt - 1;

// The widest and tallest text whose window, shadow included ((W + 6) x
// (L + 6) cells), still fits the 80x25 screen. Longer lines are cut and
// further lines dropped, so every text buffer below holds its line and
// nothing is drawn where the saved rectangle cannot give it back.
constexpr int max_width = CON_COLUMNS - 6;
constexpr int max_lines = CON_ROWS - 6;

// A text buffer of the box: one line, or one line centred in W + 2 cells.
using LineBuffer = char[CON_COLUMNS + 1];

// Copies the line that starts at text into line, cut to max_width
// characters, and returns where the next line starts (nullptr after the
// last one).
const char *take_line(const char *text, LineBuffer &line) {
    const char *end = std::strchr(text, line_break);
    const std::size_t len = end ? static_cast<std::size_t>(end - text) : std::strlen(text);
    const std::size_t kept = std::min<std::size_t>(len, max_width);
    std::memcpy(line, text, kept);
    line[kept] = '\0';
    return end ? end + 1 : nullptr;
}

struct Measures {
    int lines; // L: carriage returns plus one, at most max_lines
    int width; // W: the longest line, at least min_width, at most max_width
};

Measures measure(const char *text) {
    Measures m{0, min_width};
    LineBuffer line;
    for (const char *p = text; p && m.lines < max_lines; ++m.lines) {
        p = take_line(p, line);
        m.width = std::max(m.width, static_cast<int>(std::strlen(line)));
    }
    return m;
}

struct Corner {
    int x, y;
};

// The window's top-left corner: centred, or (BOX_BESIDE_CURSOR) beside the cursor, on the
// row below it and from its column, moved to the left or above it where the
// shadowed window would pass column 80 or row 25.
Corner place_window(char place, Measures m) {
    const int w = m.width, l = m.lines;
    if (place != BOX_BESIDE_CURSOR) return {std::max((74 - w) / 2, 1), std::max((18 - l) / 2, 1)};

    std::int16_t cx = 1, cy = 1;
    con_cursor_position(&cx, &cy);
    int x = cx;
    if (x + w + 5 > CON_COLUMNS) x = cx - w - 3;
    int y = cy + 1;
    if (y + l + 5 > CON_ROWS) y = cy - l - 6;
    // With the cursor in the last columns or rows the moves above still let
    // the shadow pass the screen's edge; the window then stands against it,
    // and x, y of at least 1 keep it on the screen's other side.
    x = std::max(std::min(x, CON_COLUMNS - (w + 6) + 1), 1);
    y = std::max(std::min(y, CON_ROWS - (l + 6) + 1), 1);
    return {x, y};
}

// Writes text centred in the W + 2 cells of the interior, row y of the box.
void put_centred(Corner at, int y, int w, std::uint8_t attr, const char *text) {
    LineBuffer band;
    scr_puts(static_cast<std::int16_t>(at.x + 1), static_cast<std::int16_t>(y), attr,
             str_center(band, text, static_cast<std::int16_t>(w + 2)));
}

// Folds a key code to upper case, a to z only.
// Where a click on the prompt "<Yes>    <No>" of the box lands: 'Y', 'N',
// or 0 beside both. The prompt is centred as put_centred writes it.
int answer_at(Corner at, int prompt_row, Measures m, const PointerEvent &p) {
    const int prompt = static_cast<int>(std::strlen(yes_no_prompt));
    const int first = at.x + 1 + (m.width + 2 - prompt) / 2;
    if (p.y != prompt_row) return 0;
    if (p.x >= first && p.x < first + 5) return 'Y';      // <Yes>
    if (p.x >= first + 9 && p.x < first + 13) return 'N'; // <No>
    return 0;
}

// The wait of each mode; gives the box's result. A click anywhere closes
// a box that waits for any key, and is spent on it: it never reaches the
// caller as the key of mode 'T' does. A question takes a click on its Yes
// or No, and nothing else.
std::int16_t wait_for_answer(char mode, Corner at, Measures m) {
    const vantorel::PointerTaken pointer;
    const int prompt_row = at.y + m.lines + 3;
    switch (mode) {
    case BOX_ANY_KEY:
        put_centred(at, prompt_row, m.width, clr_msg_prompt, any_key_prompt);
        while (kbd_wait() == KEY_POINTER && !vantorel::is_click(con_pointer())) {
        }
        return 1;
    case BOX_KEY_PASSES:
        // kbd_poll leaves the key queued, so the caller's next read gets it;
        // the idle routine does not run here.
        for (;;) {
            while (kbd_poll() == 0) {
            }
            if (last_key != KEY_POINTER) return 1;
            con_key_read();
            if (vantorel::is_click(con_pointer())) return 1;
        }
    case BOX_YES_NO:
        put_centred(at, prompt_row, m.width, clr_msg_prompt, yes_no_prompt);
        for (;;) {
            int key = str_upper(kbd_wait());
            if (key == KEY_POINTER) {
                const PointerEvent p = con_pointer();
                key = vantorel::is_click(p) ? answer_at(at, prompt_row, m, p) : 0;
                if (key == 0) continue; // a click beside the answers: not a refused key
            }
            if (key == 'Y') return 1;
            if (key == 'N') return 0;
            beep();
        }
    default: return 1;
    }
}

// Everything between the beep and the restore: the saved rectangle, the
// window, the lines and the wait. The rectangle comes back when this
// returns.
std::int16_t show(char mode, const char *title, const char *text, Corner at, Measures m) {
    const vantorel::SavedRect under(
        static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
        static_cast<std::int16_t>(m.width + 6), static_cast<std::int16_t>(m.lines + 6));
    // Without a save buffer nothing the window covered could be given back,
    // so the box is not drawn and does not wait. A question nobody saw is
    // answered N, so that nothing is done that the user did not confirm;
    // every other mode answers 1, as a box that does not wait. The beep has
    // already told the user.
    if (!under.saved()) return mode == BOX_YES_NO ? 0 : 1;

    scr_box(static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
            static_cast<std::int16_t>(m.width + 4), static_cast<std::int16_t>(m.lines + 5), 1,
            title, ALIGN_CENTRE, 1, SCHEME_MESSAGE);
    LineBuffer line;
    const char *p = text;
    for (int i = 0; i < m.lines; ++i) {
        p = take_line(p, line);
        put_centred(at, at.y + 2 + i, m.width, clr_msg_text, line);
    }
    return wait_for_answer(mode, at, m);
}

} // namespace

std::int16_t msg_box(char place, char mode, const char *title, const char *text) {
    const bool hides_cursor = place != BOX_BESIDE_CURSOR;
    const std::uint16_t shape = hides_cursor ? cur_hide() : 0;

    const Measures m = measure(text);
    const Corner at = place_window(place, m);
    beep();
    const std::int16_t result = show(mode, title, text, at, m);

    if (hides_cursor) cur_restore(shape);
    return result;
}
