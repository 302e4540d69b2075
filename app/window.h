// The window every screen of the editor opens: a double frame with shadow
// in scheme A, the screen's title on its first inside row and a rule under
// it, over a saved rectangle that comes back when the window goes.
#pragma once

#include "screen/rect.h"

#include <cstdint>

namespace vantorel {

class AppWindow {
  public:
    // Saves the (w + 2) x (h + 1) cells at (x, y) (the window and its
    // shadow) and draws the window, frame included, with its title.
    // clear_key: set last_key to 0 when the window closes (every screen but
    // the pilot name window, which ends on Esc and leaves it there).
    AppWindow(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, const char *title,
              bool clear_key = true);
    ~AppWindow();
    AppWindow(const AppWindow &) = delete;
    AppWindow &operator=(const AppWindow &) = delete;

    // False when the heap could not hold the save buffer: nothing was drawn
    // and the screen must not run.
    bool shown() const { return saved_.saved(); }

  private:
    SavedRect saved_;
    bool clear_key_;
};

// The marks in a window's right frame, at column x, beside a list shown on
// rows top to bottom: an arrow up on the top row while entries lie above
// those shown, down on the bottom row while entries lie below, and the
// frame's own line where none do; in the frame's colour.
void scroll_marks(std::int16_t x, std::int16_t top, std::int16_t bottom, bool above, bool below);

} // namespace vantorel
