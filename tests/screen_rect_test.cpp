// Screen rectangles: the byte layout of a save buffer, restoring what a
// window covered, rectangles partly off the screen, the one-cell scrolls and
// the SavedRect that gives a window's rectangle back on every way out.
#include "screen/rect.h"
#include "support/screen_test.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using vantorel::SavedRect;
using namespace vantorel::test;
namespace headless = vantorel::headless;

using ScrSave = ScreenTest;

TEST_F(ScrSave, SavesRowByRowCharacterThenAttribute) {
    scr_puts(10, 5, 0x11, "a");
    scr_puts(11, 5, 0x12, "b");
    scr_puts(12, 5, 0x13, "c");
    scr_puts(10, 6, 0x21, "d");
    scr_puts(11, 6, 0x22, "e");
    scr_puts(12, 6, 0x23, "f");
    scr_puts(13, 5, 0x7F, "X"); // just outside
    scr_puts(10, 7, 0x7F, "Y");

    std::uint8_t buffer[12 + 4];
    std::memset(buffer, 0xEE, sizeof buffer);
    scr_save(10, 5, 3, 2, buffer);
    const std::uint8_t want[12 + 4] = {'a', 0x11, 'b', 0x12, 'c',  0x13, 'd',  0x21,
                                       'e', 0x22, 'f', 0x23, 0xEE, 0xEE, 0xEE, 0xEE};
    for (std::size_t i = 0; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], want[i]) << "byte " << i;
}

TEST_F(ScrSave, RestoreBringsBackEveryCellAndTouchesNothingElse) {
    fill_with_pattern();
    const auto under = snapshot();
    std::vector<std::uint8_t> buffer(22 * 8 * 2);
    scr_save(30, 10, 22, 8, buffer.data());

    // A window drawn over it and around it.
    scr_fill(28, 9, 26, 10, 0x4F, '#');
    const auto drawn = snapshot();
    scr_restore(30, 10, 22, 8, buffer.data());
    for (int i = 0; i < CON_CELLS; ++i) {
        const int x = i % 80 + 1, y = i / 80 + 1;
        const bool inside = x >= 30 && x <= 51 && y >= 10 && y <= 17;
        const Cell want = inside ? under[i] : drawn[i];
        ASSERT_EQ(cells()[i].ch, want.ch) << x << "," << y;
        ASSERT_EQ(cells()[i].attr, want.attr) << x << "," << y;
    }
}

TEST_F(ScrSave, ZeroSizedRectanglesCopyNothing) {
    fill_with_pattern();
    const auto before = snapshot();
    std::uint8_t buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    for (const auto &[w, h] : {std::pair{0, 2}, {2, 0}, {-1, 2}, {2, -1}}) {
        scr_save(5, 5, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), buffer);
        scr_restore(5, 5, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), buffer);
    }
    for (std::uint8_t b : buffer) EXPECT_EQ(b, 0xEE);
    EXPECT_TRUE(changed_since(before).empty());
}

TEST_F(ScrSave, RectanglesPartlyOffTheScreenCopyOnlyWhatLiesOnIt) {
    fill_with_pattern();
    const auto before = snapshot();
    // Columns 79-82, rows 24-26: six cells on the screen, six off it.
    std::uint8_t buffer[4 * 3 * 2];
    std::memset(buffer, 0xEE, sizeof buffer);
    scr_save(79, 24, 4, 3, buffer);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const std::uint8_t *b = buffer + (r * 4 + c) * 2;
            if (c < 2 && r < 2) {
                EXPECT_EQ(b[0], cell(79 + c, 24 + r).ch) << "cell " << c << "," << r;
                EXPECT_EQ(b[1], cell(79 + c, 24 + r).attr) << "cell " << c << "," << r;
            } else {
                EXPECT_EQ(b[0], 0xEE) << "cell " << c << "," << r << " is off the screen";
                EXPECT_EQ(b[1], 0xEE) << "cell " << c << "," << r << " is off the screen";
            }
        }

    std::memset(buffer, 'z', sizeof buffer);
    scr_restore(79, 24, 4, 3, buffer);
    EXPECT_EQ(changed_since(before),
              (std::vector<std::string>{"79,24", "80,24", "79,25", "80,25"}));

    // Up and left of the screen too; and a rectangle is cut at column 80,
    // not run on into the next row as a string would be.
    const auto again = snapshot();
    scr_restore(-1, 0, 3, 2, buffer);
    scr_restore(80, 3, 3, 1, buffer);
    EXPECT_EQ(changed_since(again), (std::vector<std::string>{"1,1", "80,3"}));
}

class ScrScroll : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        draw_rows();
    }
    // The rectangle 5-7 x 3-5 holds the rows "abc", "def", "ghi", each row
    // in an attribute of its own; the cells around it are a border of '+'.
    static void draw_rows() {
        scr_fill(4, 2, 5, 5, 0x07, '+');
        scr_puts(5, 3, 0x11, "abc");
        scr_puts(5, 4, 0x22, "def");
        scr_puts(5, 5, 0x33, "ghi");
    }
};

TEST_F(ScrScroll, MovesOneCellAndLeavesTheDuplicatedRowOrColumn) {
    const struct {
        char direction;
        const char *text, *attrs;
    } cases[] = {
        {'U', "+++++\n+def+\n+ghi+\n+ghi+\n+++++", "22 33 33"},
        {'D', "+++++\n+abc+\n+abc+\n+def+\n+++++", "11 11 22"},
        {'L', "+++++\n+bcc+\n+eff+\n+hii+\n+++++", "11 22 33"},
        {'R', "+++++\n+aab+\n+dde+\n+ggh+\n+++++", "11 22 33"},
    };
    for (const auto &c : cases) {
        draw_rows();
        scr_scroll(c.direction, 5, 3, 3, 3);
        EXPECT_EQ(headless::text(4, 2, 5, 5), c.text) << "direction " << c.direction;
        // The attributes travel with the characters: column 5, rows 3-5.
        std::string column;
        for (int y = 3; y <= 5; ++y) column += headless::attrs(5, y, 1, 1) + (y < 5 ? " " : "");
        EXPECT_EQ(column, c.attrs) << "direction " << c.direction;
    }
}

TEST_F(ScrScroll, ASingleRowOrColumnOrAnotherLetterChangesNothing) {
    const struct {
        char direction;
        int width, height;
    } cases[] = {
        {'U', 3, 1}, {'D', 3, 1}, {'L', 1, 3}, {'R', 1, 3},  {'u', 3, 3}, {'d', 3, 3},
        {'l', 3, 3}, {'r', 3, 3}, {'X', 3, 3}, {'\0', 3, 3}, {'U', 0, 3}, {'L', 3, 0},
    };
    const auto before = snapshot();
    for (const auto &c : cases) {
        scr_scroll(c.direction, 5, 3, static_cast<std::int16_t>(c.width),
                   static_cast<std::int16_t>(c.height));
        EXPECT_TRUE(changed_since(before).empty())
            << "direction '" << c.direction << "' " << c.width << "x" << c.height;
    }
}

TEST_F(ScrScroll, TheHistoricalListScroll) {
    // A 34 x 5 list area scrolled up: every row takes the one below it.
    for (int r = 0; r < 5; ++r)
        scr_fill(10, static_cast<std::int16_t>(8 + r), 34, 1, 0x17, static_cast<char>('1' + r));
    scr_scroll('U', 10, 8, 34, 5);
    const std::string want = std::string(34, '2') + "\n" + std::string(34, '3') + "\n" +
                             std::string(34, '4') + "\n" + std::string(34, '5') + "\n" +
                             std::string(34, '5');
    EXPECT_EQ(headless::text(10, 8, 34, 5), want);
}

using SavedRectTest = ScreenTest;

// Draws over the rectangle it saved and leaves early when asked to.
void window_that_may_leave_early(bool early) {
    SavedRect saved(20, 5, 10, 4);
    ASSERT_TRUE(saved.saved());
    scr_fill(20, 5, 10, 4, 0x4F, '#');
    if (early) return;
    scr_puts(21, 6, 0x4F, "more");
}

TEST_F(SavedRectTest, RestoresOnEveryWayOut) {
    for (bool early : {false, true}) {
        fill_with_pattern();
        const auto before = snapshot();
        window_that_may_leave_early(early);
        EXPECT_TRUE(changed_since(before).empty()) << (early ? "early return" : "normal return");
    }

    fill_with_pattern();
    const auto before = snapshot();
    {
        SavedRect outer(1, 1, 80, 25);
        scr_fill(1, 1, 80, 25, 0x70, ' ');
        {
            SavedRect inner(30, 10, 20, 5);
            scr_fill(30, 10, 20, 5, 0x4F, '*');
        }
        EXPECT_EQ(headless::text(30, 10, 3, 1), "   ") << "the inner window gives back the outer";
        EXPECT_EQ(headless::attrs(30, 10, 1, 1), "70");
    }
    EXPECT_TRUE(changed_since(before).empty());
}

TEST_F(SavedRectTest, AnEmptyRectangleSavesNothingAndRestoresNothing) {
    fill_with_pattern();
    const auto before = snapshot();
    {
        SavedRect empty(5, 5, 0, 3);
        EXPECT_TRUE(empty.saved());
        SavedRect negative(5, 5, -4, -2);
        EXPECT_TRUE(negative.saved());
    }
    EXPECT_TRUE(changed_since(before).empty());
}

} // namespace
