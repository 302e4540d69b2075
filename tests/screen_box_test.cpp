// Window frames: single and double lines, titles and their alignment, the
// colours of each scheme letter, and the shadow that darkens without hiding.
#include "screen/box.h"
#include "support/screen_test.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vantorel::test;
namespace headless = vantorel::headless;

using ScrBox = ScreenTest;

TEST_F(ScrBox, DrawsTheFrameOfEachStyle) {
    const struct {
        int style, width, height;
        const char *want; // the window and one more column and row
    } cases[] = {
        {1, 6, 4, "┌────┐ \n│    │ \n│    │ \n└────┘ \n       "},
        {2, 6, 4, "╔════╗ \n║    ║ \n║    ║ \n╚════╝ \n       "},
        {0, 6, 3, "╔════╗ \n║    ║ \n╚════╝ \n       "},
        {3, 6, 3, "╔════╗ \n║    ║ \n╚════╝ \n       "},
        {-1, 6, 3, "╔════╗ \n║    ║ \n╚════╝ \n       "},
        {1, 2, 3, "┌┐ \n││ \n└┘ \n   "}, // width 2: no interior
        {2, 2, 2, "╔╗ \n╚╝ \n   "},
        {2, 4, 1, "╔══╗ \n╚══╝ "},   // height 1: the bottom still goes on the next row
        {1, 1, 3, "┌┐\n││\n└┘\n  "}, // width 1: just the two end pieces
    };
    for (const auto &c : cases) {
        scr_fill(1, 1, 80, 25, 0x07, ' ');
        scr_box(3, 2, static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height),
                static_cast<std::int16_t>(c.style), "", 'C', 0, 'A');
        EXPECT_EQ(headless::text(3, 2, c.width + 1, c.height + 1), c.want)
            << "style " << c.style << " " << c.width << "x" << c.height;
    }
}

TEST_F(ScrBox, CentresTitlesWithTheOddBlankOnTheRight) {
    scr_box(1, 1, 29, 3, 2, "Status Change", 'C', 0, 'A');
    EXPECT_EQ(headless::text(1, 1, 29, 1), "╔═══════Status Change═══════╗");
    scr_box(1, 5, 30, 3, 2, "Status Change", 'C', 0, 'A');
    EXPECT_EQ(headless::text(1, 5, 30, 1), "╔═══════Status Change════════╗");
    scr_box(1, 9, 25, 3, 2, " Main Menu ", 'C', 0, 'A');
    EXPECT_EQ(headless::text(1, 9, 25, 1), "╔══════ Main Menu ══════╗");
}

TEST_F(ScrBox, AlignsTitlesByLetterInEitherCase) {
    const struct {
        char align;
        const char *title, *want;
    } cases[] = {
        {'C', "Abc", "╔═══Abc════╗"},        {'c', "Abc", "╔═══Abc════╗"},
        {'L', "Abc", "╔Abc═══════╗"},        {'l', "Abc", "╔Abc═══════╗"},
        {'R', "Abc", "╔═══════Abc╗"},        {'r', "Abc", "╔═══════Abc╗"},
        {'C', "", "╔══════════╗"},           {'L', "Abcdefghij", "╔Abcdefghij╗"},
        {'R', "Abcdefghij", "╔Abcdefghij╗"}, {'C', "Abcdefghij", "╔Abcdefghij╗"},
    };
    for (const auto &c : cases) {
        scr_box(5, 3, 12, 3, 2, c.title, c.align, 0, 'A');
        EXPECT_EQ(headless::text(5, 3, 12, 1), c.want)
            << "align " << c.align << " title '" << c.title << "'";
    }
}

TEST_F(ScrBox, TheSchemeLetterPicksTheColours) {
    // Distinct colours for every scheme's title, frame and interior.
    clr_a_title = 0xA1, clr_a_frame = 0xA2, clr_a_window = 0xA3;
    clr_e_title = 0xE1, clr_e_frame = 0xE2, clr_e_window = 0xE3;
    clr_h_title = 0xB1, clr_h_frame = 0xB2, clr_h_window = 0xB3;
    clr_i_title = 0x91, clr_i_frame = 0x92, clr_i_window = 0x93;
    clr_m_title = 0xD1, clr_m_frame = 0xD2, clr_m_window = 0xD3;
    clr_x_title = 0x51, clr_x_frame = 0x52, clr_x_window = 0x53;
    const struct {
        char scheme;
        const char *want;
    } cases[] = {
        {'A', "A2 A2 A1 A2 A2\nA2 A3 A3 A3 A2\nA2 A2 A2 A2 A2"},
        {'E', "E2 E2 E1 E2 E2\nE2 E3 E3 E3 E2\nE2 E2 E2 E2 E2"},
        {'H', "B2 B2 B1 B2 B2\nB2 B3 B3 B3 B2\nB2 B2 B2 B2 B2"},
        {'I', "92 92 91 92 92\n92 93 93 93 92\n92 92 92 92 92"},
        {'M', "D2 D2 D1 D2 D2\nD2 D3 D3 D3 D2\nD2 D2 D2 D2 D2"},
        // the letter is compared exactly: everything else is "any other"
        {'a', "52 52 51 52 52\n52 53 53 53 52\n52 52 52 52 52"},
        {'h', "52 52 51 52 52\n52 53 53 53 52\n52 52 52 52 52"},
        {'Z', "52 52 51 52 52\n52 53 53 53 52\n52 52 52 52 52"},
        {'\0', "52 52 51 52 52\n52 53 53 53 52\n52 52 52 52 52"},
    };
    for (const auto &c : cases) {
        scr_box(10, 10, 5, 3, 1, "T", 'C', 0, c.scheme);
        EXPECT_EQ(headless::attrs(10, 10, 5, 3), c.want) << "scheme '" << c.scheme << "'";
        EXPECT_EQ(headless::text(10, 10, 5, 3), "┌─T─┐\n│   │\n└───┘") << "scheme " << c.scheme;
    }
}

TEST_F(ScrBox, TheShadowDarkensTwoColumnsAndARowAndLeavesThemReadable) {
    fill_with_pattern();
    const auto before = snapshot();
    scr_box(10, 5, 8, 4, 2, "", 'C', 1, 'A');

    std::vector<std::string> want;
    for (int y = 5; y <= 9; ++y)
        for (int x = 10; x <= 19; ++x) {
            const bool window = x <= 17 && y <= 8;
            const bool right = x >= 18 && y >= 6;
            const bool below = y == 9 && x >= 11;
            if (window || right || below)
                want.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_EQ(changed_since(before), want);

    for (int y = 6; y <= 9; ++y)
        for (int x = 11; x <= 19; ++x) {
            if (x <= 17 && y <= 8) continue; // the window itself
            EXPECT_EQ(cell(x, y).attr, clr_shadow) << x << "," << y;
            EXPECT_EQ(cell(x, y).ch, before[(y - 1) * 80 + x - 1].ch)
                << x << "," << y << ": what lies under the shadow must stay readable";
        }
}

TEST_F(ScrBox, WithoutAShadowNothingOutsideTheWindowChanges) {
    fill_with_pattern();
    const auto before = snapshot();
    scr_box(10, 5, 8, 4, 1, " Title ", 'L', 0, 'E');
    for (const std::string &xy : changed_since(before)) {
        int x = 0, y = 0;
        std::sscanf(xy.c_str(), "%d,%d", &x, &y);
        EXPECT_TRUE(x >= 10 && x <= 17 && y >= 5 && y <= 8) << xy << " is outside the window";
    }
    EXPECT_EQ(changed_since(before).size(), 32U);
}

TEST_F(ScrBox, TheCreditBoxOfTheMainScreen) {
    scr_box(37, 3, 40, 3, 2, " Shameless Plug ", 'C', 1, 'H');
    EXPECT_EQ(headless::text(37, 3, 40, 3), R"(╔═══════════ Shameless Plug ═══════════╗
║                                      ║
╚══════════════════════════════════════╝)");
    EXPECT_EQ(headless::text(49, 3, 16, 1), " Shameless Plug ");
    EXPECT_EQ(headless::text(48, 3, 1, 1), "═");
    EXPECT_EQ(headless::text(65, 3, 1, 1), "═");
    // The left and right edges with what lies around them.
    EXPECT_EQ(headless::attrs(36, 3, 3, 4), R"(07 75 75
07 75 75
07 75 75
07 07 08)");
    EXPECT_EQ(headless::attrs(75, 3, 5, 5), R"(75 75 07 07 07
75 75 08 08 07
75 75 08 08 07
08 08 08 08 07
07 07 07 07 07)");
    for (int x = 38; x <= 76; ++x) EXPECT_EQ(cell(x, 6).attr, clr_shadow) << "column " << x;
    for (int x = 38; x <= 75; ++x) EXPECT_EQ(cell(x, 4).attr, clr_h_window) << "column " << x;
}

} // namespace
