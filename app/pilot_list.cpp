// The pilot list window: ten names at a time, the bar, and marks in the
// frame where more names lie above or below.
#include "app/pilot_list.h"

#include "app/window.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <algorithm>
#include <cstdio>

namespace vantorel {
namespace {

constexpr std::int16_t LIST_X = 3, LIST_Y = 11, LIST_W = 25;
constexpr int MAX_SHOWN = 10;
constexpr std::int16_t FIRST_ROW = LIST_Y + 3; // under the title and its rule
constexpr std::int16_t FRAME_RIGHT = LIST_X + LIST_W - 1;

struct List {
    const PilotName *names;
    int count;
    int shown;  // rows of names
    int top;    // the name on the first row
    int barred; // the name under the bar
};

void draw(const List &list) {
    for (int line = 0; line < list.shown; ++line) {
        const int i = list.top + line;
        char row[LIST_W - 1];
        std::snprintf(row, sizeof row, " %-*s", LIST_W - 3, list.names[i]);
        scr_puts(LIST_X + 1, static_cast<std::int16_t>(FIRST_ROW + line),
                 i == list.barred ? clr_menu_sel : clr_menu_item, row);
    }
    scroll_marks(FRAME_RIGHT, FIRST_ROW, static_cast<std::int16_t>(FIRST_ROW + list.shown - 1),
                 list.top > 0, list.top + list.shown < list.count);
}

// The bar on name i, the rows scrolled just enough to show it.
void move_bar(List &list, int i) {
    list.barred = std::clamp(i, 0, list.count - 1);
    if (list.barred < list.top) list.top = list.barred;
    if (list.barred >= list.top + list.shown) list.top = list.barred - list.shown + 1;
}

bool letter_or_digit(KeyCode key) {
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

// The next name after the bar beginning with key, or -1.
int next_beginning(const List &list, KeyCode key) {
    const char start[2] = {static_cast<char>(key), '\0'};
    return first_name_beginning(list.names, list.count, start, list.barred + 1);
}

// What a pointer event does in the list, as the key it stands for: the
// wheel is Up or Down, a click on a name is Enter with the bar moved there,
// a click outside the window is Esc; anything else is no key (0).
KeyCode pointed(List &list) {
    const PointerEvent p = con_pointer();
    if (const KeyCode wheel = wheel_key(p)) return wheel;
    if (!is_click(p)) return 0;
    const int line = p.y - FIRST_ROW;
    if (p.x > LIST_X && p.x < FRAME_RIGHT && line >= 0 && line < list.shown) {
        move_bar(list, list.top + line);
        return KEY_ENTER;
    }
    return con_in_top_window(p.x, p.y) ? 0 : KEY_ESC;
}

} // namespace

int pilot_list(const PilotName *names, int count, int barred) {
    List list{names, count, std::min(count, MAX_SHOWN), 0, 0};
    AppWindow window(LIST_X, LIST_Y, LIST_W, static_cast<std::int16_t>(4 + list.shown), "Pilots");
    if (!window.shown()) return -1;
    const std::uint16_t shape = cur_hide();
    list.top = std::clamp(barred, 0, count - list.shown);
    move_bar(list, barred);
    const PointerTaken pointer;
    int chosen = -2;
    while (chosen == -2) {
        draw(list);
        KeyCode key = kbd_wait();
        if (key == KEY_POINTER) {
            key = pointed(list);
            if (key == 0) continue;
        }
        switch (key) {
        case KEY_UP: move_bar(list, list.barred - 1); break;
        case KEY_DOWN: move_bar(list, list.barred + 1); break;
        case KEY_HOME: move_bar(list, 0); break;
        case KEY_END: move_bar(list, list.count - 1); break;
        case KEY_PGUP: move_bar(list, list.barred - list.shown); break;
        case KEY_PGDN: move_bar(list, list.barred + list.shown); break;
        case KEY_ENTER: chosen = list.barred; break;
        case KEY_ESC: chosen = -1; break;
        default: {
            const int next = letter_or_digit(key) ? next_beginning(list, key) : -1;
            if (next >= 0)
                move_bar(list, next);
            else
                beep();
        }
        }
    }
    cur_restore(shape);
    return chosen;
}

} // namespace vantorel
