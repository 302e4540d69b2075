// Fuzz target: the view rule (con_view) and the keys it lets through. The
// input is a script of display sizes (any, negative ones too), writes to
// the screen (row 25 most of all: blanks, text, row 25 back as it was first
// drawn), looks at the view, keys pushed and keys read, and resets. The
// expected view and the fate of every key are worked out here from the
// rule alone, by what the script did; the key queue must give back the keys
// it took, in order, and take no more than it holds.
#include "finding.h"
#include "fuzz_input.h"

#include "console/console.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

using namespace vantorel::fuzzing;

namespace {

using Row = std::array<Cell, CON_COLUMNS>;

// What the script has done that the rule rests on.
struct Reference {
    int columns = CON_COLUMNS, rows = CON_ROWS;
    std::optional<Row> row25_first; // row 25 when a view first saw it not blank
    std::deque<PcKey> keys;         // the keys the queue holds
};

Row row25() {
    Row row;
    std::copy_n(con_video(CON_SEGMENT_COLOUR) + (CON_ROWS - 1) * CON_COLUMNS, CON_COLUMNS,
                row.begin());
    return row;
}

bool same(const Row &a, const Row &b) {
    for (int x = 0; x < CON_COLUMNS; ++x)
        if (a[x].ch != b[x].ch || a[x].attr != b[x].attr) return false;
    return true;
}

bool blank(const Row &row) {
    return std::all_of(row.begin(), row.end(), [](Cell c) { return c.ch == ' ' || c.ch == 0; });
}

// The part of the rule that keys follow: a display too small for 80x24
// shows the notice.
bool notice_due(const Reference &ref) {
    return ref.columns < CON_COLUMNS || ref.rows < CON_ROWS - 1;
}

// The rule, checked against one call of con_view: a display of 80x25 or
// more shows the whole screen; one of 80x24 rows 1 to 24 while row 25 is
// blank or as first drawn, rows 2 to 25 otherwise; anything smaller a
// notice, during which every key pushed is dropped.
void check_view(Reference &ref) {
    const Row now = row25();
    if (!ref.row25_first && !blank(now)) ref.row25_first = now;
    const ConView view = con_view();

    const bool small = notice_due(ref);
    if (view.notice != small)
        fail("a display of %dx%d %s the notice", ref.columns, ref.rows,
             view.notice ? "shows" : "does not show");
    if (small) {
        const int waiting = con_keys_waiting();
        if (con_key_push(PcKey{'y', 0x15}) || con_keys_waiting() != waiting)
            fail("a key was taken while a display of %dx%d shows the notice", ref.columns,
                 ref.rows);
        return;
    }
    int first_row = 1, rows = CON_ROWS;
    if (ref.rows == CON_ROWS - 1) {
        rows = CON_ROWS - 1;
        if (!blank(now) && !same(now, *ref.row25_first)) first_row = 2;
    }
    if (view.first_row != first_row || view.rows != rows)
        fail("a display of %dx%d shows %d rows from row %d, not %d from %d (row 25 %s)",
             ref.columns, ref.rows, view.rows, view.first_row, rows, first_row,
             blank(now)                    ? "blank"
             : same(now, *ref.row25_first) ? "as first drawn"
                                           : "changed");
}

// A display size: mostly near 80x24, sometimes anything at all.
void set_size(FuzzInput &in, Reference &ref) {
    const std::uint8_t how = in.byte();
    if (how < 0xC0) {
        ref.columns = 76 + how % 8;
        ref.rows = 22 + how / 8 % 5;
    } else {
        ref.columns = static_cast<std::int16_t>(in.word());
        ref.rows = static_cast<std::int16_t>(in.word());
    }
    con_set_display_size(ref.columns, ref.rows);
}

void put(int index, Cell cell) {
    con_video(CON_SEGMENT_COLOUR)[index] = cell;
    con_mark_written(index);
}

void push_key(FuzzInput &in, Reference &ref) {
    const PcKey key{in.byte(), in.byte()};
    const bool small = notice_due(ref);
    const bool room = ref.keys.size() < static_cast<std::size_t>(CON_KEY_QUEUE_SIZE);
    const bool taken = con_key_push(key);
    if (taken != (room && !small))
        fail("key %02X/%02X %s with %zu waiting on a display of %dx%d", key.ascii, key.scan,
             taken ? "taken" : "dropped", ref.keys.size(), ref.columns, ref.rows);
    if (taken) ref.keys.push_back(key);
}

void read_key(Reference &ref) {
    if (ref.keys.empty()) return;
    const PcKey got = con_key_read();
    const PcKey want = ref.keys.front();
    ref.keys.pop_front();
    if (got.ascii != want.ascii || got.scan != want.scan)
        fail("key %02X/%02X read, %02X/%02X was next", got.ascii, got.scan, want.ascii, want.scan);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in{data, size};
    con_reset();
    Reference ref;
    constexpr int row25_start = (CON_ROWS - 1) * CON_COLUMNS;
    while (in.more()) {
        switch (in.byte() % 10) {
        case 0: set_size(in, ref); break;
        case 1: {
            // Text on row 25.
            const int x = in.byte() % CON_COLUMNS;
            const int count = in.byte() % CON_COLUMNS + 1;
            for (int i = x; i < x + count && i < CON_COLUMNS; ++i)
                put(row25_start + i, Cell{in.byte(), in.byte()});
            break;
        }
        case 2: put(static_cast<int>(in.word() % CON_CELLS), Cell{in.byte(), in.byte()}); break;
        case 3: {
            // Blanks of either kind in any colour.
            const std::uint8_t ch = in.byte() & 1 ? ' ' : 0;
            const std::uint8_t attr = in.byte();
            for (int i = 0; i < CON_COLUMNS; ++i) put(row25_start + i, Cell{ch, attr});
            break;
        }
        case 4:
            if (ref.row25_first)
                for (int i = 0; i < CON_COLUMNS; ++i) put(row25_start + i, (*ref.row25_first)[i]);
            break;
        case 5: check_view(ref); break;
        case 6: push_key(in, ref); break;
        case 7: read_key(ref); break;
        case 8:
            con_reset();
            ref = Reference{};
            break;
        default: check_view(ref); break;
        }
        if (con_keys_waiting() != static_cast<int>(ref.keys.size()))
            fail("%d keys waiting, %zu pushed and not read", con_keys_waiting(), ref.keys.size());
    }
    check_view(ref);
    return 0;
}
