// Test support for the dialogs and the data-entry layer: a fixture on the
// headless console, and two ways of seeing a window that is only on the
// screen while the program waits for a key.
//
// look() scripts one empty keyboard check on the headless driver; kbd_wait
// then runs its idle routine, which records the watched region. A 'T'
// message box waits with kbd_poll, which never runs the idle routine, so
// tests of entry errors install a Tap: a driver that records the watched
// region every time the program finds the key queue empty, then hands over
// its next scripted key.
#pragma once

#include "console/console.h"
#include "console/driver.h"
#include "console/headless.h"
#include "console/pc_keys.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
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
// Runs at each look, after the snapshot: lets a test draw while a window is up.
inline std::function<void()> at_look;

inline void record() {
    Snapshot s{headless::text(watched.x, watched.y, watched.w, watched.h),
               headless::attrs(watched.x, watched.y, watched.w, watched.h), 0, 0};
    con_cursor_position(&s.cursor_x, &s.cursor_y);
    seen.push_back(s);
}

inline void on_idle() {
    record();
    if (at_look) at_look();
}

// Scripts a look at the watched region at this point of the key script.
inline void look() {
    headless::idle(1);
}

inline void watch(int x, int y, int w, int h) {
    watched = Region{x, y, w, h};
}

// Keys for the screen's key queue: a positive code is an ASCII code typed
// on its key, a negative one a key without ASCII code.
inline PcKey pc_key(int code) {
    return code < 0 ? PcKey{0, static_cast<std::uint8_t>(-code)}
                    : pc_key_for_ascii(static_cast<std::uint8_t>(code));
}

class Tap final : public ConsoleDriver {
  public:
    void key(int code) { keys_.push_back(pc_key(code)); }
    void type(const char *text) {
        for (; *text; ++text) key(static_cast<unsigned char>(*text));
    }
    int beeps() const { return beeps_; }
    std::size_t keys_left() const { return keys_.size(); }

    std::uint8_t video_mode() override { return CON_MODE_COLOUR; }
    void await_input() override {
        record();
        if (keys_.empty())
            throw std::runtime_error("the program waits for a key the tap was not given");
        con_key_push(keys_.front());
        keys_.pop_front();
    }
    std::uint8_t hundredths() override { return 0; }
    void tone(std::uint16_t, std::uint16_t) override { ++beeps_; }

  private:
    std::deque<PcKey> keys_;
    int beeps_ = 0;
};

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

// The message of every wait at which a box was up, in order. A 'T' box
// waits once, so each box the program showed appears once.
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
        at_look = nullptr;
        kbd_set_idle(on_idle);
    }
    void TearDown() override {
        kbd_reset();
        at_look = nullptr;
        headless::stop();
    }

    // Makes tap the console driver for the rest of the test.
    void use(Tap &tap) { con_install_driver(&tap); }
};

} // namespace vantorel::test
