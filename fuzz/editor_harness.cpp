// The scratch directory, the script and the window watch of the fuzz
// targets that run the whole editor.
#include "editor_harness.h"

#include "app/editor.h"
#include "app/marquee.h"
#include "app/pilot_file.h"
#include "app/window.h"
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

namespace vantorel::fuzzing {
namespace {

using Screen = std::array<Cell, CON_CELLS>;

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect &) const = default;
};

// An open window: what it covers, and the whole screen as it was just
// before it opened.
struct Frame {
    Rect rect;
    Screen under;
};

std::vector<Frame> windows;
Screen main_screen;
std::filesystem::path scratch;

// Windows never nest deeper than the name window, the main menu and one
// editing screen; a few more leave room for a message box's worth of error.
constexpr std::size_t max_depth = 8;

Screen snapshot() {
    Screen s;
    std::memcpy(s.data(), con_video(CON_SEGMENT_COLOUR), sizeof s);
    return s;
}

const Cell &cell(const Cell *screen, int x, int y) {
    return screen[(y - 1) * CON_COLUMNS + (x - 1)];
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

void mark(std::array<bool, CON_CELLS> &owned, const Rect &r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (x >= 1 && x <= CON_COLUMNS && y >= 1 && y <= CON_ROWS)
                owned[(y - 1) * CON_COLUMNS + (x - 1)] = true;
}

void window_opened(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    if (windows.size() >= max_depth) fail("more than %zu windows open", max_depth);
    windows.push_back(Frame{Rect{x, y, w, h}, snapshot()});
    if (windows.size() == 1) main_screen = windows.front().under;
}

void window_closed(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    const Rect r{x, y, w, h};
    if (windows.empty() || !(windows.back().rect == r))
        fail("window at (%d,%d) %dx%d closed, but it is not the one on top", x, y, w, h);
    const Cell *now = con_video(CON_SEGMENT_COLOUR);
    const Screen &under = windows.back().under;
    if (std::memcmp(now, under.data(), sizeof under) != 0)
        for (int i = 0; i < CON_CELLS; ++i)
            if (!in_marquee(i) && (now[i].ch != under[i].ch || now[i].attr != under[i].attr))
                fail("window at (%d,%d) %dx%d closed, but cell (%d,%d) is not what it covered", x,
                     y, w, h, i % CON_COLUMNS + 1, i / CON_COLUMNS + 1);
    windows.pop_back();
}

// The message box whose top-left corner is at (x, y): its frame and its
// shadow. Fails when the frame is not whole.
Rect message_box_at(const Cell *screen, int x, int y) {
    int right = x + 1;
    while (right <= CON_COLUMNS && cell(screen, right, y).ch != 0xBF) ++right;
    int bottom = y + 1;
    while (bottom <= CON_ROWS && cell(screen, x, bottom).ch != 0xC0) ++bottom;
    if (right > CON_COLUMNS || bottom > CON_ROWS || cell(screen, right, bottom).ch != 0xD9)
        fail("the message box frame from (%d,%d) is broken", x, y);
    return Rect{x, y, right - x + 1 + 2, bottom - y + 1 + 1};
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
    window_watch = WindowWatch{window_opened, window_closed};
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
    if (!windows.empty()) fail("%zu windows still open after the editor ended", windows.size());
}

void check_screen() {
    if (windows.empty()) fail("the program waits for a key with no window open");
    const Cell *now = con_video(CON_SEGMENT_COLOUR);
    std::array<bool, CON_CELLS> owned{};
    for (const Frame &f : windows) mark(owned, f.rect);
    for (int i = 0; i < CON_CELLS; ++i)
        if (now[i].ch == 0xDA)
            mark(owned, message_box_at(now, i % CON_COLUMNS + 1, i / CON_COLUMNS + 1));

    check_marquee(now);
    for (int i = 0; i < CON_CELLS; ++i)
        if (!owned[i] && !in_marquee(i) &&
            (now[i].ch != main_screen[i].ch || now[i].attr != main_screen[i].attr))
            fail("cell (%d,%d) outside every window changed: %02X/%02X, was %02X/%02X",
                 i % CON_COLUMNS + 1, i / CON_COLUMNS + 1, now[i].ch, now[i].attr,
                 main_screen[i].ch, main_screen[i].attr);

    if ((con_cursor_shape() & CON_CURSOR_HIDDEN) == 0) {
        std::int16_t cx = 0, cy = 0;
        con_cursor_position(&cx, &cy);
        const Rect &top = windows.back().rect;
        if (cx < top.x || cx >= top.x + top.w || cy < top.y || cy >= top.y + top.h)
            fail("the cursor at (%d,%d) is outside the window on top (%d,%d) %dx%d", cx, cy, top.x,
                 top.y, top.w, top.h);
    }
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
        const unsigned char ch = cell(screen, x + i, y).ch;
        out[i] = ch != 0 ? static_cast<char>(ch) : ' ';
    }
    out[w] = '\0';
}

} // namespace vantorel::fuzzing
