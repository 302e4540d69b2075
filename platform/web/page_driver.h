// The page driver: the emulated PC console in a browser page. It paints the
// rows of the 80x25 screen that changed into the page and moves the page's
// cursor, takes the keystrokes the page queued from its keyboard events,
// keeps the PC's 18.2 Hz clock on the page's monotonic clock, and sounds
// tones through the page. Its waits are Asyncify sleeps: the program's stack
// is put aside, the browser runs, and a key (or the time) brings it back.
#pragma once

#include "console/console.h"
#include "console/display_tracker.h"
#include "console/driver.h"
#include "console/pointer_clicks.h"

#include <cstdint>

namespace vantorel {

class PageDriver final : public ClockedDriver {
  public:
    PageDriver();

    std::uint8_t video_mode() override { return CON_MODE_COLOUR; }
    void await_input() override;
    void tone(std::uint16_t hz, std::uint16_t ms) override;

    // Shows the screen: the rows written since the last call that differ
    // from what the page shows, then the cursor if anything changed.
    void present();

  private:
    bool take_keys();
    bool paint_row(int row);
    void push_pointer(int code);

    DisplayTracker tracker_; // the cells the page shows
    ClickCounter clicks_;
    // The cursor as the page shows it: column, row, shape, colour.
    std::int16_t cursor_x_ = 0, cursor_y_ = 0;
    std::uint16_t cursor_shape_ = 0;
    std::uint8_t cursor_colour_ = 0;
};

} // namespace vantorel
