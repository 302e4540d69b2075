// Forms: numbered fields shown together and edited one at a time. A form is
// a loop in the screen's own code: form_field for fields 1 to N, then
// form_next(N, FORM_ENDS_ON_ENTER_OR_ESC), while form_next gives 1.
#pragma once

#include <cstdint>

// The number of the field being edited, 1 to N; 0 before the form has been
// painted. The screen sets it to 0 before its loop; form_next moves it.
extern std::uint16_t form_active;

// One field of a form: label at (x, y) in clr_label, the field right after
// it. With form_active 0 it paints the label and shows the value; with
// form_active equal to n it paints the label and edits the value
// (fld_edit with format, options, value); otherwise it does nothing.
void form_field(std::int16_t n, std::int16_t x, std::int16_t y, const char *label,
                const char *format, const char *options, void *value);

// Moves to the next field by the key that ended the edit (Enter and Down
// forward, Up back, Ctrl+Home to 1, Ctrl+End to count, a click to the field
// it fell on) and gives 1 while the form goes on, 0 once it has ended:
// Enter on field count, or Esc (or, with flag nonzero, any other negative
// key but the pointer's). The first call after the paint pass makes field 1
// active and clears last_key.
std::int16_t form_next(std::int16_t count, std::int16_t flag);

// The flag of every form of the editor: only Enter on the last field and Esc
// end it; any other negative key code edits the same field afresh.
inline constexpr std::int16_t FORM_ENDS_ON_ENTER_OR_ESC = 0;

// While a form runs: the number of its field whose label or cells hold
// cell (x, y), as form_field last showed them; 0 for none, and outside a
// form. Up to FORM_MAX_FIELDS fields are known.
inline constexpr int FORM_MAX_FIELDS = 32;
std::int16_t form_field_at(std::int16_t x, std::int16_t y);

// Back to the state at start: form_active 0, no form running. For tests.
void form_reset();
