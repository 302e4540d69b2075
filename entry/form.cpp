// Forms: the paint pass and the editing of the active field, and the step
// from one field to the next by the key that ended the edit.
#include "entry/form.h"

#include "entry/field.h"
#include "entry/field_format.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <cstring>

std::uint16_t form_active = 0;

namespace {

// Where each field of the running form stands: its label's first cell and
// the cells of label and field together, on one row.
struct FieldCells {
    std::int16_t x = 0, y = 0, width = 0;
};
FieldCells field_cells[FORM_MAX_FIELDS + 1];
bool form_running = false;

void remember_cells(std::int16_t n, std::int16_t x, std::int16_t y, const char *label,
                    const char *format) {
    if (n < 1 || n > FORM_MAX_FIELDS) return;
    const auto width =
        std::strlen(label) + static_cast<std::size_t>(vantorel::field::read_format(format).width);
    field_cells[n] = FieldCells{x, y, static_cast<std::int16_t>(width)};
    form_running = true;
}

} // namespace

void form_field(std::int16_t n, std::int16_t x, std::int16_t y, const char *label,
                const char *format, const char *options, void *value) {
    const bool painting = form_active == 0;
    if (painting && n == 1) {
        for (FieldCells &cells : field_cells) cells = FieldCells{};
    }
    remember_cells(n, x, y, label, format);
    if (!painting && form_active != static_cast<std::uint16_t>(n)) return;
    scr_puts(x, y, clr_label, label);
    const auto field_x = static_cast<std::int16_t>(x + std::strlen(label));
    // Display only on the paint pass: the value in clr_field, no key read.
    fld_edit(field_x, y, format, painting ? OPTION_DISPLAY_ONLY : options, value);
}

std::int16_t form_field_at(std::int16_t x, std::int16_t y) {
    if (!form_running) return 0;
    for (std::int16_t n = 1; n <= FORM_MAX_FIELDS; ++n) {
        const FieldCells &c = field_cells[n];
        if (c.width > 0 && y == c.y && x >= c.x && x < c.x + c.width) return n;
    }
    return 0;
}

namespace {

std::int16_t next(std::int16_t count, std::int16_t flag) {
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
    case KEY_POINTER: {
        const PointerEvent p = con_pointer();
        if (const std::int16_t n = form_field_at(p.x, p.y); n >= 1 && n <= count)
            form_active = static_cast<std::uint16_t>(n);
        return 1;
    }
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

} // namespace

std::int16_t form_next(std::int16_t count, std::int16_t flag) {
    const std::int16_t going_on = next(count, flag);
    if (!going_on) form_running = false;
    return going_on;
}

void form_reset() {
    form_active = 0;
    form_running = false;
}
