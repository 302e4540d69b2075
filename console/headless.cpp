// The headless driver: a scripted keyboard, a settable clock, and a screen
// that is only ever read back.
#include "console/headless.h"

#include "console/cp437.h"
#include "console/driver.h"
#include "console/pc_keys.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

namespace vantorel::headless {
namespace {

struct Item {
    PcKey key;
    int idle_checks;                                    // > 0: an idle item
    std::function<void()> check;                        // set: a checkpoint
    std::optional<PointerEvent> pointer = std::nullopt; // set: a pointer event
};

class HeadlessDriver final : public ConsoleDriver {
  public:
    std::uint8_t mode = CON_MODE_COLOUR;
    std::deque<Item> script;
    std::size_t keys_given = 0;
    std::uint8_t clock = 0;
    int clock_step = 0;
    long empty = 0;
    std::vector<Tone> tone_log;
    std::vector<CursorEvent> cursor_log;
    std::optional<IdleSpan> span;

    std::uint8_t video_mode() override { return mode; }

    void await_input() override {
        ++empty;
        IdleSpan told{};
        span = con_take_idle_span(&told) ? std::optional<IdleSpan>(told) : std::nullopt;
        while (!script.empty() && script.front().check) {
            const std::function<void()> check = std::move(script.front().check);
            script.pop_front();
            check();
        }
        if (script.empty())
            throw ScriptExhausted("the program waits for a key, but the script is used up (" +
                                  std::to_string(keys_given) +
                                  (keys_given == 1 ? " key was" : " keys were") + " scripted)");
        Item &item = script.front();
        if (item.idle_checks > 0) {
            if (--item.idle_checks == 0) script.pop_front();
            return;
        }
        if (item.pointer)
            con_pointer_push(*item.pointer);
        else
            con_key_push(item.key);
        script.pop_front();
    }

    std::uint8_t hundredths() override {
        const std::uint8_t now = clock;
        clock = static_cast<std::uint8_t>(((clock + clock_step) % 100 + 100) % 100);
        return now;
    }

    void tone(std::uint16_t hz, std::uint16_t ms) override { tone_log.push_back(Tone{hz, ms}); }

    void cursor_changed() override {
        CursorEvent event{con_cursor_shape(), 0, 0};
        con_cursor_position(&event.x, &event.y);
        cursor_log.push_back(event);
    }
};

HeadlessDriver driver;

void push_item(Item item) {
    if (item.idle_checks == 0 && !item.check) ++driver.keys_given;
    driver.script.push_back(std::move(item));
}

template <typename Format> std::string region(int x, int y, int w, int h, Format format) {
    const Cell *cells = con_video(CON_SEGMENT_COLOUR);
    std::string out;
    for (int row = y; row < y + h; ++row) {
        if (row > y) out += '\n';
        if (row < 1 || row > CON_ROWS) continue;
        // Only the columns on the screen are read; the first of them starts the row.
        const int first = std::max(x, 1);
        for (int col = first; col < x + w && col <= CON_COLUMNS; ++col)
            format(out, cells[(row - 1) * CON_COLUMNS + (col - 1)], col == first);
    }
    return out;
}

} // namespace

void start() {
    driver.mode = CON_MODE_COLOUR;
    driver.script.clear();
    driver.keys_given = 0;
    driver.clock = 0;
    driver.clock_step = 0;
    driver.empty = 0;
    driver.tone_log.clear();
    driver.cursor_log.clear();
    driver.span.reset();
    con_reset();
    con_install_driver(&driver);
}

void stop() {
    con_install_driver(nullptr);
}

ConsoleDriver &console_driver() {
    return driver;
}

void set_video_mode(std::uint8_t mode) {
    driver.mode = mode;
}

void raw(std::uint8_t ascii, std::uint8_t scan) {
    push_item(Item{PcKey{ascii, scan}, 0, {}});
}

void key(int code) {
    if (code < 0)
        raw(0, static_cast<std::uint8_t>(-code));
    else
        push_item(Item{pc_key_for_ascii(static_cast<std::uint8_t>(code)), 0, {}});
}

void type(const char *text) {
    for (const char *p = text; *p; ++p) key(static_cast<unsigned char>(*p));
}

void paste(const char *text) {
    for (const char *p = text; *p; ++p) {
        const auto byte = static_cast<std::uint8_t>(*p);
        PcKey key = byte < 0x80 ? pc_key_for_ascii(byte) : PcKey{byte, 0};
        key.pasted = true;
        push_item(Item{key, 0, {}});
    }
}

void pointer(PointerKind kind, int x, int y) {
    push_item(Item{PcKey{0, 0},
                   0,
                   {},
                   PointerEvent{kind, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}});
}

void click(int x, int y) {
    pointer(PointerKind::press, x, y);
    pointer(PointerKind::release, x, y);
}

void idle(int checks) {
    if (checks > 0) push_item(Item{PcKey{0, 0}, checks, {}});
}

void checkpoint(std::function<void()> check) {
    push_item(Item{PcKey{0, 0}, 0, std::move(check)});
}

void queue_now(std::uint8_t ascii, std::uint8_t scan) {
    con_key_push(PcKey{ascii, scan});
}

std::size_t script_left() {
    return driver.script.size();
}

void set_clock(std::uint8_t hundredths) {
    driver.clock = hundredths;
}

void set_clock_step(int step) {
    driver.clock_step = step;
}

long empty_checks() {
    return driver.empty;
}

const std::vector<Tone> &tones() {
    return driver.tone_log;
}

const std::vector<CursorEvent> &cursor_events() {
    return driver.cursor_log;
}

std::optional<IdleSpan> idle_span() {
    return driver.span;
}

std::string text(int x, int y, int w, int h) {
    return region(x, y, w, h,
                  [](std::string &out, Cell cell, bool) { out += cp437_to_utf8[cell.ch].data(); });
}

std::string attrs(int x, int y, int w, int h) {
    return region(x, y, w, h, [](std::string &out, Cell cell, bool first) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", cell.attr);
        if (!first) out += ' ';
        out += hex;
    });
}

std::string screen() {
    return text(1, 1, CON_COLUMNS, CON_ROWS);
}

} // namespace vantorel::headless
