// Forms: the paint pass and the editing of the active field, and the step
// from one field to the next by the key that ended the edit.
#include "entry/form.h"

#include "entry/field.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <cstring>

std::uint16_t form_active = 0;

void form_field(std::int16_t n, std::int16_t x, std::int16_t y, const char *label,
                const char *format, const char *options, void *value) {
    const bool painting = form_active == 0;
    if (!painting && form_active != static_cast<std::uint16_t>(n)) return;
    scr_puts(x, y, clr_label, label);
    const auto field_x = static_cast<std::int16_t>(x + std::strlen(label));
    // Display only on the paint pass: the value in clr_field, no key read.
    fld_edit(field_x, y, format, painting ? "D" : options, value);
}

std::int16_t form_next(std::int16_t count, std::int16_t flag) {
    const auto last = static_cast<std::uint16_t>(count);
    if (form_active == 0) {
        form_active = 1;
        last_key = 0; // a key left from before the form (the Enter that opened it) does nothing
    }
    switch (last_key) {
    case KEY_ENTER:
        if (form_active == last) return 0;
        ++form_active;
        return 1;
    case KEY_DOWN:
        if (form_active != last) ++form_active;
        return 1;
    case KEY_UP:
        if (form_active != 1) --form_active;
        return 1;
    case KEY_CTRL_HOME: form_active = 1; return 1;
    case KEY_CTRL_END: form_active = last; return 1;
    case KEY_ESC: return 0;
    default: return last_key < 0 && flag != 0 ? 0 : 1;
    }
}

void form_reset() {
    form_active = 0;
}
