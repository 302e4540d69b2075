// The pilot list: a window of pilot names under the name window, one a row,
// to choose one with the bar.
#pragma once

#include "app/pilot_names.h"

namespace vantorel {

// Shows the count names (at least one) from names with the bar on barred,
// until Enter (returns the barred name's index) or Esc (returns -1). Up,
// Down, Home, End, PgUp and PgDn move the bar, scrolling more than ten
// names; a letter or digit moves it to the next name beginning with it;
// every other key beeps. The window gives back what it covered and sets
// last_key to 0.
int pilot_list(const PilotName *names, int count, int barred);

} // namespace vantorel
