// The terminal driver's part in showing the console, for the fuzz targets
// that check what the renderer sends: the console's screen, cursor and view
// made into a frame and rendered, or the notice for a display too small,
// sent once until the next frame, as the driver does.
#pragma once

#include "vt/renderer.h"

#include <string>

namespace vantorel::fuzzing {

struct Presenter {
    explicit Presenter(const RendererOptions &options) : renderer(options) {}

    TerminalRenderer renderer;
    bool notice_shown = false;
    int columns = CON_COLUMNS, rows = CON_ROWS; // the display, as the driver knows it
};

// A new display size, or a terminal that someone else may have drawn on:
// the console is told the size, and the renderer forgets what it showed.
void presenter_resize(Presenter &p, int columns, int rows);
void presenter_invalidate(Presenter &p);

// Appends to out the bytes that show the console as con_view has it now;
// returns that view.
ConView present_console(Presenter &p, std::string &out);

} // namespace vantorel::fuzzing
