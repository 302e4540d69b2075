// The pilot name window: the user types a pilot name, the pilot is opened
// and edited in the main menu, and the save question decides whether the
// record goes back into its file. Esc in the name field closes the window.
#include "app/pilot_file.h"
#include "app/pilot_record.h"
#include "app/screens.h"
#include "app/window.h"
#include "dialogs/msgbox.h"
#include "entry/field.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "text/strings.h"

#include <cstdio>
#include <cstring>

using vantorel::PilotFile;
using vantorel::SaveResult;

namespace {

// The name being typed: up to 8 characters. It stays from one pilot to the
// next.
char pilot_name[9];

// Message box text: a headline, then the reason on a second line.
void report(const char *headline, const char *reason) {
    char text[2 * 81];
    std::snprintf(text, sizeof text, "%s\r%s", headline, reason);
    msg_box(BOX_CENTRED, BOX_ANY_KEY, "", text);
}

// Asks whether to save until the answer is N or the record is on the disk.
void save_question(PilotFile &file) {
    bool force = false;
    while (msg_box(BOX_CENTRED, BOX_YES_NO, "", "Save Changes To Pilot?")) {
        switch (file.save(pilot, force)) {
        case SaveResult::saved: return;
        case SaveResult::changed:
            // Say so once; answering Y again overwrites what is there now.
            report("Pilot File Changed On Disk", file.reason());
            force = true;
            break;
        case SaveResult::failed: report("Pilot Not Saved", file.reason()); break;
        }
    }
}

} // namespace

std::int16_t pilot_loop() {
    vantorel::AppWindow window(3, 3, 25, 7, "Pilot Name Entry", false);
    if (!window.shown()) return 0;
    scr_puts(5, 7, clr_label, "Pilot Name: ");
    std::memset(pilot.bytes, 0, sizeof pilot.bytes);
    pilot_name[0] = '\0';
    last_key = 0;

    while (last_key != KEY_ESC) {
        fld_edit(17, 7, "S8", "C", pilot_name);
        if (last_key != KEY_ENTER) continue;
        str_trim(TRIM_ALL, pilot_name);
        PilotFile file;
        if (file.open(pilot_name, pilot)) {
            menu_main();
            save_question(file);
        } else {
            // The file looked for and why it is no pilot, under the headline.
            // A box line holds 74 characters.
            char why[75];
            std::snprintf(why, sizeof why, "%.30s: %.42s", file.looked_for(), file.reason());
            report("Pilot Not Found", why);
            // The key that closed the message, Esc too, must not end the loop.
            last_key = 0;
        }
    }
    return 0;
}
