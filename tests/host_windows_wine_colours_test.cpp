// How wine's console colours what a program writes, read from a tmux pane:
// tests/wine_colours_probe.cpp writes the same cells in one
// WriteConsoleOutputW call and in an order that wine translates right, and
// a table of attribute pairs in one call and in the writes of
// platform/windows/tables/wine_safe_runs.h. Wine's two wrong translations
// (after a change of foreground to 7, and for 07h itself) are what the
// one-call rows show; the others must show every cell as written. Built
// natively and run by the Windows edition's make target (mk/windows.mk).
#include "support/wine_tmux.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

// A PC colour for an SGR colour index: the terminal's bits are red, green,
// blue from the lowest, the PC's blue, green, red.
int pc_colour(int sgr) {
    return (sgr & 1) << 2 | (sgr & 2) | (sgr & 4) >> 2;
}

// The PC attribute of each cell of a row that tmux captured with its
// colours; the terminal's own colours count as 07h. An SGR code wine does
// not send fails the test.
std::vector<int> attributes_of(const std::string &row) {
    std::vector<int> cells;
    int fg = 7, bg = 0;
    for (std::size_t i = 0; i < row.size();) {
        if (row.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = row.find('m', i);
            std::istringstream codes(row.substr(i + 2, end - i - 2));
            std::string code;
            while (std::getline(codes, code, ';')) {
                const int n = code.empty() ? 0 : std::stoi(code);
                if (n == 0)
                    fg = 7, bg = 0;
                else if (n >= 30 && n <= 37)
                    fg = pc_colour(n - 30);
                else if (n >= 90 && n <= 97)
                    fg = pc_colour(n - 90) | 8;
                else if (n == 39)
                    fg = 7;
                else if (n >= 40 && n <= 47)
                    bg = pc_colour(n - 40);
                else if (n >= 100 && n <= 107)
                    bg = pc_colour(n - 100) | 8;
                else if (n == 49)
                    bg = 0;
                else
                    ADD_FAILURE() << "SGR " << n << " in " << row;
            }
            i = end == std::string::npos ? row.size() : end + 1;
            continue;
        }
        if ((row[i] & 0xC0) != 0x80) cells.push_back(bg << 4 | fg);
        ++i;
    }
    return cells;
}

std::string hex(const std::vector<int> &attributes) {
    std::string out;
    for (int a : attributes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", a);
        out += two;
    }
    return out;
}

class WineColours : public WineInTmux {
  protected:
    void SetUp() override {
        WineInTmux::SetUp();
        if (IsSkipped()) return;
        start_wine("tests/wine_colours_probe.exe");
        ASSERT_TRUE(wait_for("READY")) << screen();
        const std::string pane = colours();
        std::istringstream lines(pane);
        for (std::string line; std::getline(lines, line);) pane_rows_.push_back(line);
        text_ = screen();
    }

    // Cells [x, x + count) of row y (from 0), as attributes and as text.
    std::vector<int> attributes(int y, int x, int count) {
        if (y >= static_cast<int>(pane_rows_.size())) return {};
        const std::vector<int> row = attributes_of(pane_rows_[y]);
        if (x + count > static_cast<int>(row.size())) return {};
        return {row.begin() + x, row.begin() + x + count};
    }
    std::string text(int y, int x, int count) {
        std::istringstream lines(text_);
        std::string line;
        for (int i = 0; i <= y; ++i) std::getline(lines, line);
        return line.substr(std::min<std::size_t>(x, line.size()), count);
    }

    std::vector<std::string> pane_rows_;
    std::string text_;
};

TEST_F(WineColours, OneCallGoesWrongAndRunsInASafeOrderComeOutRight) {
    EXPECT_EQ(text(0, 12, 7), "XaaaaaX");
    EXPECT_EQ(text(1, 12, 7), "XaaaaaX");
    // 1Fh to 17h: ESC [ m and no background, so the 17h cells show 07h,
    // and the background stays the terminal's for the 1Fh after them.
    EXPECT_EQ(hex(attributes(0, 12, 7)), "1F 07 07 07 07 07 0F ") << pane_rows_[0];
    EXPECT_EQ(hex(attributes(1, 12, 7)), "1F 17 17 17 17 17 1F ") << pane_rows_[1];
}

TEST_F(WineColours, EachPairShowsAsWineTranslatesItAndRightThroughTheSafeWrites) {
    // PP X, QQ aaa, PP X in one call: what wine shows of it.
    struct Pair {
        int from, to;
        const char *one_call;
    };
    const Pair pairs[] = {
        {0x1F, 0x17, "1F 07 07 07 0F "}, // foreground to 7, the background kept: lost
        {0x4F, 0x47, "4F 07 07 07 0F "}, {0x7F, 0x77, "7F 07 07 07 0F "},
        {0x9F, 0x97, "9F 07 07 07 0F "}, {0x1E, 0x17, "1E 07 07 07 0E "},
        {0x17, 0x07, "17 17 17 17 17 "}, // exactly 07h: the background never sent
        {0x77, 0x07, "77 77 77 77 77 "}, {0x47, 0x07, "47 47 47 47 47 "},
        {0x07, 0x17, "07 17 17 17 17 "}, // right, then 07h after 17h
        {0x70, 0x07, "70 07 07 07 70 "}, // right both ways
        {0x1F, 0x07, "1F 07 07 07 1F "}, {0x0F, 0x07, "0F 07 07 07 0F "},
        {0x17, 0x1F, "17 1F 1F 1F 07 "}, // right, then 1Fh to 17h
        {0x17, 0x70, "17 70 70 70 17 "}, {0x70, 0x17, "70 17 17 17 70 "},
        {0x27, 0x17, "27 17 17 17 27 "},
    };
    int y = 3;
    for (const Pair &p : pairs) {
        char name[8];
        std::snprintf(name, sizeof name, "%02X %02X", p.from, p.to);
        SCOPED_TRACE(name);
        ASSERT_EQ(text(y, 2, 5), name) << text_;
        EXPECT_EQ(text(y, 8, 5), "XaaaX");
        EXPECT_EQ(text(y, 24, 5), "XaaaX");
        EXPECT_EQ(hex(attributes(y, 8, 5)), p.one_call) << pane_rows_[y];
        const std::vector<int> written = {p.from, p.to, p.to, p.to, p.from};
        EXPECT_EQ(hex(attributes(y, 24, 5)), hex(written)) << pane_rows_[y];
        ++y;
    }
}

} // namespace
} // namespace vantorel::test
