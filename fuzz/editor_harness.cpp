// The scratch directory, the script and the look at the windows of the
// fuzz targets that run the whole editor.
#include "editor_harness.h"

#include "app/editor.h"
#include "app/marquee.h"
#include "app/pilot_file.h"
#include "console/headless.h"
#include "screen/keyboard.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vantorel::fuzzing {
namespace {

using Screen = std::array<Cell, CON_CELLS>;
using Cells = std::bitset<CON_CELLS>;

// An open window, as the console lists it (con_windows): what it covers,
// and the screen under it where that was known when it was first seen.
struct Window {
    ConRect rect;
    Cells area; // the cells of rect
    Screen under;
    Cells known;
};

// As at the last look: the open windows, oldest first, the cells they
// cover, and the screen.
std::vector<Window> windows;
Cells covered;
Screen last_screen;
bool looked = false;
// The main screen, learnt cell by cell as each is first seen outside every
// window.
Screen main_screen;
Cells main_known;
std::filesystem::path scratch;

// Windows never nest deeper than the name window, the main menu, one
// editing screen and a box over it; a few more leave room for a message
// box's worth of error.
constexpr int max_depth = 8;

bool same(const Cell &a, const Cell &b) {
    return a.ch == b.ch && a.attr == b.attr;
}

void mark(Cells &cells, const ConRect &r) {
    for (int y = std::max(r.y, 1); y < r.y + r.h && y <= CON_ROWS; ++y)
        for (int x = std::max(r.x, 1); x < r.x + r.w && x <= CON_COLUMNS; ++x)
            cells.set(static_cast<std::size_t>((y - 1) * CON_COLUMNS + (x - 1)));
}

// The strip inside the credit box where the marquee runs while the program
// waits: row 4, columns 38 to 75. It belongs to the marquee whatever window
// is open, and must always show 38 consecutive characters of its text.
constexpr int marquee_row = 4, marquee_first = 38, marquee_width = 38;
const Cells marquee = [] {
    Cells cells;
    mark(cells, ConRect{marquee_first, marquee_row, marquee_width, 1});
    return cells;
}();

void check_marquee(const Cell *screen) {
    char shown[marquee_width + 1];
    for (int i = 0; i < marquee_width; ++i)
        shown[i] =
            static_cast<char>(screen[(marquee_row - 1) * CON_COLUMNS + marquee_first - 1 + i].ch);
    shown[marquee_width] = '\0';
    if (!std::strstr(marquee_text, shown)) fail("the marquee shows \"%s\"", shown);
}

// The cells where two screens differ; rows compared whole first, as most
// rows are alike from one look to the next.
Cells differing(const Cell *a, const Cell *b) {
    Cells cells;
    for (int row = 0; row < CON_ROWS; ++row) {
        const Cell *ra = a + row * CON_COLUMNS, *rb = b + row * CON_COLUMNS;
        if (std::memcmp(ra, rb, CON_COLUMNS * sizeof(Cell)) == 0) continue;
        for (int x = 0; x < CON_COLUMNS; ++x)
            if (!same(ra[x], rb[x])) cells.set(static_cast<std::size_t>(row * CON_COLUMNS + x));
    }
    return cells;
}

// The first of cells, which holds one at least.
int first_of(const Cells &cells) {
    int i = 0;
    while (!cells[static_cast<std::size_t>(i)]) ++i;
    return i;
}

// Fails when now differs from was on any of cells: what, and where.
void expect_same(const Cell *now, const Cell *was, const Cells &cells, const char *what) {
    const Cells wrong = differing(now, was) & cells;
    if (wrong.none()) return;
    const int i = first_of(wrong);
    fail("%s: cell (%d,%d) is %02X/%02X, was %02X/%02X", what, i % CON_COLUMNS + 1,
         i / CON_COLUMNS + 1, now[i].ch, now[i].attr, was[i].ch, was[i].attr);
}

// A window closed since the last look gave back what it covered: its cells
// whose cover was known, but for those that the windows open now may have
// drawn since (drawn), hold what they held before it opened.
void check_given_back(const Window &w, const Cell *now, const Cells &drawn) {
    char what[80];
    std::snprintf(what, sizeof what, "window at (%d,%d) %dx%d closed, but not as it covered",
                  w.rect.x, w.rect.y, w.rect.w, w.rect.h);
    expect_same(now, w.under.data(), w.known & ~drawn & ~marquee, what);
}

// Cells outside moving hold what they held at the last look, and cells
// outside every open window (outside) the main screen, learnt where new.
void check_still(const Cell *now, const Cells &moving, const Cells &outside) {
    if (looked) expect_same(now, last_screen.data(), ~moving, "outside the windows at work");
    const Cells learnt = outside & ~main_known;
    if (learnt.any())
        for (std::size_t i = 0; i < learnt.size(); ++i)
            if (learnt[i]) main_screen[i] = now[i];
    main_known |= learnt;
    expect_same(now, main_screen.data(), outside, "outside every window");
}

// Whether the window at r is a message box: its single-line frame, which
// nothing else draws, has its top-left corner there.
bool is_message_box(const Cell *screen, const ConRect &r) {
    return r.x >= 1 && r.x <= CON_COLUMNS && r.y >= 1 && r.y <= CON_ROWS &&
           screen[(r.y - 1) * CON_COLUMNS + (r.x - 1)].ch == 0xDA;
}

// Follows the windows from the last look's to those the console lists now
// (con_windows). Those still open are the ones at the same depths with the
// same rectangles; the one on top of them has run since, and it, the
// windows closed and the windows opened are the only ones that may have
// changed cells. A closed window must have given back what it covered; a
// new one keeps what was under it where the last look's screen tells it.
void follow_windows(const Cell *now, const ConWindows &open) {
    std::size_t kept = 0;
    while (kept < windows.size() && static_cast<int>(kept) < open.kept &&
           windows[kept].rect == open.rects[kept])
        ++kept;
    Cells at_work, closed, opened;
    if (!looked || kept == 0)
        at_work.set();
    else
        at_work = windows[kept - 1].area;
    for (std::size_t k = kept; k < windows.size(); ++k) closed |= windows[k].area;
    for (int k = static_cast<int>(kept); k < open.kept; ++k) mark(opened, open.rects[k]);

    for (std::size_t k = kept; k < windows.size(); ++k)
        check_given_back(windows[k], now, at_work | opened);
    if (kept < windows.size() || static_cast<int>(kept) < open.kept) {
        covered.reset();
        for (std::size_t k = 0; k < kept; ++k) covered |= windows[k].area;
        covered |= opened;
    }
    check_still(now, at_work | closed | opened | marquee, ~(covered | marquee));

    windows.resize(kept);
    Cells unknown = at_work | closed;
    for (int k = static_cast<int>(kept); k < open.kept; ++k) {
        Cells area;
        mark(area, open.rects[k]);
        windows.push_back(Window{open.rects[k], area, last_screen, area & ~unknown});
        unknown |= area;
    }
}

} // namespace

void enter_scratch() {
    if (scratch.empty()) {
        // In memory where there is a file system for it: every save ends in
        // fsync, which on a disk would make each run wait for it.
        std::error_code none;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", none)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path(none);
        std::random_device random;
        for (int tries = 0; scratch.empty() && tries < 100; ++tries) {
            const auto dir = base / ("vantorel-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir, none)) scratch = dir;
        }
        if (scratch.empty()) fail("no scratch directory");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        });
    }
    std::filesystem::current_path(scratch);
    for (const auto &entry : std::filesystem::directory_iterator(scratch))
        std::filesystem::remove_all(entry.path());
}

void write_file(const char *name, const Bytes &bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write %s", name);
}

Bytes read_file(const char *name) {
    // Read before every key, so the plain calls rather than a stream.
    // Binary, or Windows would turn CR LF into LF and stop at 1Ah.
    Bytes bytes;
    std::FILE *file = std::fopen(name, "rb");
    if (!file) return bytes;
    std::uint8_t block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

void start_run() {
    headless::start();
    kbd_reset();
    pilot_file_calls = &platform_pilot_file_calls;
    windows.clear();
    looked = false;
    covered.reset();
    main_known.reset();
}

void key(int code, const std::function<void()> &after_key) {
    headless::key(code);
    headless::checkpoint([after_key] {
        check_screen();
        if (after_key) after_key();
    });
}

void keys(std::initializer_list<int> codes) {
    for (int code : codes) key(code);
}

void run_editor(bool may_run_out) {
    try {
        const int status = editor_main();
        if (status != 1) fail("the editor ended with status %d", status);
        // The checkpoint after the key that ended it is never reached.
        if (!may_run_out && headless::script_left() > 1)
            fail("the editor ended with %zu script items left", headless::script_left());
    } catch (const headless::ScriptExhausted &e) {
        // The keys ran out with the program waiting: it has unwound.
        if (!may_run_out) fail("%s", e.what());
    }
    if (con_windows().count != 0)
        fail("%d windows still open after the editor ended", con_windows().count);
}

void check_screen() {
    const ConWindows open = con_windows();
    if (open.count == 0) fail("the program waits for a key with no window open");
    if (open.count > max_depth) fail("%d windows open, more than %d", open.count, max_depth);
    const Cell *now = con_video(CON_SEGMENT_COLOUR);
    follow_windows(now, open);
    check_marquee(now);

    if ((con_cursor_shape() & CON_CURSOR_HIDDEN) == 0) {
        std::int16_t cx = 0, cy = 0;
        con_cursor_position(&cx, &cy);
        // A message box beside the cursor leaves it where it was.
        int k = open.kept - 1;
        while (k > 0 && is_message_box(now, open.rects[k])) --k;
        const ConRect &top = open.rects[k];
        if (cx < top.x || cx >= top.x + top.w || cy < top.y || cy >= top.y + top.h)
            fail("the cursor at (%d,%d) is outside the window on top (%d,%d) %dx%d", cx, cy, top.x,
                 top.y, top.w, top.h);
    }
    std::memcpy(last_screen.data(), now, sizeof last_screen);
    looked = true;
}

bool screen_shows(const char *text) {
    const Cell *screen = con_video(CON_SEGMENT_COLOUR);
    const int len = static_cast<int>(std::strlen(text));
    for (int y = 0; y < CON_ROWS; ++y)
        for (int x = 0; x + len <= CON_COLUMNS; ++x) {
            const Cell *at = screen + y * CON_COLUMNS + x;
            int i = 0;
            while (i < len && at[i].ch == static_cast<unsigned char>(text[i])) ++i;
            if (i == len) return true;
        }
    return false;
}

void screen_text(int x, int y, int w, char *out) {
    const Cell *screen = con_video(CON_SEGMENT_COLOUR);
    for (int i = 0; i < w; ++i) {
        const unsigned char ch = screen[(y - 1) * CON_COLUMNS + (x + i - 1)].ch;
        out[i] = ch != 0 ? static_cast<char>(ch) : ' ';
    }
    out[w] = '\0';
}

} // namespace vantorel::fuzzing
