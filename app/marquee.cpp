// The scrolling credit line.
#include "app/marquee.h"

#include "console/console.h"
#include "screen/screen.h"
#include "text/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char marquee_text[MARQUEE_TEXT_SIZE];
std::int16_t marquee_pos = 1;
std::int16_t marquee_limit = 0;
std::int16_t marquee_last_hsec = 0;

namespace {

constexpr int visible_width = 38;
constexpr std::int16_t marquee_x = 38;
constexpr std::int16_t marquee_y = 4;

} // namespace

void marquee_init() {
    char blanks[visible_width + 1];
    str_repeat(blanks, " ", visible_width);
    std::snprintf(marquee_text, sizeof marquee_text, "%s%s%s%s%s", blanks, "Created by : Quillmoss",
                  blanks, "Version 2.0", blanks);
    marquee_limit = static_cast<std::int16_t>(std::strlen(marquee_text) - visible_width);
    marquee_pos = 1;
    marquee_last_hsec = 0;
}

namespace {

// The readings at which the next call will not step: those within 10 of the
// last step's, the same plain difference the step itself tests.
void tell_idle_span() {
    const int last = marquee_last_hsec;
    con_set_idle_span(vantorel::IdleSpan{static_cast<std::uint8_t>(std::clamp(last - 10, 0, 99)),
                                         static_cast<std::uint8_t>(std::clamp(last + 10, 0, 99))});
}

} // namespace

void marquee_tick() {
    const int now = con_hundredths();
    if (std::abs(now - marquee_last_hsec) > 10) {
        char window[visible_width + 1];
        str_mid(window, marquee_text, marquee_pos, visible_width);
        ++marquee_pos;
        scr_puts(marquee_x, marquee_y, clr_marquee, window);
        if (marquee_pos > marquee_limit) marquee_pos = 1;
        marquee_last_hsec = static_cast<std::int16_t>(now);
    }
    tell_idle_span();
}
