// Medals Awarded: a form of six yes/no fields, one a medal, written back
// when the form ends with Enter on its last field.
#include "app/pilot_record.h"
#include "app/screens.h"
#include "app/window.h"
#include "entry/field.h"
#include "entry/form.h"
#include "screen/keyboard.h"

#include <cstring>

using vantorel::AppWindow;

namespace {

// Labels in the order of medal_flags; each is 21 characters, so every value
// stands at column 38.
constexpr const char *medal_labels[6] = {
    "Corellian Cross    : ", "Mantooine Medallion: ", "Star of Alderaan   : ",
    "Talons of Hoth     : ", "Shield of Yavin    : ", "Kalidor Crescent   : ",
};

} // namespace

void edit_medals() {
    AppWindow window(15, 13, 26, 10, "Medals Awarded");
    if (!window.shown()) return;
    char awarded[6][2];
    for (int i = 0; i < 6; ++i) std::strcpy(awarded[i], medal_flags[i].get(pilot) != 0 ? "Y" : "N");

    form_active = 0;
    do {
        for (int i = 0; i < 6; ++i) {
            const auto n = static_cast<std::int16_t>(i + 1);
            form_field(n, 17, static_cast<std::int16_t>(15 + n), medal_labels[i], FORMAT_YES_NO,
                       OPTIONS_NONE, awarded[i]);
        }
    } while (form_next(6, FORM_ENDS_ON_ENTER_OR_ESC));

    if (last_key != KEY_ENTER) return;
    for (int i = 0; i < 6; ++i)
        medal_flags[i].set(pilot, std::strcmp(awarded[i], "Y") == 0 ? 1 : 0);
}
