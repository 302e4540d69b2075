// The console to the renderer, as the terminal driver hands it over.
#include "console_present.h"

#include "console/console.h"

namespace vantorel::fuzzing {

void presenter_resize(Presenter &p, int columns, int rows) {
    p.columns = columns;
    p.rows = rows;
    con_set_display_size(columns, rows);
    presenter_invalidate(p);
}

void presenter_invalidate(Presenter &p) {
    p.renderer.invalidate();
    p.notice_shown = false;
}

ConView present_console(Presenter &p, std::string &out) {
    const ConView view = con_view();
    if (view.notice) {
        if (!p.notice_shown) p.renderer.render_too_small(p.columns, p.rows, out);
        p.notice_shown = true;
        return view;
    }
    Frame frame;
    frame.cells = con_video(CON_SEGMENT_COLOUR);
    con_cursor_position(&frame.cursor_x, &frame.cursor_y);
    frame.cursor_shape = con_cursor_shape();
    frame.first_row = view.first_row;
    frame.rows = view.rows;
    frame.left = view.left;
    frame.top = view.top;
    frame.display_columns = p.columns;
    frame.display_rows = p.rows;
    frame.rows_written = con_take_rows_written();
    p.renderer.render(frame, out);
    p.notice_shown = false;
    return view;
}

} // namespace vantorel::fuzzing
