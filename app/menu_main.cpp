// The main menu, and the three screens that choose one value from a menu:
// pilot status, rank and experience level.
#include "app/pilot_record.h"
#include "app/screens.h"
#include "app/window.h"
#include "dialogs/menu.h"
#include "screen/keyboard.h"

using vantorel::AppWindow;

namespace {

constexpr const char *main_items =
    " Status Change / Rank Change / Experience Level / Medals Awarded "
    "/ Proving Grounds / Historical Combat / Tour Of Duty ";
constexpr const char *status_items = " Active / Captured / Killed ";
constexpr const char *rank_items =
    " Flt. Cadet / Flt. Officer / Lieutenant / Captain / Commander / General ";
constexpr const char *experience_items = " Rookie / Officer / Veteran / Ace / Top Ace ";

// The status and rank screens: the stored byte plus 1 is the item the bar
// starts on, and a chosen item minus 1 is stored.
void choose_byte(const char *title, std::int16_t height, const char *items,
                 PilotField<std::int8_t> field) {
    AppWindow window(15, 13, 25, height, title);
    if (!window.shown()) return;
    auto selection = static_cast<std::int16_t>(field.get(pilot) + 1);
    if (bar_menu(16, 16, 23, items, &selection, ALIGN_LEFT) != 0)
        field.set(pilot, static_cast<std::int8_t>(selection - 1));
}

} // namespace

void menu_main() {
    AppWindow window(9, 8, 25, 11, "Main Menu");
    if (!window.shown()) return;
    std::int16_t selection = 1;
    for (;;) {
        switch (bar_menu(10, 11, 23, main_items, &selection, ALIGN_CENTRE)) {
        case 0:
            // Esc leads to the save question; a click beside the menu to
            // nothing at all.
            if (last_key == KEY_POINTER) break;
            return;
        case 1: edit_status(); break;
        case 2: edit_rank(); break;
        case 3: edit_experience(); break;
        case 4: edit_medals(); break;
        case 5: edit_proving(); break;
        case 6: edit_historical(); break;
        case 7: edit_tour(); break;
        default: break;
        }
    }
}

void edit_status() {
    choose_byte("Status Change", 7, status_items, pilot_status);
}

void edit_rank() {
    choose_byte("Rank Change", 10, rank_items, pilot_rank);
}

void edit_experience() {
    AppWindow window(15, 13, 25, 9, "Experience Level");
    if (!window.shown()) return;
    std::int16_t selection = experience_level(experience.get(pilot));
    if (bar_menu(16, 16, 23, experience_items, &selection, ALIGN_LEFT) == 0) return;
    // A chosen level stores its lowest value.
    experience.set(pilot, selection == 1 ? 0 : experience_thresholds[selection - 2]);
}
