#include "vt/console_presenter.h"

namespace vantorel {

void ConsolePresenter::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    con_set_display_size(columns, rows);
    invalidate();
}

void ConsolePresenter::invalidate() {
    renderer_.invalidate();
    notice_shown_ = false;
}

ConView ConsolePresenter::present(std::string &out) {
    const ConView view = con_view();
    if (view.notice) {
        if (!notice_shown_) renderer_.render_too_small(columns_, rows_, con_settings().notice, out);
        notice_shown_ = true;
        return view;
    }
    Frame frame;
    frame.cells = con_video(CON_SEGMENT_COLOUR);
    con_cursor_position(&frame.cursor_x, &frame.cursor_y);
    frame.cursor_shape = con_cursor_shape();
    frame.view = view;
    frame.display_columns = columns_;
    frame.display_rows = rows_;
    frame.rows_written = con_take_rows_written();
    renderer_.render(frame, out);
    notice_shown_ = false;
    return view;
}

} // namespace vantorel
