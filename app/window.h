// The window every screen of the editor opens: a double frame with shadow
// in scheme A, the screen's title on its first inside row and a rule under
// it, over a saved rectangle that comes back when the window goes.
#pragma once

#include "screen/rect.h"

#include <cstdint>

namespace vantorel {

// Told of every window as it opens (before it saves what it will cover) and
// as it closes (after it has given that back), with the rectangle it covers,
// shadow included. Both nullptr, as they start, in the program; the fuzz
// targets set them to check that windows nest and give back exactly what
// they covered.
struct WindowWatch {
    void (*opened)(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);
    void (*closed)(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);
};
extern WindowWatch window_watch;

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
    // Tells window_watch; made before saved_ and gone after it, so the
    // watcher sees the screen before the save and after the restore.
    struct Watched {
        std::int16_t x, y, w, h;
        Watched(std::int16_t x_, std::int16_t y_, std::int16_t w_, std::int16_t h_);
        ~Watched();
        Watched(const Watched &) = delete;
        Watched &operator=(const Watched &) = delete;
    };

    Watched watched_;
    SavedRect saved_;
    bool clear_key_;
};

// The marks in a window's right frame, at column x, beside a list shown on
// rows top to bottom: an arrow up on the top row while entries lie above
// those shown, down on the bottom row while entries lie below, and the
// frame's own line where none do; in the frame's colour.
void scroll_marks(std::int16_t x, std::int16_t top, std::int16_t bottom, bool above, bool below);

} // namespace vantorel
