// Fuzz target: the view (con_view) under the editor's settings of the
// console (its short display's rule among them) and the keys it lets
// through. The input is a script of display sizes (any, negative ones
// too), windows opened and closed (any rectangles, deeper than the console
// keeps), cursor moves and shapes, looks at the view, keys and pointer
// events pushed and read, and resets. The view is checked against what the
// rule promises, from what the script did: the notice below 80x23; the
// whole screen centred at 80x25 and more; on a shorter display the rows of
// every open window and of the cursor, as low down as they allow (the
// key-help line stays, the title bar goes first), or the newest window
// from its top when they cannot all be shown. The key queue
// must give back what it took, in order, and take no more than it holds;
// Ctrl+C under the notice ends the program (QuitFromNotice), nothing else
// there is taken.
#include "finding.h"
#include "fuzz_input.h"

#include "app/short_display.h"
#include "console/console.h"
#include "console/driver.h"

#include <algorithm>
#include <deque>
#include <vector>

using namespace vantorel::fuzzing;

namespace {

struct Rect {
    int x, y, w, h;
};

// What the script has done that the rule rests on.
struct Reference {
    int columns = CON_COLUMNS, rows = CON_ROWS;
    std::vector<Rect> windows; // open, oldest first (all of them, kept or not)
    std::deque<PcKey> keys;    // what the queue holds
};

bool notice_due(const Reference &ref) {
    return ref.columns < CON_COLUMNS || ref.rows < vantorel::EDITOR_MIN_ROWS;
}

// The rows the view must hold: of the windows the console keeps, and of
// the cursor when it shows. False when there are none.
bool needed_rows(const Reference &ref, int *low, int *high) {
    *low = CON_ROWS + 1;
    *high = 0;
    const std::size_t kept = std::min<std::size_t>(ref.windows.size(), CON_MAX_WINDOWS);
    for (std::size_t i = 0; i < kept; ++i) {
        const Rect &r = ref.windows[i];
        *low = std::min(*low, std::clamp(r.y, 1, CON_ROWS));
        *high = std::max(*high, std::clamp(r.y + r.h - 1, 1, CON_ROWS));
    }
    std::int16_t x = 0, y = 0;
    con_cursor_position(&x, &y);
    if (!(con_cursor_shape() & CON_CURSOR_HIDDEN)) {
        *low = std::min<int>(*low, y);
        *high = std::max<int>(*high, y);
    }
    return *high > 0;
}

void check_view(Reference &ref) {
    const ConView view = con_view();
    const bool small = notice_due(ref);
    if (view.notice != small)
        fail("a display of %dx%d %s the notice", ref.columns, ref.rows,
             view.notice ? "shows" : "does not show");
    if (small) {
        const int waiting = con_keys_waiting();
        if (con_key_push(PcKey{'y', 0x15}) || con_pointer_push(PointerEvent{}) ||
            con_keys_waiting() != waiting)
            fail("a key was taken while a display of %dx%d shows the notice", ref.columns,
                 ref.rows);
        bool quit = false;
        try {
            con_key_push(PcKey{3, 0x2E});
        } catch (const vantorel::QuitFromNotice &) {
            quit = true;
        }
        if (!quit) fail("Ctrl+C under the notice did not end the program");
        return;
    }
    if (view.left != (ref.columns - CON_COLUMNS) / 2)
        fail("a display %d wide has a margin of %d", ref.columns, view.left);
    if (ref.rows >= CON_ROWS) {
        if (view.first_row != 1 || view.rows != CON_ROWS || view.top != (ref.rows - CON_ROWS) / 2)
            fail("a display of %dx%d shows %d rows from %d, %d down", ref.columns, ref.rows,
                 view.rows, view.first_row, view.top);
        return;
    }
    if (view.rows != ref.rows || view.top != 0 || view.first_row < 1 ||
        view.first_row + view.rows - 1 > CON_ROWS)
        fail("a display of %dx%d shows %d rows from %d, %d down", ref.columns, ref.rows, view.rows,
             view.first_row, view.top);
    int low = 0, high = 0;
    // The rows left out are the top ones while they may be: the key-help
    // line, row 25, stays.
    if (!needed_rows(ref, &low, &high)) {
        if (view.first_row != CON_ROWS - view.rows + 1)
            fail("nothing needs a row, yet the view begins at %d", view.first_row);
        return;
    }
    const int last = view.first_row + view.rows - 1;
    if (high - low + 1 <= view.rows) {
        if (low < view.first_row || high > last)
            fail("rows %d to %d are needed, the view shows %d to %d", low, high, view.first_row,
                 last);
        if (last < CON_ROWS && low > view.first_row)
            fail("the view ends at %d though rows %d to %d fit lower", last, low, high);
        return;
    }
    // Too many rows: the newest window from its top (as far as the screen
    // lets the view go down).
    const std::size_t kept = std::min<std::size_t>(ref.windows.size(), CON_MAX_WINDOWS);
    const int top = kept ? std::clamp(ref.windows[kept - 1].y, 1, CON_ROWS) : low;
    if (view.first_row != std::min(top, CON_ROWS - view.rows + 1))
        fail("rows %d to %d do not fit %d; the view begins at %d, the newest window at %d", low,
             high, view.rows, view.first_row, top);
}

// A display size: mostly near 80x23, sometimes anything at all.
void set_size(FuzzInput &in, Reference &ref) {
    const std::uint8_t how = in.byte();
    if (how < 0xC0) {
        ref.columns = 76 + how % 12;
        ref.rows = 21 + how / 12 % 8;
    } else {
        ref.columns = static_cast<std::int16_t>(in.word());
        ref.rows = static_cast<std::int16_t>(in.word());
    }
    con_set_display_size(ref.columns, ref.rows);
}

void open_window(FuzzInput &in, Reference &ref) {
    const Rect r{in.byte() % 90 - 5, in.byte() % 32 - 3, in.byte() % 82, in.byte() % 28};
    con_window_opened(r.x, r.y, r.w, r.h);
    ref.windows.push_back(r);
}

void close_window(Reference &ref) {
    if (ref.windows.empty()) return;
    con_window_closed();
    ref.windows.pop_back();
}

void push_key(FuzzInput &in, Reference &ref) {
    PcKey key{in.byte(), in.byte()};
    if (key.ascii == 3 || key.scan == CON_POINTER_SCAN) key.ascii = 'q';
    const bool room = ref.keys.size() < static_cast<std::size_t>(CON_KEY_QUEUE_SIZE);
    const bool taken = notice_due(ref) ? false : con_key_push(key);
    if (!notice_due(ref) && taken != room)
        fail("key %02X/%02X %s with %zu waiting", key.ascii, key.scan, taken ? "taken" : "dropped",
             ref.keys.size());
    if (taken) ref.keys.push_back(key);
}

void push_pointer(FuzzInput &in, Reference &ref) {
    const PointerEvent event{static_cast<PointerKind>(in.byte() % 5),
                             static_cast<std::int16_t>(in.byte() % 80 + 1),
                             static_cast<std::int16_t>(in.byte() % 25 + 1)};
    const bool room = ref.keys.size() < static_cast<std::size_t>(CON_KEY_QUEUE_SIZE);
    const bool taken = con_pointer_push(event);
    if (taken != (room && !notice_due(ref)))
        fail("a pointer event %s with %zu waiting", taken ? "taken" : "dropped", ref.keys.size());
    if (taken) ref.keys.push_back(PcKey{0, CON_POINTER_SCAN});
}

void read_key(Reference &ref) {
    if (ref.keys.empty()) return;
    const PcKey got = con_key_read();
    const PcKey want = ref.keys.front();
    ref.keys.pop_front();
    if (got.ascii != want.ascii || got.scan != want.scan)
        fail("key %02X/%02X read, %02X/%02X was next", got.ascii, got.scan, want.ascii, want.scan);
}

// The console at power-on, then as the editor sets it up.
void start_afresh() {
    con_reset();
    con_configure(vantorel::editor_console_settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in{data, size};
    start_afresh();
    Reference ref;
    while (in.more()) {
        switch (in.byte() % 12) {
        case 0: set_size(in, ref); break;
        case 1: open_window(in, ref); break;
        case 2: close_window(ref); break;
        case 3:
            con_set_cursor_position(static_cast<std::int16_t>(in.byte() % 82),
                                    static_cast<std::int16_t>(in.byte() % 27));
            break;
        case 4: con_set_cursor_shape(in.byte() & 1 ? CON_CURSOR_HIDDEN : in.word()); break;
        case 5: check_view(ref); break;
        case 6: push_key(in, ref); break;
        case 7: read_key(ref); break;
        case 8: push_pointer(in, ref); break;
        case 9:
            start_afresh();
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
