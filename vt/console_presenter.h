// The console on a terminal: the view the console has now (con_view) made
// into a frame for the renderer, or the notice of a display too small,
// sent once until a frame is rendered again. The terminal driver shows the
// console through it, and so do the fuzz targets that check what a
// terminal receives.
#pragma once

#include "console/console.h"
#include "vt/renderer.h"

#include <string>

namespace vantorel {

class ConsolePresenter {
  public:
    explicit ConsolePresenter(const RendererOptions &options) : renderer_(options) {}

    // A display of columns x rows: the console is told, and the next
    // present sends everything afresh.
    void resize(int columns, int rows);
    // The terminal may show anything now: the next present sends
    // everything afresh.
    void invalidate();
    // Appends to out the bytes that show the console as con_view has it;
    // returns that view.
    ConView present(std::string &out);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

  private:
    TerminalRenderer renderer_;
    bool notice_shown_ = false;
    int columns_ = CON_COLUMNS, rows_ = CON_ROWS;
};

} // namespace vantorel
