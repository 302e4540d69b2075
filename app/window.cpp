// Opening and closing the editor's windows.
#include "app/window.h"

#include "screen/box.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "text/strings.h"

namespace vantorel {

AppWindow::AppWindow(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                     const char *title, bool clear_key)
    : saved_(x, y, static_cast<std::int16_t>(w + 2), static_cast<std::int16_t>(h + 1)),
      clear_key_(clear_key) {
    if (!saved_.saved()) return;
    scr_box(x, y, w, h, FRAME_DOUBLE, "", ALIGN_CENTRE, 1, SCHEME_WINDOW);
    char line[81]; // a window is at most 80 columns wide
    scr_puts(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 2), clr_a_frame,
             str_repeat(line, "\xC4", static_cast<std::int16_t>(w - 2)));
    scr_puts(static_cast<std::int16_t>(x + 1), static_cast<std::int16_t>(y + 1), clr_a_title,
             str_center(line, title, static_cast<std::int16_t>(w - 2)));
}

AppWindow::~AppWindow() {
    if (clear_key_) last_key = 0;
}

void scroll_marks(std::int16_t x, std::int16_t top, std::int16_t bottom, bool above, bool below) {
    constexpr char more_above = '\x18', more_below = '\x19', frame_side = '\xBA';
    const char up[2] = {above ? more_above : frame_side, '\0'};
    const char down[2] = {below ? more_below : frame_side, '\0'};
    scr_puts(x, top, clr_a_frame, up);
    scr_puts(x, bottom, clr_a_frame, down);
}

} // namespace vantorel
