// The scratch directory, the script and the look at the windows of the
// fuzz targets that run the whole editor.
#include "editor_harness.h"

#include "app/editor.h"
#include "app/marquee.h"
#include "app/pilot_file.h"
#include "console/headless.h"
#include "screen/keyboard.h"

#include <array>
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
using Cells = std::array<bool, CON_CELLS>;

// An open window, as the console lists it (con_windows): what it covers,
// and the screen under it where that was known when it was first seen.
struct Window {
    ConRect rect;
    Screen under;
    Cells known;
};

// As at the last look: the open windows, oldest first, and the screen.
std::vector<Window> windows;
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

Screen snapshot() {
    Screen s;
    std::memcpy(s.data(), con_video(CON_SEGMENT_COLOUR), sizeof s);
    return s;
}

bool same(const Cell &a, const Cell &b) {
    return a.ch == b.ch && a.attr == b.attr;
}

// The strip inside the credit box where the marquee runs while the program
// waits: row 4, columns 38 to 75. It belongs to the marquee whatever window
// is open, and must always show 38 consecutive characters of its text.
constexpr int marquee_row = 4, marquee_first = 38, marquee_width = 38;

bool in_marquee(int i) {
    const int x = i % CON_COLUMNS + 1, y = i / CON_COLUMNS + 1;
    return y == marquee_row && x >= marquee_first && x < marquee_first + marquee_width;
}

void check_marquee(const Cell *screen) {
    char shown[marquee_width + 1];
    for (int i = 0; i < marquee_width; ++i)
        shown[i] =
            static_cast<char>(screen[(marquee_row - 1) * CON_COLUMNS + marquee_first - 1 + i].ch);
    shown[marquee_width] = '\0';
    if (!std::strstr(marquee_text, shown)) fail("the marquee shows \"%s\"", shown);
}

void mark(Cells &cells, const ConRect &r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (x >= 1 && x <= CON_COLUMNS && y >= 1 && y <= CON_ROWS)
                cells[(y - 1) * CON_COLUMNS + (x - 1)] = true;
}

// A window closed since the last look gave back what it covered: its cells
// whose cover was known, but for those that the windows open now may have
// drawn since (busy), hold what they held before it opened.
void check_given_back(const Window &w, const Cell *now, const Cells &busy) {
    for (int i = 0; i < CON_CELLS; ++i)
        if (w.known[i] && !busy[i] && !in_marquee(i) && !same(now[i], w.under[i]))
            fail("window at (%d,%d) %dx%d closed, but cell (%d,%d) is not what it covered",
                 w.rect.x, w.rect.y, w.rect.w, w.rect.h, i % CON_COLUMNS + 1, i / CON_COLUMNS + 1);
}

// Between two looks only the window on top of those still open from the
// last look (the one whose code ran), the windows closed and the windows
// opened may change cells: the rest holds what it held.
void check_unchanged(const Cell *now, const Cells &busy) {
    for (int i = 0; i < CON_CELLS; ++i)
        if (!busy[i] && !in_marquee(i) && !same(now[i], last_screen[i]))
            fail("cell (%d,%d) outside the windows at work changed: %02X/%02X, was %02X/%02X",
                 i % CON_COLUMNS + 1, i / CON_COLUMNS + 1, now[i].ch, now[i].attr,
                 last_screen[i].ch, last_screen[i].attr);
}

// Cells outside every open window hold the main screen.
void check_main_screen(const Cell *now, const ConWindows &open) {
    Cells owned{};
    for (int k = 0; k < open.kept; ++k) mark(owned, open.rects[k]);
    for (int i = 0; i < CON_CELLS; ++i) {
        if (owned[i] || in_marquee(i)) continue;
        if (!main_known[i]) {
            main_screen[i] = now[i];
            main_known[i] = true;
        } else if (!same(now[i], main_screen[i])) {
            fail("cell (%d,%d) outside every window changed: %02X/%02X, was %02X/%02X",
                 i % CON_COLUMNS + 1, i / CON_COLUMNS + 1, now[i].ch, now[i].attr,
                 main_screen[i].ch, main_screen[i].attr);
        }
    }
}

// Whether the window at r is a message box: its single-line frame, which
// nothing else draws, has its top-left corner there.
bool is_message_box(const Cell *screen, const ConRect &r) {
    return r.x >= 1 && r.x <= CON_COLUMNS && r.y >= 1 && r.y <= CON_ROWS &&
           screen[(r.y - 1) * CON_COLUMNS + (r.x - 1)].ch == 0xDA;
}

Cells either(const Cells &a, const Cells &b) {
    Cells cells;
    for (int i = 0; i < CON_CELLS; ++i) cells[i] = a[i] || b[i];
    return cells;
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
    Cells at_work{}, closed{}, opened{};
    if (!looked || kept == 0)
        at_work.fill(true);
    else
        mark(at_work, windows[kept - 1].rect);
    for (std::size_t k = kept; k < windows.size(); ++k) mark(closed, windows[k].rect);
    for (int k = static_cast<int>(kept); k < open.kept; ++k) mark(opened, open.rects[k]);

    const Cells drawn = either(at_work, opened);
    for (std::size_t k = kept; k < windows.size(); ++k) check_given_back(windows[k], now, drawn);
    if (looked) check_unchanged(now, either(drawn, closed));

    windows.resize(kept);
    Cells unknown = either(at_work, closed);
    for (int k = static_cast<int>(kept); k < open.kept; ++k) {
        Window w{open.rects[k], last_screen, {}};
        Cells inside{};
        mark(inside, w.rect);
        for (int i = 0; i < CON_CELLS; ++i) w.known[i] = inside[i] && !unknown[i];
        windows.push_back(w);
        mark(unknown, w.rect);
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
    main_known = Cells{};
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
    check_main_screen(now, open);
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
    last_screen = snapshot();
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
