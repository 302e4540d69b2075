// The vertical light-bar menu: one item per row, each with a hot key.
#pragma once

#include "screen/box.h"

#include <cstdint>

// Shows the '/'-separated items one per row from (x, y), each justified in
// width cells by alignment (ALIGN_CENTRE, ALIGN_RIGHT, or ALIGN_LEFT and
// any other letter: left), in clr_menu_item with its hot key in clr_menu_hot. The bar
// (clr_menu_sel, its hot key clr_menu_hot_sel) starts on item *selection
// (1-based) and moves with Up and Down, wrapping at both ends. Enter
// chooses the barred item, a hot key (the first character from 33 to 127
// of each justified item not taken by an earlier item, in either case)
// chooses its item at once, Esc cancels; other keys are ignored. *selection
// is left on the barred item, after Esc too, and the chosen row keeps the
// bar. Returns the chosen item's number, or 0 after Esc; last_key holds the
// key that ended the menu. The cursor is hidden while the menu runs.
//
// The pointer: a click on an item chooses it as its hot key would; the
// wheel moves the bar as Up and Down do; a click outside the newest open
// window (the menu's own) ends the menu as Esc does, returning 0 with
// last_key KEY_POINTER, for the caller that wants no cancel there.
//
// Limits: at most 30 items (later ones are left out) and a width of at most
// 80 (wider is drawn as 80); an item longer than the width keeps its first
// width characters. A selection outside 1 to n starts the bar on item 1 and
// is changed only when the user chooses an item. An item with no character
// that can be its hot key shows none and is reached with the bar only.
std::int16_t bar_menu(std::int16_t x, std::int16_t y, std::int16_t width, const char *items,
                      std::int16_t *selection, char alignment);
