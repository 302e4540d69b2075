// What the editor asks of a display smaller than the 80x25 screen: how
// short it may be, which rows it shows then, and the notice on one too
// small, with Ctrl+C as the way out there. editor_main tells the console at
// start-up.
#pragma once

#include "console/console.h"

namespace vantorel {

// The smallest display that shows every window of the editor whole: 80
// columns by 23 rows.
inline constexpr int EDITOR_MIN_ROWS = 23;

// The rows a display of rows rows (EDITOR_MIN_ROWS to 24) shows, by the
// first of them: the rows that hold the cursor (when it shows) and every
// open window (con_windows), as low down the screen as they allow, so that
// the rows left out are the top ones, the title bar's first, and the
// key-help line (row 25) stays unless a row they need would be left out
// for it: at 80x24 rows 2 to 25 show while nothing needs row 1. When they
// cannot all be shown, the newest window from its top. The console keeps
// the view on the screen.
int short_display_first_row(int rows);

// The editor's settings of the console: at least EDITOR_MIN_ROWS rows, the
// short display's rows as above, and under the notice the editor's minimum
// and the way out, Ctrl+C, which ends the program without saving.
inline constexpr ConSettings editor_console_settings = {
    .min_rows = EDITOR_MIN_ROWS,
    .notice = {"Vantorel needs 80x23.", "Ctrl+C quits without saving."},
    .ctrl_c_quits = true,
    .short_view_first_row = short_display_first_row,
};

} // namespace vantorel
