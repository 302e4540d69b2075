// The field editor's edit loop: one key at a time on a private copy of the
// value as text, and on leaving the text turned back into the value, with
// every refusal shown in an " Entry Error " box beside the cursor.
#include "entry/field.h"

#include "console/console.h"
#include "dialogs/msgbox.h"
#include "entry/checks.h"
#include "entry/field_format.h"
#include "entry/form.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "text/dates.h"
#include "text/strings.h"

#include <cstdio>
#include <cstring>

using vantorel::field::Format;
using vantorel::field::Text;

namespace {

// Shows an entry error beside the cursor. The key that closes the box stays
// queued, so the edit loop reads it next and it takes effect in the field.
void entry_error(const char *message) {
    msg_box(BOX_BESIDE_CURSOR, BOX_KEY_PASSES, " Entry Error ", message);
}

// The working state of one call. The text is never shorter than the field
// (every way of building it fills the width), so the positions 0 to
// width - 1 always hold characters.
struct Editor {
    std::int16_t x, y;
    const char *format;
    const char *options;
    void *value;
    Format f;
    Text text;
    int pos = 0;
    bool replace = true;
    bool upper = false;
    bool required = false;
    bool tab_ends = false;
    // The variable as it came in. A value refused by its range check stays
    // in the variable while the user is in the field (the check reads it
    // there); leaving without an accepted entry puts this back, so a form
    // is never confirmed with a value its own field refused.
    unsigned char earlier[vantorel::field::MAX_CHECKED_SIZE] = {};
    bool refused_stored = false;
    // The field shows the '*' of a stored number too wide for it, and
    // nothing has been typed over them: leaving keeps the stored number,
    // which the text cannot give back.
    bool too_wide_kept = false;
    // A pasted character was written in the field's last cell: the rest of
    // the paste is dropped, until a key is typed.
    bool paste_full = false;

    void draw(std::uint8_t attr) const { scr_puts(x, y, attr, text); }
    int last() const { return f.width - 1; }
};

// Removes the character at i; the rest of the text moves one place left and
// the field's last cell becomes a blank.
void remove_at(Editor &e, int i) {
    const std::size_t len = std::strlen(e.text);
    // The terminator moves along; the old one stays behind it, so the text
    // is again at least width characters long once the last cell is set.
    std::memmove(e.text + i, e.text + i + 1, len - static_cast<std::size_t>(i));
    e.text[e.last()] = ' ';
    e.too_wide_kept = false;
}

void backspace(Editor &e) {
    if (e.pos == 0) return;
    if (e.pos < e.last()) {
        remove_at(e, e.pos - 1);
        --e.pos;
    } else if (e.text[e.pos] != ' ') {
        e.text[e.pos] = ' ';
    } else {
        e.text[--e.pos] = ' ';
    }
    e.too_wide_kept = false;
}

// A key from 32 to 128: checked, then entered at the position. A refused
// key of a paste is dropped without a word, as the rest of a paste the
// field cannot take is. Typed keys at the last position overtype the last
// character again and again; a paste stops there.
void type_char(Editor &e, int ch, bool pasted) {
    if (e.upper && ch >= 'a' && ch <= 'z') {
        ch = ch - 'a' + 'A';
        last_key = static_cast<KeyCode>(ch); // the capital is the key the field saw
    }
    if (!fld_char_ok(e.f.type, static_cast<unsigned char>(ch), e.options)) {
        if (pasted) return;
        char message[32];
        std::snprintf(message, sizeof message, "Invalid Key '%c'", ch);
        entry_error(message);
        return;
    }
    if (e.replace && e.f.width > 1) {
        std::snprintf(e.text, sizeof e.text, "%c%*s", ch, e.f.width - 1, "");
        e.replace = false;
    } else {
        e.text[e.pos] = static_cast<char>(ch);
        e.paste_full = pasted && e.pos == e.last();
    }
    if (e.pos < e.last()) ++e.pos;
    e.too_wide_kept = false;
}

// The text's own checks before it is stored: required, date, real layout.
bool text_acceptable(Editor &e) {
    if (e.required && !str_has_text(e.text)) {
        entry_error("Input Required For This Field");
        return false;
    }
    if (e.f.type == 'D' && !date_check(e.text)) {
        entry_error("Invalid Date Entered");
        return false;
    }
    if (e.f.type == 'F' && !fld_float_ok(e.text, static_cast<std::int16_t>(e.f.width),
                                         static_cast<std::int16_t>(e.f.decimals))) {
        char message[48];
        std::snprintf(message, sizeof message, "Must Be Format %d.%d", e.f.whole, e.f.decimals);
        entry_error(message);
        return false;
    }
    return true;
}

// Enter, Up or Down: gives true when the entry is accepted and stored.
bool leave(Editor &e) {
    e.pos = 0;
    e.replace = true;
    if (e.too_wide_kept) {
        e.draw(clr_field);
        return true;
    }
    if (!text_acceptable(e)) return false;
    vantorel::field::store_value(e.f, e.text, e.value);
    if (e.f.type == 'S' || e.f.type == 'Y') {
        e.draw(clr_field);
        return true;
    }
    vantorel::field::format_value(e.text, e.f, e.value);
    e.draw(clr_field);
    if (fld_range_ok(e.format, e.options, e.value)) return true;
    e.refused_stored = true;
    return false;
}

// Leaving without an accepted entry: nothing is stored, and a refused value
// stored earlier in this call gives way to the one the call began with.
void put_back(Editor &e) {
    if (e.refused_stored) std::memcpy(e.value, e.earlier, vantorel::field::checked_value_size(e.f));
}

// A click: inside the field it moves the cursor there; on another field of
// the running form it leaves this one as Down does, its entry checked and
// stored (true then); anywhere else it does nothing.
bool clicked(Editor &e) {
    const PointerEvent p = con_pointer();
    if (!vantorel::is_click(p)) return false;
    if (p.y == e.y && p.x >= e.x && p.x < e.x + e.f.width) {
        e.pos = p.x - e.x;
        e.replace = false;
        return false;
    }
    const std::int16_t field = form_field_at(p.x, p.y);
    if (field == 0 || field == form_field_at(e.x, e.y)) return false;
    // Checked as Down is (the range check reads the key), then told as the
    // pointer's, for the form to move to the field clicked.
    last_key = KEY_DOWN;
    if (!leave(e)) return false;
    last_key = KEY_POINTER;
    return true;
}

void edit_loop(Editor &e) {
    const vantorel::PointerTaken pointer;
    for (;;) {
        e.draw(clr_field_edit);
        con_set_cursor_position(static_cast<std::int16_t>(e.x + e.pos), e.y);
        // A paste reaches the program only here, as typed characters.
        kbd_take_paste(true);
        const KeyCode key = kbd_wait();
        kbd_take_paste(false);
        if (kbd_pasted()) {
            if (key >= 32 && key <= 128 && !e.paste_full) type_char(e, key, true);
            continue;
        }
        e.paste_full = false;
        if (key == KEY_POINTER) {
            if (clicked(e)) return;
            continue;
        }
        switch (key) {
        case KEY_LEFT:
            if (e.pos > 0) --e.pos;
            break;
        case KEY_RIGHT:
            if (e.pos < e.last()) ++e.pos;
            break;
        case KEY_HOME: e.pos = 0; break;
        case KEY_END: e.pos = e.last(); break;
        case KEY_DEL: remove_at(e, e.pos); break;
        case KEY_BACKSPACE: backspace(e); break;
        case KEY_TAB:
            if (!e.tab_ends) {
                entry_error("Invalid Key Pressed");
                continue;
            }
            [[fallthrough]];
        case KEY_ENTER:
        case KEY_UP:
        case KEY_DOWN:
            if (leave(e)) return;
            continue;
        case KEY_ESC: put_back(e); return; // the field keeps the editing colour
        default:
            if (key < 0) {
                e.draw(clr_field);
                put_back(e);
                return;
            }
            if (key >= 32 && key <= 128)
                type_char(e, key, false);
            else
                entry_error("Invalid Key Pressed");
            continue;
        }
        e.replace = false; // every cursor and deleting key above
    }
}

// One call of the editor: fld_edit, or with tab_ends its Tab-taking form.
void edit(std::int16_t x, std::int16_t y, const char *format, const char *options, void *value,
          bool tab_ends) {
    Editor e{};
    e.tab_ends = tab_ends;
    e.x = x;
    e.y = y;
    e.format = format;
    e.options = options;
    e.value = value;
    e.f = vantorel::field::read_format(format);
    vantorel::field::format_value(e.text, e.f, value);

    if (str_find(options, OPTION_DISPLAY_ONLY)) {
        e.draw(clr_field);
        return;
    }
    // A format this editor cannot read has no text and no width to edit:
    // the field is left at once as if with Esc, and nothing is stored.
    if (e.f.type == 0 || e.f.width < 1) {
        last_key = KEY_ESC;
        return;
    }
    e.too_wide_kept = vantorel::field::shows_too_wide(e.text, e.f);
    e.upper = e.f.type == 'Y' || str_find(options, OPTION_CAPITALS);
    e.required = str_find(options, OPTION_REQUIRED) != 0;
    std::memcpy(e.earlier, value, vantorel::field::checked_value_size(e.f));
    edit_loop(e);
}

} // namespace

void fld_edit(std::int16_t x, std::int16_t y, const char *format, const char *options,
              void *value) {
    edit(x, y, format, options, value, false);
}

void fld_edit_tab_ends(std::int16_t x, std::int16_t y, const char *format, const char *options,
                       void *value) {
    edit(x, y, format, options, value, true);
}
