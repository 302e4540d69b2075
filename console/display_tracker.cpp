// The display's copy of the screen and the spans that changed since.
#include "console/display_tracker.h"

#include <cstring>

namespace vantorel {
namespace {

bool same(const Cell &a, const Cell &b) {
    return a.ch == b.ch && a.attr == b.attr;
}

} // namespace

void DisplayTracker::invalidate() {
    known_ = 0;
    pending_ = ALL_ROWS;
}

void DisplayTracker::take_marks(std::uint32_t rows_written) {
    pending_ |= rows_written & ALL_ROWS;
}

RowSpan DisplayTracker::changed(const Cell *screen, int y) const {
    const std::uint32_t bit = 1u << y;
    if (!(known_ & bit)) return RowSpan{0, CON_COLUMNS - 1};
    // Rows nobody wrote are as shown: not even looked at.
    if (!(pending_ & bit)) return RowSpan{};
    const Cell *now = screen + y * CON_COLUMNS;
    const Cell *was = shown(y);
    RowSpan span{0, CON_COLUMNS - 1};
    while (span.first <= span.last && same(now[span.first], was[span.first])) ++span.first;
    while (span.last >= span.first && same(now[span.last], was[span.last])) --span.last;
    return span;
}

void DisplayTracker::commit(const Cell *screen, int y) {
    std::memcpy(shown_.data() + y * CON_COLUMNS, screen + y * CON_COLUMNS,
                sizeof(Cell) * CON_COLUMNS);
    known_ |= 1u << y;
    pending_ &= ~(1u << y);
}

} // namespace vantorel
