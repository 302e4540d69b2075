// The pilot name window: the user types a pilot name (or completes one with
// Tab, or picks one from the pilot list), the pilot is opened and edited in
// the main menu, and the save question decides whether the record goes
// back into its file. Esc in the name field closes the window.
#include "app/messages.h"
#include "app/pilot_file.h"
#include "app/pilot_list.h"
#include "app/pilot_names.h"
#include "app/pilot_record.h"
#include "app/screens.h"
#include "app/window.h"
#include "console/console.h"
#include "console/cp437.h"
#include "dialogs/msgbox.h"
#include "entry/field.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "text/strings.h"

#include <cstdio>
#include <cstring>

using vantorel::FileHolds;
using vantorel::OpenFailure;
using vantorel::PilotFile;
using vantorel::SaveResult;

namespace {

constexpr std::int16_t FIELD_X = 17, FIELD_Y = 7;
constexpr std::int16_t NOTE_X = 4, NOTE_Y = 8, NOTE_W = 23;

// The name being typed: up to 8 characters. It stays from one pilot to the
// next.
char pilot_name[9];

// The pilots of the directory, as the latest Tab found them.
vantorel::PilotNames listed;

// Whether row 8 shows that the last pilot was saved.
bool note_shown = false;

const char *headline(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::not_found: return "Pilot Not Found";
    case OpenFailure::read_only: return "Pilot Is Read-Only";
    case OpenFailure::in_use: return "Pilot In Use";
    case OpenFailure::not_a_file: return "Not A Pilot File";
    case OpenFailure::several: return "Several Pilots Match";
    case OpenFailure::not_opened: break;
    }
    return "Pilot Not Opened";
}

// The last line of a box about a save: what the file holds now.
const char *holds_line(FileHolds holds) {
    switch (holds) {
    case FileHolds::as_it_was: return "The file is as it was.";
    case FileHolds::mix: return "The file may hold part of the new record.";
    case FileHolds::new_unconfirmed:
        // Too long for a line of a box: it goes on after the comma.
        return "The file holds the new record,\r"
               "but the system could not confirm it is on the disk.";
    case FileHolds::new_record: break;
    case FileHolds::elsewhere:
        return "The record went into the old file, which the name no longer leads to.";
    }
    return "The file holds the new record.";
}

void report_save(const char *headline_text, const PilotFile &file) {
    vantorel::report(headline_text, file.reason(), holds_line(file.holds()));
}

// Asks whether to save until the answer is N or the record is on the disk;
// true when it is.
bool save_question(PilotFile &file) {
    bool force = false;
    while (msg_box(BOX_CENTRED, BOX_YES_NO, "", "Save Changes To Pilot?")) {
        switch (file.save(pilot, force)) {
        case SaveResult::saved: return true;
        case SaveResult::not_closed: report_save("Pilot Saved", file); return true;
        case SaveResult::changed:
            // Say so once; answering Y again overwrites what is there now.
            report_save("Pilot File Changed On Disk", file);
            force = true;
            break;
        case SaveResult::failed: report_save("Pilot Not Saved", file); break;
        }
    }
    return false;
}

void show_note(const char *text) {
    char line[NOTE_W + 1];
    scr_puts(NOTE_X, NOTE_Y, clr_label, str_center(line, text, NOTE_W));
}

void clear_note() {
    scr_fill(NOTE_X, NOTE_Y, NOTE_W, 1, clr_a_window, ' ');
    note_shown = false;
}

// The saved note goes as soon as the field has a key to read: the field is
// drawn as its edit begins, and the key is left for it.
void clear_note_at_next_key() {
    if (!note_shown) return;
    char shown[9];
    scr_puts(FIELD_X, FIELD_Y, clr_field_edit, str_left(shown, pilot_name, 8));
    con_set_cursor_position(FIELD_X, FIELD_Y);
    kbd_take_paste(true); // a paste is for the field, as typing is
    kbd_wait_kept();
    kbd_take_paste(false);
    clear_note();
}

// Opens the pilot of the name field, or with file_name that very file, runs
// the main menu on it and asks whether to save.
void edit_pilot(const char *file_name) {
    PilotFile file;
    const bool opened = file_name ? file.open_file(file_name, pilot) : file.open(pilot_name, pilot);
    if (!opened) {
        // The file looked for and why it is no pilot, under the headline.
        char why[256 + 2 + vantorel::PILOT_REASON_SIZE];
        std::snprintf(why, sizeof why, "%s: %s", cp437_file_name(file.looked_for(), false).c_str(),
                      file.reason());
        vantorel::report(headline(file.failure()), why);
        // The key that closed the message, Esc too, must not end the loop.
        last_key = 0;
        return;
    }
    menu_main();
    if (!save_question(file)) return;
    // The file written, as the disk names it: a name matched regardless of
    // case, or the file named on the command line, is not the typed one.
    char note[NOTE_W + 1];
    std::snprintf(note, sizeof note, "%s saved", cp437_file_name(file.looked_for(), false).c_str());
    show_note(note);
    note_shown = true;
}

// A box about the directory itself, whose name is its second line.
void report_directory(const char *headline_text) {
    char where[256] = "";
    char shown[vantorel::MESSAGE_WIDTH + 1];
    if (!vantorel::pilot_file_calls->directory_name(where, sizeof where)) where[0] = '\0';
    vantorel::report(headline_text, vantorel::shortened_path(shown, where));
}

// Tab in the name field: the one pilot whose name begins with the field's
// text goes into the field; several open the pilot list; none are said.
void complete_name() {
    vantorel::scan_pilot_names(&listed);
    const int first = vantorel::first_name_beginning(listed.names, listed.count, pilot_name);
    if (first < 0) {
        report_directory(listed.count == 0 ? "No Pilot Files Here" : "No Pilot Matches");
        last_key = 0;
        return;
    }
    // The names beginning alike stand together in the sorted list.
    int count = 1;
    while (first + count < listed.count &&
           vantorel::first_name_beginning(listed.names, listed.count, pilot_name, first + count) ==
               first + count)
        ++count;
    if (count == 1) {
        std::snprintf(pilot_name, sizeof pilot_name, "%s", listed.names[first]);
        return;
    }
    const int chosen = vantorel::pilot_list(listed.names + first, count, 0);
    last_key = 0;
    if (chosen < 0) return;
    std::snprintf(pilot_name, sizeof pilot_name, "%s", listed.names[first + chosen]);
    fld_edit(FIELD_X, FIELD_Y, FORMAT_STRING_8, OPTION_DISPLAY_ONLY, pilot_name);
    edit_pilot(nullptr);
}

} // namespace

std::int16_t pilot_loop(const char *first_file) {
    vantorel::AppWindow window(3, 3, 25, 7, "Pilot Name Entry", false);
    if (!window.shown()) return 0;
    scr_puts(5, 7, clr_label, "Pilot Name: ");
    std::memset(pilot.bytes, 0, sizeof pilot.bytes);
    pilot_name[0] = '\0';
    note_shown = false;
    last_key = 0;

    if (first_file) {
        vantorel::PilotName name;
        if (vantorel::pilot_name_of_file(first_file, name) == vantorel::FileNameKind::pilot) {
            std::snprintf(pilot_name, sizeof pilot_name, "%s", name);
            fld_edit(FIELD_X, FIELD_Y, FORMAT_STRING_8, OPTION_DISPLAY_ONLY, pilot_name);
            edit_pilot(first_file);
        }
    }
    while (last_key != KEY_ESC) {
        clear_note_at_next_key();
        fld_edit_tab_ends(FIELD_X, FIELD_Y, FORMAT_STRING_8, OPTION_CAPITALS, pilot_name);
        if (last_key != KEY_ENTER && last_key != KEY_TAB) continue;
        str_trim(TRIM_ALL, pilot_name);
        if (last_key == KEY_TAB)
            complete_name();
        else
            edit_pilot(nullptr);
    }
    return 0;
}
