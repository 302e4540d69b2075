// Start-up and shut-down of the editor: the main screen, then the pilot
// name window until Esc there, then a clear screen.
#include "app/editor.h"

#include "app/marquee.h"
#include "app/screens.h"
#include "app/short_display.h"
#include "screen/box.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "text/strings.h"

namespace {

void paint_main_screen() {
    char title[81];
    scr_status(1, 1, 80, str_center(title, "Vantorel", 80));
    scr_fill(1, 2, 80, 23, clr_desk, static_cast<char>(clr_desk_char));
    scr_status(1, 25, 80, " /</E/n/t/e/r/>-Select   /</E/s/c/>-Exit");
    scr_box(37, 3, 40, 3, FRAME_DOUBLE, " Shameless Plug ", ALIGN_CENTRE, 1, SCHEME_CREDIT);
}

} // namespace

std::int16_t editor_main(const char *first_file) {
    con_configure(vantorel::editor_console_settings);
    scr_init("");
    marquee_init();
    paint_main_screen();
    kbd_set_idle(marquee_tick);
    pilot_loop(first_file);
    kbd_set_idle(nullptr);
    scr_fill(1, 1, 80, 25, 0x07, ' ');
    return 1;
}
