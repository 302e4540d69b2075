// The light-bar menu: builds each item's cell and hot key afresh at every
// call, paints the rows, and moves the bar until an item is chosen or the
// menu is cancelled.
#include "dialogs/menu.h"

#include "console/console.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "text/strings.h"

#include <cstring>

namespace {

constexpr int max_items = 30;
// A cell is at most one screen row wide, so each text buffer below (81
// bytes) holds an item, its cell and the terminator.
constexpr int max_width = CON_COLUMNS;
using TextBuffer = char[max_width + 1];

// Stands in the hot-key string for an item that has no hot key. A blank is
// never a hot key and a typed blank is never looked up, so the item keeps
// its place (a hot key's position is its item's number) and cannot be
// chosen by a key.
constexpr char no_hot_key = ' ';

struct Menu {
    int x, y, width;
    int count;              // items, 1 to max_items
    int hot_col[max_items]; // offset of each item's hot key in its cell; -1 for none
    char hot_keys[max_items + 1];
};

// Only these codes can be hot keys.
bool can_be_hot(int code) {
    return code >= 33 && code <= 127;
}

// The item's cell: its text justified in the menu's width.
char *justify(TextBuffer &cell, const char *text, int width, char alignment) {
    const auto w = static_cast<std::int16_t>(width);
    if (alignment == 'C') return str_center(cell, text, w);
    if (alignment == 'R') return str_right(cell, text, w);
    return str_left(cell, text, w); // 'L', and any other letter
}

// The first character of the cell that can be a hot key and is not taken
// by an earlier item: appends it, upper-cased, to the hot-key string and
// gives its offset, or -1 when every character is a blank or taken.
int choose_hot_key(Menu &menu, int item, const char *cell) {
    for (int i = 0; cell[i]; ++i) {
        const char key = static_cast<char>(str_upper(cell[i]));
        if (!can_be_hot(static_cast<unsigned char>(cell[i])) ||
            std::memchr(menu.hot_keys, key, static_cast<std::size_t>(item)))
            continue;
        menu.hot_keys[item] = key;
        return i;
    }
    menu.hot_keys[item] = no_hot_key;
    return -1;
}

void paint_row(const Menu &menu, int item, std::uint8_t row_attr, std::uint8_t hot_attr) {
    const auto row = static_cast<std::int16_t>(menu.y + item);
    scr_attr(static_cast<std::int16_t>(menu.x), row, static_cast<std::int16_t>(menu.width), 1,
             row_attr);
    if (menu.hot_col[item] >= 0)
        scr_attr(static_cast<std::int16_t>(menu.x + menu.hot_col[item]), row, 1, 1, hot_attr);
}

void paint_bar(const Menu &menu, int s) {
    paint_row(menu, s - 1, clr_menu_sel, clr_menu_hot_sel);
}
void unpaint_bar(const Menu &menu, int s) {
    paint_row(menu, s - 1, clr_menu_item, clr_menu_hot);
}

// Splits the items, draws their cells and chooses their hot keys. Items
// after the 30th are left out.
void build(Menu &menu, const char *items, char alignment) {
    menu.count = 0;
    const char *p = items;
    while (p && menu.count < max_items) {
        const char *end = std::strchr(p, '/');
        const std::size_t len = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        TextBuffer text, cell;
        // A text longer than the width loses its end here; justify keeps
        // its first width characters anyway.
        const std::size_t kept = len < max_width ? len : max_width;
        std::memcpy(text, p, kept);
        text[kept] = '\0';

        const int i = menu.count++;
        justify(cell, text, menu.width, alignment);
        menu.hot_col[i] = choose_hot_key(menu, i, cell);
        scr_puts(static_cast<std::int16_t>(menu.x), static_cast<std::int16_t>(menu.y + i),
                 clr_menu_item, cell);
        paint_row(menu, i, clr_menu_item, clr_menu_hot);
        p = end ? end + 1 : nullptr;
    }
    menu.hot_keys[menu.count] = '\0';
}

// What a pointer event does in the menu: the wheel moves the bar as Up and
// Down do (given back as those keys), a click on an item chooses it (its
// number), one outside the menu's window ends the menu (-1); anything else
// nothing (0).
int pointed(const Menu &menu, KeyCode *key) {
    const PointerEvent p = con_pointer();
    if (const KeyCode wheel = vantorel::wheel_key(p)) *key = wheel;
    if (!vantorel::is_click(p)) return 0;
    if (p.x >= menu.x && p.x < menu.x + menu.width && p.y >= menu.y && p.y < menu.y + menu.count)
        return p.y - menu.y + 1;
    return con_in_top_window(p.x, p.y) ? 0 : -1;
}

// The bar moves until Enter, Esc, a hot key or a click; gives the selection
// it ends on, and *outside true when a click outside the menu's window
// ended it.
int run(const Menu &menu, int s, bool *outside) {
    const vantorel::PointerTaken pointer;
    for (;;) {
        paint_bar(menu, s);
        KeyCode key = kbd_wait();
        if (key == KEY_POINTER) {
            const int item = pointed(menu, &key);
            *outside = item < 0;
            if (*outside) return s;
            if (item > 0) {
                unpaint_bar(menu, s);
                paint_bar(menu, item);
                return item;
            }
        }
        if (key == KEY_ENTER || key == KEY_ESC) return s;
        if (key == KEY_DOWN || key == KEY_UP) {
            unpaint_bar(menu, s);
            if (key == KEY_DOWN)
                s = s == menu.count ? 1 : s + 1;
            else
                s = s == 1 ? menu.count : s - 1;
            continue;
        }
        if (!can_be_hot(key)) continue; // never a hot key: ignored
        const char typed[2] = {static_cast<char>(str_upper(key)), '\0'};
        if (const int item = str_find(menu.hot_keys, typed)) {
            unpaint_bar(menu, s);
            paint_bar(menu, item);
            return item;
        }
    }
}

} // namespace

std::int16_t bar_menu(std::int16_t x, std::int16_t y, std::int16_t width, const char *items,
                      std::int16_t *selection, char alignment) {
    const std::uint16_t shape = cur_hide();

    Menu menu{};
    menu.x = x;
    menu.y = y;
    menu.width = width < 0 ? 0 : width > max_width ? max_width : width;
    build(menu, items, alignment);

    // A selection outside the items would put the bar on a row that is not
    // the menu's: the bar starts on item 1 instead, and the caller's value
    // is then changed only when the user chooses an item.
    const bool valid = *selection >= 1 && *selection <= menu.count;
    bool outside = false;
    const int s = run(menu, valid ? *selection : 1, &outside);
    // A click outside the window ends the menu as Esc does, its key kept.
    const bool cancelled = last_key == KEY_ESC || outside;
    if (valid || !cancelled) *selection = static_cast<std::int16_t>(s);

    cur_restore(shape);
    return cancelled ? 0 : static_cast<std::int16_t>(s);
}
