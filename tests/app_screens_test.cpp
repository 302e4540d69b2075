// The seven editing screens: what each shows and which bytes of the record
// it writes back.
#include "support/editor_test.h"

#include <cstring>

namespace vantorel::test {
namespace {

class Screens : public EditorTest {
  protected:
    // Writes record as DEMO.plt, opens it, runs script in the main menu,
    // leaves with a save and returns the file as saved. Each call is a
    // session of its own, so a table of cases can loop over it.
    Bytes edit(const PilotRecord &record, const std::function<void()> &script) {
        reset();
        write_pilot("DEMO.plt", record);
        open_pilot("DEMO");
        script();
        leave_and_answer('Y');
        keys({KEY_ESC});
        run_editor();
        return read_file("DEMO.plt");
    }
};

TEST_F(Screens, StatusAndRankStoreTheChosenItemMinusOne) {
    struct Case {
        std::int8_t status, rank; // stored before
        const char *typed;        // in the main menu
        std::int8_t want_status, want_rank;
    };
    constexpr Case cases[] = {
        {0, 3, "SK", 2, 3},
        {2, 3, "Sa", 0, 3},
        {1, 3, "S\r", 1, 3},
        {1, 3, "S\x1b", 1, 3},
        {0, 3, "RL", 0, 1},
        {0, 3, "ri", 0, 2},
        {0, 3, "Ro", 0, 4},
        {0, 3, "RF", 0, 0},
        {0, 3, "RC", 0, 3},
        {0, 3, "Rg", 0, 5},
        {0, 4, "R\r", 0, 4},
        // A stored value no item stands for stays until an item is chosen.
        {7, -1, "S\x1bR\x1b", 7, -1},
        {7, -1, "S\r", 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        PilotRecord record = patterned_record();
        pilot_status.set(record, c.status);
        pilot_rank.set(record, c.rank);
        const Bytes saved = edit(record, [&] { type(c.typed); });
        pilot_status.set(record, c.want_status);
        pilot_rank.set(record, c.want_rank);
        EXPECT_EQ(saved, bytes_of(record));
    }
}

TEST_F(Screens, ExperienceLevelStoresTheLevelsLowestValue) {
    struct Case {
        std::uint16_t stored;
        const char *typed;
        std::uint16_t want;
    };
    constexpr Case cases[] = {
        {27000, "E\r", 20000}, {65535, "E\r", 65535}, {65534, "E\r", 50000},
        {19999, "E\r", 0},     {20000, "E\r", 20000}, {0, "EV", 35000},
        {0, "ET", 65535},      {50000, "Er", 0},      {27000, "E\x1b", 27000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        PilotRecord record = patterned_record();
        experience.set(record, c.stored);
        const Bytes saved = edit(record, [&] { type(c.typed); });
        experience.set(record, c.want);
        EXPECT_EQ(saved, bytes_of(record));
    }
}

TEST_F(Screens, ChoiceWindowsAndTheMainMenuBar) {
    PilotRecord record = patterned_record();
    experience.set(record, 65534);
    edit(record, [] {
        keys({'E'});
        at([] {
            EXPECT_EQ(text(15, 13, 25, 9), "╔═══════════════════════╗\n"
                                           "║   Experience Level    ║\n"
                                           "║───────────────────────║\n"
                                           "║ Rookie                ║\n"
                                           "║ Officer               ║\n"
                                           "║ Veteran               ║\n"
                                           "║ Ace                   ║\n"
                                           "║ Top Ace               ║\n"
                                           "╚═══════════════════════╝");
            // Ace, the level of 65534, is under the bar, its hot key marked.
            EXPECT_EQ(attrs(16, 19, 3, 1), "70 7E 70");
            EXPECT_EQ(attrs(16, 18, 3, 1), "17 1E 17");
        });
        keys({KEY_ESC, 'P', KEY_ESC});
        // The bar comes back on the entry that opened the last screen.
        at([] {
            EXPECT_EQ(text(10, 15, 23, 1), "    Proving Grounds    ");
            EXPECT_EQ(attrs(10, 15, 1, 1), "70");
            EXPECT_EQ(attrs(10, 11, 1, 1), "17");
        });
    });
}

TEST_F(Screens, MedalsShowYForAnyNonZeroByteAndStoreOneOrZero) {
    PilotRecord record = patterned_record();
    const std::uint8_t stored[6] = {1, 0, 2, 0, 0, 5};
    for (int i = 0; i < 6; ++i) medal_flags[i].set(record, stored[i]);

    struct Case {
        std::vector<int> keys;
        std::uint8_t want[6];
    };
    const Case cases[] = {
        // Confirmed untouched: every flag becomes 1 or 0.
        {{KEY_CTRL_END, KEY_ENTER}, {1, 0, 1, 0, 0, 1}},
        // N, then a blank, then y on the last field.
        {{'N', KEY_ENTER, ' ', KEY_ENTER, KEY_CTRL_END, 'y', KEY_ENTER}, {0, 0, 1, 0, 0, 1}},
        // Enter on a field that is not the last only moves on; Esc keeps all.
        {{'N', KEY_ENTER, 'Y', KEY_ENTER, KEY_ESC}, {1, 0, 2, 0, 0, 5}},
        {{KEY_DOWN, KEY_DOWN, KEY_UP, 'N', KEY_CTRL_HOME, KEY_ESC}, {1, 0, 2, 0, 0, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        const Bytes saved = edit(record, [&] {
            keys({'M'});
            at([] {
                EXPECT_EQ(text(16, 14, 24, 8), "     Medals Awarded     \n"
                                               "────────────────────────\n"
                                               " Corellian Cross    : Y \n"
                                               " Mantooine Medallion: N \n"
                                               " Star of Alderaan   : Y \n"
                                               " Talons of Hoth     : N \n"
                                               " Shield of Yavin    : N \n"
                                               " Kalidor Crescent   : Y ");
            });
            for (int k : c.keys) headless::key(k);
        });
        PilotRecord want = record;
        for (int i = 0; i < 6; ++i) medal_flags[i].set(want, c.want[i]);
        EXPECT_EQ(saved, bytes_of(want));
    }
}

TEST_F(Screens, ProvingGroundsWritesLevelsAndScoresOnlyWhenConfirmed) {
    PilotRecord record = patterned_record();
    const std::int8_t levels[4] = {3, 0, 7, 5};
    const std::int32_t scores[4] = {120, 0, 9999999, 42};
    for (std::size_t c = 0; c < 4; ++c) {
        proving_level[c].set(record, levels[c]);
        proving_score[c].set(record, scores[c]);
    }
    // Level 8, score 1234567 for the X-Wing, then straight to the last field.
    Bytes saved = edit(record, [] {
        keys({'P'});
        at([] {
            EXPECT_EQ(text(17, 16, 34, 4), "X-Wing - Level: 3   Score:     120\n"
                                           "Y-Wing - Level: 0   Score:       0\n"
                                           "A-Wing - Level: 7   Score: 9999999\n"
                                           "B-Wing - Level: 5   Score:      42");
        });
        type("8\r1234567\r");
        keys({KEY_CTRL_END, KEY_ENTER});
    });
    PilotRecord want = record;
    proving_level[0].set(want, 8);
    proving_score[0].set(want, 1234567);
    EXPECT_EQ(saved, bytes_of(want));

    // Esc keeps everything, typed values included.
    saved = edit(record, [] { type("P8\r1234567\r\x1b"); });
    EXPECT_EQ(saved, bytes_of(record));
}

TEST_F(Screens, ARefusedLevelNeverReachesTheRecord) {
    PilotRecord record = patterned_record();
    proving_level[0].set(record, 3);
    proving_score[3].set(record, 500); // so that Enter on the last field is accepted
    const Bytes saved = edit(record, [] {
        keys({'P', '9', KEY_ENTER});
        at([] {
            // The range message stands beside the field.
            EXPECT_NE(headless::screen().find("Number Must Be Between"), std::string::npos);
            EXPECT_NE(headless::screen().find("0 and 8"), std::string::npos);
        });
        // The key that closes the message leaves the field for the last one.
        keys({KEY_CTRL_END, KEY_ENTER});
    });
    EXPECT_EQ(saved, bytes_of(record));
}

TEST_F(Screens, TourOfDutyRewritesTheDerivedBytesOfEveryTour) {
    PilotRecord record = patterned_record();
    tour_current.set(record, 1);
    tour_operation.set(record, -1);
    tour_score.set(record, 777);
    const std::int8_t done[5] = {12, 11, 14, 20, 0};
    for (std::size_t t = 0; t < 5; ++t) {
        tour_ops_done[t].set(record, done[t]);
        tour_state[t].set(record, 9);
        tour_op_index[t].set(record, 9);
    }
    const Bytes saved = edit(record, [] {
        keys({'T'});
        at([] {
            EXPECT_EQ(text(17, 16, 50, 4), "Current - Tour: 2  Operation:  0  Score:     777  \n"
                                           "                                                  \n"
                                           "Ops Completed - Tour 1: 12  Tour 2: 11  Tour 3: 14\n"
                                           "                Tour 4: 20  Tour 5:  0            ");
        });
        // Tour 5 entered, operation 0 kept, then the last field: tour 5 count 20.
        keys({'5', KEY_ENTER, '0', KEY_ENTER, KEY_CTRL_END, '2', '0', KEY_ENTER});
    });
    PilotRecord want = record;
    tour_current.set(want, 4);
    tour_operation.set(want, -1);
    const std::uint8_t state[5] = {3, 1, 3, 3, 3}, index[5] = {11, 11, 13, 19, 19};
    for (std::size_t t = 0; t < 5; ++t) {
        tour_state[t].set(want, state[t]);
        tour_op_index[t].set(want, index[t]);
    }
    tour_ops_done[4].set(want, 20);
    EXPECT_EQ(saved, bytes_of(want));
}

class Historical : public Screens {
  protected:
    static PilotRecord missions() {
        PilotRecord record = patterned_record();
        for (int c = 0; c < 4; ++c)
            for (int m = 1; m <= 6; ++m) {
                historical_score(c, m).set(record, 1000 * (6 * c + m));
                historical_patch(c, m).set(record, static_cast<std::uint8_t>((6 * c + m) % 3));
            }
        return record;
    }
    // The row text of entry k of missions().
    static std::string row(int k) {
        char text_row[64];
        std::snprintf(text_row, sizeof text_row, " %s     %1d     %7d     %s   ",
                      craft_names[k / 6], k % 6 + 1, 1000 * (k + 1), (k + 1) % 3 != 0 ? "Y" : "N");
        return text_row;
    }
    static std::string rows(int first) {
        std::string out;
        for (int k = first; k < first + 5; ++k) out += (k > first ? "\n" : "") + row(k);
        return out;
    }
};

TEST_F(Historical, ListScrollsByOneRowAtItsEnds) {
    edit(missions(), [] {
        keys({'H'});
        at([] {
            EXPECT_EQ(text(16, 14, 34, 3), "        Historical Combat         \n"
                                           "──────────────────────────────────\n"
                                           " Ship    Mission    Score   Patch ");
            EXPECT_EQ(text(16, 17, 34, 5), rows(0));
            EXPECT_EQ(attrs(16, 17, 2, 2), "70 70\n17 17");
        });
        keys({KEY_UP, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN});
        at([] {
            EXPECT_EQ(text(16, 17, 34, 5), rows(0));
            EXPECT_EQ(attrs(16, 21, 1, 1), "70");
        });
        keys({KEY_DOWN});
        at([] {
            EXPECT_EQ(text(16, 17, 34, 5), rows(1));
            EXPECT_EQ(attrs(16, 20, 1, 2), "17\n70");
            EXPECT_EQ(text(16, 21, 7, 1), " X-Wing");
        });
        for (int i = 0; i < 30; ++i) keys({KEY_DOWN});
        at([] { EXPECT_EQ(text(16, 17, 34, 5), rows(19)); });
        for (int i = 0; i < 4; ++i) keys({KEY_UP});
        keys({KEY_UP});
        at([] {
            EXPECT_EQ(text(16, 17, 34, 5), rows(18));
            EXPECT_EQ(attrs(16, 17, 1, 1), "70");
        });
        keys({KEY_ESC});
    });
}

// The window as it stands, frame, marks and shadow included, in text and
// colours.
std::string historical_window() {
    return headless::text(15, 13, 38, 11) + "\n" + headless::attrs(15, 13, 38, 11);
}

// PgDn and PgUp move the bar by five, End and Home to the last and the
// first entry: the window, and the record an edit of the barred row and Esc
// write, are each exactly what as many Downs or Ups leave.
TEST_F(Historical, PagingKeysDoWhatAsManyDownsAndUpsDo) {
    const auto repeat = [](int key, int times) { return std::vector<int>(times, key); };
    const auto then = [](std::vector<int> a, const std::vector<int> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char *what;
        std::vector<int> paging, stepping;
    };
    const Case cases[] = {
        {"PgDn", {KEY_PGDN}, repeat(KEY_DOWN, 5)},
        {"PgDn past the last entry", repeat(KEY_PGDN, 6), repeat(KEY_DOWN, 23)},
        {"End", {KEY_END}, repeat(KEY_DOWN, 23)},
        {"End and PgDn at the last entry", {KEY_END, KEY_END, KEY_PGDN}, repeat(KEY_DOWN, 23)},
        {"End, PgUp", {KEY_END, KEY_PGUP}, then(repeat(KEY_DOWN, 23), repeat(KEY_UP, 5))},
        {"End, Home", {KEY_END, KEY_HOME}, then(repeat(KEY_DOWN, 23), repeat(KEY_UP, 23))},
        {"PgUp and Home at the first entry", {KEY_PGUP, KEY_HOME}, {}},
        {"from the middle",
         {KEY_DOWN, KEY_DOWN, KEY_PGDN, KEY_UP, KEY_PGUP, KEY_PGUP},
         then(repeat(KEY_DOWN, 7), repeat(KEY_UP, 11))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string window[2];
        Bytes saved[2];
        for (int way = 0; way < 2; ++way)
            saved[way] = edit(missions(), [&] {
                keys({'H'});
                for (const int key : way == 0 ? c.paging : c.stepping) headless::key(key);
                at([&] { window[way] = historical_window(); });
                keys({KEY_ENTER});
                type("77\rY\r");
                keys({KEY_ESC});
            });
        EXPECT_FALSE(window[0].empty());
        EXPECT_EQ(window[0], window[1]);
        EXPECT_EQ(saved[0], saved[1]);
    }
}

// The marks in the right frame: an arrow up on the first row while entries
// lie above, down on the last while entries lie below, in the frame's
// colour; the frame's line where none do.
TEST_F(Historical, MarksInTheFrameSayWhereMoreEntriesLie) {
    const PilotRecord record = missions();
    const Bytes saved = edit(record, [] {
        keys({'H'});
        at([] {
            EXPECT_EQ(text(50, 17, 1, 5), "║\n║\n║\n║\n↓");
            EXPECT_EQ(attrs(50, 17, 1, 5), "1F\n1F\n1F\n1F\n1F");
        });
        keys({KEY_PGDN});
        at([] {
            EXPECT_EQ(text(16, 17, 34, 5), rows(1));
            EXPECT_EQ(attrs(16, 21, 1, 1), "70");
            EXPECT_EQ(text(50, 17, 1, 5), "↑\n║\n║\n║\n↓");
        });
        keys({KEY_END});
        at([] {
            EXPECT_EQ(text(16, 17, 34, 5), rows(19));
            EXPECT_EQ(attrs(16, 21, 1, 1), "70");
            EXPECT_EQ(text(50, 17, 1, 5), "↑\n║\n║\n║\n║");
            EXPECT_EQ(attrs(50, 17, 1, 1), "1F");
        });
        keys({KEY_ENTER});
        type("77\rY\r");
        keys({KEY_HOME});
        at([] {
            EXPECT_EQ(text(16, 17, 34, 5), rows(0));
            EXPECT_EQ(attrs(16, 17, 1, 1), "70");
            EXPECT_EQ(text(50, 17, 1, 5), "║\n║\n║\n║\n↓");
        });
        keys({KEY_ESC});
    });
    // All 24 written back; the last entry, B-Wing mission 6, as edited.
    PilotRecord want = record;
    historical_score(3, 6).set(want, 77);
    historical_patch(3, 6).set(want, 1);
    EXPECT_EQ(saved, bytes_of(want));
}

TEST_F(Historical, EscWritesTheListBackWithEditedRowsOnly) {
    const PilotRecord record = missions();
    const Bytes saved = edit(record, [] {
        keys({'H', KEY_DOWN, KEY_DOWN}); // X-Wing mission 3, patch 0
        keys({KEY_ENTER});
        type("4242\rY\r");
        at([] { EXPECT_EQ(text(16, 19, 34, 1), " X-Wing     3        4242     Y   "); });
        // A row edit left with Esc changes nothing.
        keys({KEY_DOWN, KEY_ENTER});
        type("1\x1b");
        at([] { EXPECT_EQ(text(16, 20, 34, 1), row(3)); });
        keys({KEY_ESC});
    });
    PilotRecord want = record;
    historical_score(0, 3).set(want, 4242);
    historical_patch(0, 3).set(want, 1);
    EXPECT_EQ(saved, bytes_of(want));
}

TEST_F(Historical, UntouchedPatchByteOfTwoStaysTwo) {
    PilotRecord record = missions();
    historical_patch(2, 4).set(record, 2);
    const Bytes saved = edit(record, [] { keys({'H', KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ESC}); });
    // The first row was confirmed: its patch byte 1 stays 1; 2 elsewhere stays.
    EXPECT_EQ(saved, bytes_of(record));
}

} // namespace
} // namespace vantorel::test
