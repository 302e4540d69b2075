// The two screens of numeric forms: Proving Grounds (training level and
// score of each craft) and Tour Of Duty (campaign progress). Each copies
// its fields into working values, runs the form, and writes them back only
// when the form ends with Enter on its last field.
#include "app/field_ranges.h"
#include "app/pilot_record.h"
#include "app/screens.h"
#include "app/window.h"
#include "entry/field.h"
#include "entry/form.h"
#include "screen/keyboard.h"

using vantorel::AppWindow;

void edit_proving() {
    AppWindow window(15, 13, 38, 8, "Proving Grounds");
    if (!window.shown()) return;
    static constexpr const char *level_labels[4] = {
        "X-Wing - Level: ", "Y-Wing - Level: ", "A-Wing - Level: ", "B-Wing - Level: "};
    std::int16_t level[4];
    std::int32_t score[4];
    for (std::size_t c = 0; c < 4; ++c) {
        level[c] = proving_level[c].get(pilot);
        score[c] = proving_score[c].get(pilot);
    }

    form_active = 0;
    do {
        for (int c = 0; c < 4; ++c) {
            const auto row = static_cast<std::int16_t>(16 + c);
            form_field(static_cast<std::int16_t>(2 * c + 1), 17, row, level_labels[c],
                       FORMAT_INTEGER_1, LEVEL_RANGE, &level[c]);
            form_field(static_cast<std::int16_t>(2 * c + 2), 37, row, "Score: ", FORMAT_LONG_7,
                       SCORE_RANGE, &score[c]);
        }
    } while (form_next(8, FORM_ENDS_ON_ENTER_OR_ESC));

    if (last_key != KEY_ENTER) return;
    for (std::size_t c = 0; c < 4; ++c) {
        proving_level[c].set(pilot, static_cast<std::int8_t>(level[c]));
        proving_score[c].set(pilot, score[c]);
    }
}

void edit_tour() {
    AppWindow window(15, 13, 54, 8, "Tour Of Duty");
    if (!window.shown()) return;
    auto tour = static_cast<std::int16_t>(tour_current.get(pilot) + 1);
    auto operation = static_cast<std::int16_t>(tour_operation.get(pilot) + 1);
    std::int32_t score = tour_score.get(pilot);
    std::int16_t done[5];
    for (std::size_t t = 0; t < 5; ++t) done[t] = tour_ops_done[t].get(pilot);

    form_active = 0;
    do {
        form_field(1, 17, 16, "Current - Tour: ", FORMAT_INTEGER_1, TOUR_RANGE, &tour);
        form_field(2, 36, 16, "Operation: ", FORMAT_INTEGER_2, OPERATION_RANGE, &operation);
        form_field(3, 51, 16, "Score: ", FORMAT_LONG_7, SCORE_RANGE, &score);
        form_field(4, 17, 18, "Ops Completed - Tour 1: ", FORMAT_INTEGER_2,
                   tour_count_ranges[0].text, &done[0]);
        form_field(5, 45, 18, "Tour 2: ", FORMAT_INTEGER_2, tour_count_ranges[1].text, &done[1]);
        form_field(6, 57, 18, "Tour 3: ", FORMAT_INTEGER_2, tour_count_ranges[2].text, &done[2]);
        form_field(7, 33, 19, "Tour 4: ", FORMAT_INTEGER_2, tour_count_ranges[3].text, &done[3]);
        form_field(8, 45, 19, "Tour 5: ", FORMAT_INTEGER_2, tour_count_ranges[4].text, &done[4]);
    } while (form_next(8, FORM_ENDS_ON_ENTER_OR_ESC));

    if (last_key != KEY_ENTER) return;
    tour_current.set(pilot, static_cast<std::int8_t>(tour - 1));
    tour_operation.set(pilot, static_cast<std::int8_t>(operation - 1));
    tour_score.set(pilot, score);
    // Every tour's derived bytes are rewritten from its count, changed or not.
    for (std::size_t t = 0; t < 5; ++t) {
        const bool complete = done[t] == tour_maximum[t];
        tour_state[t].set(pilot, complete ? 3 : 1);
        tour_op_index[t].set(pilot, static_cast<std::uint8_t>(complete ? done[t] - 1 : done[t]));
        tour_ops_done[t].set(pilot, static_cast<std::int8_t>(done[t]));
    }
}
