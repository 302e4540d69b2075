// The colours a player sees: the .exe under wine and the Linux build, each
// in a tmux pane of the same size, go through the same screens, and every
// cell's colours, read from the pane (capture-pane -e) and mapped to the 16
// PC colours, must be the same in both. Wine sends the terminal's 16
// colours (and its default colours for 07h); the Linux build sends the
// nearest of xterm's 256 colours, or 24-bit ones. Both are read through the
// one mapping below. Built natively and run by the Windows edition's make
// target (mk/windows.mk), with the wine prefix and server it made.
#include "support/wine_tmux.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

// The PC's 16 colours as red, green, blue: what each terminal colour is
// taken back to.
constexpr std::array<std::array<int, 3>, 16> pc_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The PC colour nearest to r, g, b.
int nearest_pc(int r, int g, int b) {
    int best = 0;
    long best_distance = -1;
    for (int pc = 0; pc < 16; ++pc) {
        const long dr = pc_palette[pc][0] - r, dg = pc_palette[pc][1] - g,
                   db = pc_palette[pc][2] - b;
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) best = pc, best_distance = distance;
    }
    return best;
}

// A terminal's colour 0-15 (SGR 30-37, then 90-97) as a PC colour: the
// terminal's bits are red, green, blue from the lowest, the PC's blue,
// green, red.
int pc_of_ansi(int n) {
    return (n & 1) << 2 | (n & 2) | (n & 4) >> 2 | (n & 8);
}

// xterm's colour n of 256 as a PC colour: 0-15 the terminal's own, then a
// 6x6x6 cube and 24 greys.
int pc_of_xterm256(int n) {
    if (n < 16) return pc_of_ansi(n);
    if (n >= 232) {
        const int grey = 8 + 10 * (n - 232);
        return nearest_pc(grey, grey, grey);
    }
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = n - 16;
    return nearest_pc(levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]);
}

// The PC attribute (background << 4 | foreground) of every cell of a pane
// captured with capture-pane -p -e -N, row by row. tmux carries the
// colours from one row to the next; the terminal's default colours count
// as 07h. An SGR parameter that sets anything but a colour goes into
// unknown.
std::vector<std::vector<int>> pane_attributes(const std::string &pane, std::string *unknown) {
    std::vector<std::vector<int>> rows(1);
    int fg = 7, bg = 0;
    for (std::size_t i = 0; i < pane.size();) {
        if (pane[i] == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        if (pane.compare(i, 2, "\x1b[") != 0) {
            if ((pane[i] & 0xC0) != 0x80) rows.back().push_back(bg << 4 | fg);
            ++i;
            continue;
        }
        const std::size_t end = pane.find('m', i);
        std::vector<int> p;
        std::istringstream codes(pane.substr(i + 2, end - i - 2));
        for (std::string code; std::getline(codes, code, ';');)
            p.push_back(code.empty() ? 0 : std::stoi(code));
        if (p.empty()) p.push_back(0);
        for (std::size_t k = 0; k < p.size(); ++k) {
            const int n = p[k];
            const bool foreground = (n >= 30 && n <= 39) || (n >= 90 && n <= 97);
            int *target = foreground ? &fg : &bg;
            if (n == 0) {
                fg = 7, bg = 0;
            } else if ((n >= 30 && n <= 37) || (n >= 40 && n <= 47)) {
                *target = pc_of_ansi(n % 10);
            } else if ((n >= 90 && n <= 97) || (n >= 100 && n <= 107)) {
                *target = pc_of_ansi(n % 10 + 8);
            } else if (n == 39 || n == 49) {
                *target = n == 39 ? 7 : 0;
            } else if ((n == 38 || n == 48) && k + 2 < p.size() && p[k + 1] == 5) {
                *target = pc_of_xterm256(p[k + 2]);
                k += 2;
            } else if ((n == 38 || n == 48) && k + 4 < p.size() && p[k + 1] == 2) {
                *target = nearest_pc(p[k + 2], p[k + 3], p[k + 4]);
                k += 4;
            } else {
                *unknown += " " + std::to_string(n);
            }
        }
        i = end == std::string::npos ? pane.size() : end + 1;
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::string hex_row(const std::vector<int> &row) {
    std::string out;
    for (int a : row) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", a);
        out += two;
    }
    return out;
}

// One screen of the walk: the keys that lead to it from the one before and
// a text that shows it is up.
struct Step {
    const char *screen;
    const char *keys; // tmux key names; empty for the first screen
    const char *shows;
};

constexpr Step walk[] = {
    {"the main screen with the name window", "", "Pilot Name:"},
    {"the pilot list", "Tab", "Pilots"},
    {"the main menu", "Escape d e m o Enter", "Tour Of Duty"},
    {"the Proving Grounds form", "p", "Level:"},
    {"the Historical Combat list", "Escape h", "Patch"},
    {"the save question", "Escape Escape", "Save Changes To Pilot?"},
};

// A screen as a player sees it: its text and its cells' PC attributes.
struct Seen {
    std::string text;
    std::vector<std::vector<int>> attributes;
    std::string unknown;
};

// The credit line scrolls, so its row's text may differ between the two;
// every other row's text must be the same, or the colours are not of the
// same screen.
std::string without_credit_row(const std::string &text) {
    std::istringstream rows(text);
    std::string out;
    int y = 1;
    for (std::string row; std::getline(rows, row); ++y)
        if (y != 4) out += row + "\n";
    return out;
}

class ScreenColours : public WineInTmux {
  protected:
    void SetUp() override {
        WineInTmux::SetUp();
        if (IsSkipped()) return;
        for (const char *name : {"DEMO.plt", "DELTA.plt"}) {
            const std::string command =
                "'" + binary_dir + "/make_pilot' '" + dir_ + "/" + name + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }

    // The credit box's row of the pane, as text.
    std::string credit_row() {
        std::istringstream rows(screen());
        std::string row;
        for (int y = 1; y <= 4; ++y) std::getline(rows, row);
        return row;
    }

    // The pane's colours, then its text: two captures.
    Seen capture() {
        Seen now;
        now.attributes = pane_attributes(tmux("capture-pane -p -e -N -t 0"), &now.unknown);
        now.text = screen();
        return now;
    }

    // The pane once it has settled: two captures in a row with the same
    // colours, the text showing in both (the credit line scrolls meanwhile,
    // in colours that stay). The text seen in the earlier round was there
    // before the later colours were taken, so those are the colours of the
    // screen it is on. The Linux build writes each screen whole, in one
    // write, so what has settled is a whole screen.
    Seen settled(const char *shows) {
        Seen last, now;
        const bool came = wait_until([&] {
            last = std::move(now);
            now = capture();
            return now.text.find(shows) != std::string::npos &&
                   last.text.find(shows) != std::string::npos && now.attributes == last.attributes;
        });
        if (!came) ADD_FAILURE() << "never settled showing " << shows << "\n" << now.text;
        return now;
    }

    // The pane once it shows want: its text but for the credit row, and
    // every cell's colours; as last seen where it never comes to. Wine's
    // console draws a screen in parts, so a pane that holds still may
    // still be half drawn.
    Seen same_as(const Seen &want) {
        Seen now;
        wait_until([&] {
            now = capture();
            return now.attributes == want.attributes &&
                   without_credit_row(now.text) == without_credit_row(want.text);
        });
        return now;
    }

    // Every screen of the walk as the Linux build shows it, or, given
    // those (linux_seen), as the .exe shows it.
    std::vector<Seen> walk_through(const std::vector<Seen> &linux_seen = {}) {
        const bool windows = !linux_seen.empty();
        if (windows)
            start_exe();
        else
            start("vantorel", "TERM=xterm-256color");
        std::vector<Seen> seen;
        if (windows ? !ready() : !wait_for("Pilot Name:")) {
            ADD_FAILURE() << "the name window never showed\n" << screen();
            return seen;
        }
        // The main screen is whole once the credit line has begun to move:
        // before its first step the credit box is empty, in the colours of
        // its frame.
        const std::string credit = credit_row();
        if (!wait_until([&] { return credit_row() != credit; }))
            ADD_FAILURE() << "the credit line stands still\n" << screen();
        for (std::size_t s = 0; s < std::size(walk); ++s) {
            // An Esc and a key read together are Alt with that key: a key
            // after an Esc goes once the Esc has closed the screen before.
            std::istringstream names(walk[s].keys);
            for (std::string name; names >> name;) {
                keys(name);
                if (name == "Escape" && names.peek() != EOF && !wait_gone(walk[s - 1].shows))
                    ADD_FAILURE() << "Esc left " << walk[s - 1].screen << " open\n" << screen();
            }
            seen.push_back(windows && s < linux_seen.size() ? same_as(linux_seen[s])
                                                            : settled(walk[s].shows));
        }
        keys("n");
        if (!wait_for("Pilot Name: DEMO")) ADD_FAILURE() << screen();
        keys("Escape");
        if (!wait_for("1", [this] { return read_file(dir_ + "/status"); }))
            ADD_FAILURE() << "the editor did not end\n" << screen();
        return seen;
    }
};

TEST_F(ScreenColours, EveryCellShowsThePcColoursTheLinuxBuildShows) {
    const std::string socket = socket_;
    use_socket(socket + "-linux");
    const std::vector<Seen> on_linux = walk_through();
    ASSERT_EQ(on_linux.size(), std::size(walk));
    use_socket(socket + "-windows");
    const std::vector<Seen> on_wine = walk_through(on_linux);
    ASSERT_EQ(on_wine.size(), std::size(walk));

    for (std::size_t s = 0; s < std::size(walk); ++s) {
        SCOPED_TRACE(walk[s].screen);
        const Seen &native = on_linux[s], &wine = on_wine[s];
        EXPECT_EQ(native.unknown, "") << "SGR parameters other than colours";
        EXPECT_EQ(wine.unknown, "") << "SGR parameters other than colours";
        EXPECT_EQ(without_credit_row(wine.text), without_credit_row(native.text));
        ASSERT_EQ(native.attributes.size(), 25u) << native.text;
        ASSERT_EQ(wine.attributes.size(), 25u) << wine.text;
        for (std::size_t y = 0; y < 25; ++y) {
            EXPECT_EQ(native.attributes[y].size(), 80u) << "row " << y + 1;
            EXPECT_EQ(hex_row(wine.attributes[y]), hex_row(native.attributes[y]))
                << "row " << y + 1 << " under wine, then on Linux";
        }
    }
}

} // namespace
} // namespace vantorel::test
