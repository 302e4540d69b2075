// The vertical light-bar menu: one item per row, each with a hot key.
#pragma once

#include <cstdint>

// Shows the '/'-separated items one per row from (x, y), each justified in
// width cells by alignment ('C', 'L' or 'R'). The bar starts on item
// *selection (1-based) and moves with Up and Down, wrapping at both ends.
// Enter chooses the barred item, a hot key (the first character of each
// justified item not taken by an earlier item, in either case) chooses its
// item at once, Esc cancels. *selection is left on the barred item, after Esc
// too. Returns the chosen item's number, or 0 after Esc.
std::int16_t bar_menu(std::int16_t x, std::int16_t y, std::int16_t width, const char *items,
                      std::int16_t *selection, char alignment);
