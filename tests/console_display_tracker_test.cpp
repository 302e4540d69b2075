// The display tracker: the span of each row that differs from what the
// display shows, rows kept pending until a driver commits them, and
// everything whole again after invalidate.
#include "console/display_tracker.h"

#include <gtest/gtest.h>

#include <array>

namespace vantorel::test {
namespace {

std::array<Cell, CON_CELLS> blank_cells() {
    std::array<Cell, CON_CELLS> cells{};
    cells.fill(Cell{' ', 0x07});
    return cells;
}

void commit_all(DisplayTracker &tracker, const Cell *cells) {
    for (int y = 0; y < CON_ROWS; ++y) tracker.commit(cells, y);
}

TEST(DisplayTracker, ARowIsWholeUntilCommittedThenOnlyItsChangedSpan) {
    auto cells = blank_cells();
    DisplayTracker tracker;
    const RowSpan first = tracker.changed(cells.data(), 3);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.last, CON_COLUMNS - 1);
    EXPECT_FALSE(tracker.known(3));
    commit_all(tracker, cells.data());
    EXPECT_TRUE(tracker.changed(cells.data(), 3).empty());

    struct Case {
        int from, to; // columns changed, 0-based
    };
    constexpr Case cases[] = {{0, 0}, {79, 79}, {10, 20}, {0, 79}};
    std::uint8_t ch = 'a';
    for (const Case &c : cases) {
        for (int x = c.from; x <= c.to; ++x) cells[3 * CON_COLUMNS + x].ch = ch;
        ++ch;
        tracker.take_marks(1u << 3);
        const RowSpan span = tracker.changed(cells.data(), 3);
        EXPECT_EQ(span.first, c.from) << c.from << ".." << c.to;
        EXPECT_EQ(span.last, c.to) << c.from << ".." << c.to;
        tracker.commit(cells.data(), 3);
        EXPECT_TRUE(tracker.changed(cells.data(), 3).empty());
    }
}

TEST(DisplayTracker, UnmarkedRowsAreNotLookedAtAndUncommittedOnesStayPending) {
    auto cells = blank_cells();
    DisplayTracker tracker;
    commit_all(tracker, cells.data());
    // Written without a mark: the screen layer always marks, so the row is
    // taken as shown.
    cells[5 * CON_COLUMNS].ch = 'a';
    EXPECT_TRUE(tracker.changed(cells.data(), 5).empty());
    // Marked while the driver's view hides it: still pending frames later.
    tracker.take_marks(1u << 5);
    tracker.take_marks(0);
    const RowSpan span = tracker.changed(cells.data(), 5);
    EXPECT_EQ(span.first, 0);
    EXPECT_EQ(span.last, 0);
    EXPECT_EQ(tracker.shown(5)[0].ch, ' ');
    tracker.commit(cells.data(), 5);
    EXPECT_EQ(tracker.shown_cell(0, 5).ch, 'a');
}

TEST(DisplayTracker, InvalidateMakesEveryRowWholeAgain) {
    auto cells = blank_cells();
    DisplayTracker tracker;
    commit_all(tracker, cells.data());
    tracker.invalidate();
    for (int y = 0; y < CON_ROWS; ++y) {
        const RowSpan span = tracker.changed(cells.data(), y);
        EXPECT_EQ(span.first, 0) << "row " << y;
        EXPECT_EQ(span.last, CON_COLUMNS - 1) << "row " << y;
        EXPECT_FALSE(tracker.known(y));
    }
}

} // namespace
} // namespace vantorel::test
