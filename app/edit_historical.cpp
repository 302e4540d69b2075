// Historical Combat: the 24 historical missions (six for each craft) in a
// list of five visible rows with a highlight bar, and marks in the frame
// while entries lie above or below. PgDn and PgUp move the bar by five,
// End and Home to the last and the first entry, each as that many Downs or
// Ups would. Enter edits the barred row in a two-field form; Esc, the only
// way out, writes all 24 back.
#include "app/field_ranges.h"
#include "app/pilot_record.h"
#include "app/screens.h"
#include "app/window.h"
#include "entry/field.h"
#include "entry/form.h"
#include "screen/keyboard.h"
#include "screen/rect.h"
#include "screen/screen.h"
#include "text/strings.h"

#include <cstdio>
#include <cstring>

using vantorel::AppWindow;

namespace {

constexpr int entries = 24;
constexpr int visible = 5;
constexpr int row_width = 34;
constexpr std::int16_t list_x = 16;
constexpr std::int16_t list_y = 17;
constexpr std::int16_t list_bottom = list_y + visible - 1;
constexpr std::int16_t frame_right = list_x + row_width; // the window's right frame

struct Mission {
    std::int32_t score;
    std::uint8_t patch;
    char row[row_width + 1];
};

const char *mark(std::uint8_t patch) {
    return patch != 0 ? "Y" : "N";
}

// The score as it stands in its seven columns. A stored score too wide for
// them shows as seven '*', so the row keeps its 34 columns.
const char *score_text(char (&out)[8], std::int32_t score) {
    if (score > 9999999 || score < -999999)
        std::memcpy(out, "*******", 8);
    else
        std::snprintf(out, sizeof out, "%7ld", static_cast<long>(score));
    return out;
}

void format_row(Mission &m, int k) {
    char score[8];
    std::snprintf(m.row, sizeof m.row, " %s     %1d     %s     %s   ", craft_names[k / 6],
                  k % 6 + 1, score_text(score, m.score), mark(m.patch));
}

// After a row edit: the score and mark columns (from column 19) again.
void refresh_row(Mission &m) {
    char score[8], tail[row_width + 1];
    std::snprintf(tail, sizeof tail, "%s     %s", score_text(score, m.score), mark(m.patch));
    str_poke(m.row, tail, 19);
}

void show_row(const Mission &m, int line) {
    scr_puts(list_x, static_cast<std::int16_t>(list_y + line), clr_label, m.row);
}

void bar(int line, std::uint8_t attr) {
    scr_attr(list_x, static_cast<std::int16_t>(list_y + line), row_width, 1, attr);
}

// Down (by 1) or Up (by -1): the bar to the next entry or the one before,
// the rows scrolled by one instead at the bottom or the top line; nothing
// at the last or the first entry.
void step(const Mission *list, int *i, int *r, int by) {
    if (*i == (by > 0 ? entries - 1 : 0)) return;
    bar(*r, clr_label);
    if (*r == (by > 0 ? visible - 1 : 0))
        scr_scroll(by > 0 ? SCROLL_UP : SCROLL_DOWN, list_x, list_y, row_width, visible);
    else
        *r += by;
    *i += by;
    show_row(list[*i], *r);
}

// What a pointer event does in the list, as the key it stands for: the
// wheel is Up or Down; a double click on a row, or a click on the barred
// row, is Enter there; a click on another row moves the bar to it (and is
// no key then, 0); anything else is no key.
KeyCode pointed(const Mission *list, int *i, int *r) {
    const PointerEvent p = con_pointer();
    if (const KeyCode wheel = vantorel::wheel_key(p)) return wheel;
    const int line = p.y - list_y;
    if (!vantorel::is_click(p) || p.x < list_x || p.x >= list_x + row_width || line < 0 ||
        line >= visible)
        return 0;
    if (line != *r) {
        bar(*r, clr_label);
        *i += line - *r;
        *r = line;
        show_row(list[*i], *r);
        if (p.kind != PointerKind::double_click) return 0;
    }
    return KEY_ENTER;
}

// The two-field form on the bar's line: score, then patch mark.
void edit_row(Mission &m, int line) {
    std::int32_t score = m.score;
    char patch[2] = {m.patch != 0 ? 'Y' : 'N', '\0'};
    const auto y = static_cast<std::int16_t>(list_y + line);
    form_active = 0;
    do {
        form_field(1, 34, y, "", FORMAT_LONG_7, SCORE_RANGE, &score);
        form_field(2, 46, y, "", FORMAT_YES_NO, OPTIONS_NONE, patch);
    } while (form_next(2, FORM_ENDS_ON_ENTER_OR_ESC));
    if (last_key == KEY_ENTER) {
        m.score = score;
        m.patch = std::strcmp(patch, "Y") == 0 ? 1 : 0;
    }
}

} // namespace

void edit_historical() {
    AppWindow window(15, 13, 36, 10, "Historical Combat");
    if (!window.shown()) return;
    scr_puts(16, 16, clr_a_title, " Ship    Mission    Score   Patch ");

    Mission list[entries];
    for (int k = 0; k < entries; ++k) {
        list[k].score = historical_score(k / 6, k % 6 + 1).get(pilot);
        list[k].patch = historical_patch(k / 6, k % 6 + 1).get(pilot);
        format_row(list[k], k);
    }
    for (int line = 0; line < visible; ++line) show_row(list[line], line);

    const std::uint16_t shape = cur_hide();
    const vantorel::PointerTaken pointer;
    int i = 0, r = 0; // the barred entry, and the line it stands on
    for (bool listing = true; listing;) {
        bar(r, clr_field_edit);
        vantorel::scroll_marks(frame_right, list_y, list_bottom, i - r > 0,
                               i - r + visible < entries);
        KeyCode key = kbd_wait();
        if (key == KEY_POINTER) key = pointed(list, &i, &r);
        switch (key) {
        case KEY_DOWN: step(list, &i, &r, 1); break;
        case KEY_UP: step(list, &i, &r, -1); break;
        case KEY_PGDN:
            for (int n = 0; n < visible; ++n) step(list, &i, &r, 1);
            break;
        case KEY_PGUP:
            for (int n = 0; n < visible; ++n) step(list, &i, &r, -1);
            break;
        case KEY_END:
            while (i < entries - 1) step(list, &i, &r, 1);
            break;
        case KEY_HOME:
            while (i > 0) step(list, &i, &r, -1);
            break;
        case KEY_ENTER:
            cur_restore(shape);
            bar(r, clr_label);
            edit_row(list[i], r);
            refresh_row(list[i]);
            show_row(list[i], r);
            cur_hide();
            break;
        case KEY_ESC:
            for (int k = 0; k < entries; ++k) {
                historical_score(k / 6, k % 6 + 1).set(pilot, list[k].score);
                historical_patch(k / 6, k % 6 + 1).set(pilot, list[k].patch);
            }
            listing = false;
            break;
        default: break;
        }
    }
    cur_restore(shape);
}
