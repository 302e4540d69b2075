// Looking at windows that are on the screen only while the program waits
// for a key: look() puts a checkpoint in the key script, and when the
// program reaches it, finding the key queue empty, a snapshot goes into
// seen. It works at every wait, the polling wait of a 'T' message box
// included, so tests of entry errors look before each key they script
// (look_and_key).
#pragma once

#include "support/screen_test.h"

#include <functional>
#include <string>
#include <vector>

namespace vantorel::test {

inline std::vector<Snapshot> seen;

inline void watch(int x, int y, int w, int h) {
    watched = Region{x, y, w, h};
}

// Scripts a look at this point of the key script; then, if given, runs
// then, which may draw while a window is up. A key must follow in the
// script: the look is taken at the wait for it.
inline void look(std::function<void()> then = nullptr) {
    headless::checkpoint([then = std::move(then)] {
        seen.push_back(snapshot());
        if (then) then();
    });
}

// Scripts a key with a look just before it: one snapshot for each wait
// that takes a key.
inline void look_and_key(int code) {
    look();
    headless::key(code);
}

// An idle routine that counts its calls, for tests of which waits run the
// idle routine. LookTest sets the count to 0 and installs no routine.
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

// The screen fixture with nothing seen yet and no idle routine counted.
class LookTest : public ScreenTest {
  protected:
    void reset() override {
        ScreenTest::reset();
        seen.clear();
        idle_runs = 0;
    }
};

} // namespace vantorel::test
