// Test support for the dialogs and the data-entry layer: a fixture on the
// headless console, and a way of seeing a window that is only on the screen
// while the program waits for a key.
//
// look() puts a checkpoint in the key script: when the program reaches it,
// finding the key queue empty, the watched region is recorded in seen. It
// works at every wait, the polling wait of a 'T' message box included, so
// tests of entry errors look before each key they script (look_and_key).
#pragma once

#include "console/console.h"
#include "console/headless.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantorel::test {

// A region of the screen as it stood at one wait.
struct Snapshot {
    std::string text;  // headless::text of the region
    std::string attrs; // headless::attrs of the region
    std::int16_t cursor_x, cursor_y;
};

struct Region {
    int x = 1, y = 1, w = CON_COLUMNS, h = CON_ROWS;
};

inline Region watched;
inline std::vector<Snapshot> seen;

inline void record() {
    Snapshot s{headless::text(watched.x, watched.y, watched.w, watched.h),
               headless::attrs(watched.x, watched.y, watched.w, watched.h), 0, 0};
    con_cursor_position(&s.cursor_x, &s.cursor_y);
    seen.push_back(s);
}

// Scripts a look at the watched region at this point of the key script;
// then, if given, runs then, which may draw while a window is up. A key
// must follow in the script: the look is taken at the wait for it.
inline void look(std::function<void()> then = nullptr) {
    headless::checkpoint([then = std::move(then)] {
        record();
        if (then) then();
    });
}

// Scripts a key with a look just before it: one snapshot for each wait
// that takes a key.
inline void look_and_key(int code) {
    look();
    headless::key(code);
}

inline void watch(int x, int y, int w, int h) {
    watched = Region{x, y, w, h};
}

// An idle routine that counts its calls, for tests of which waits run the
// idle routine. The fixture sets the count to 0 and installs no routine.
inline int idle_runs = 0;
inline void count_idle_run() {
    ++idle_runs;
}

// The lines of the message box on a screen where it is the only framed
// window: the text between the two vertical frame lines of each row,
// without the blanks around it, empty rows left out, joined by '\r'.
inline std::string box_message(const std::string &screen) {
    const std::string bar = "│";
    std::string lines;
    std::size_t start = 0;
    while (start <= screen.size()) {
        std::size_t end = screen.find('\n', start);
        if (end == std::string::npos) end = screen.size();
        const std::string row = screen.substr(start, end - start);
        const std::size_t left = row.find(bar);
        const std::size_t right =
            left == std::string::npos ? left : row.find(bar, left + bar.size());
        if (right != std::string::npos) {
            std::string inner = row.substr(left + bar.size(), right - left - bar.size());
            inner.erase(0, inner.find_first_not_of(' '));
            inner.erase(inner.find_last_not_of(' ') + 1);
            if (!inner.empty()) lines += (lines.empty() ? "" : "\r") + inner;
        }
        start = end + 1;
    }
    return lines;
}

// The message of every look at which a box was up, in order. A 'T' box
// waits once, so with a look before each key every box the program showed
// appears once.
inline std::vector<std::string> messages_seen() {
    std::vector<std::string> out;
    for (const Snapshot &s : seen)
        if (std::string m = box_message(s.text); !m.empty()) out.push_back(m);
    return out;
}

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::start();
        kbd_reset();
        scr_init("");
        watched = Region{};
        seen.clear();
        idle_runs = 0;
    }
    void TearDown() override {
        kbd_reset();
        headless::stop();
    }
};

} // namespace vantorel::test
