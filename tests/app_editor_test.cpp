// The main screen, the marquee and the end of the program.
#include "support/editor_test.h"

#include "app/marquee.h"
#include "screen/screen.h"

#include <cstring>

namespace vantorel::test {
namespace {

std::string repeat(const char *piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

using MainScreen = EditorTest;

TEST_F(MainScreen, PaintsTitleDesktopKeyLineCreditBoxAndNameWindow) {
    at([] {
        EXPECT_EQ(text(1, 1, 80, 1), std::string(36, ' ') + "Vantorel" + std::string(36, ' '));
        EXPECT_EQ(attrs(1, 1, 3, 1), "30 30 30");
        EXPECT_EQ(text(1, 25, 30, 1), " <Enter>-Select   <Esc>-Exit  ");
        // The key names between their brackets are highlighted.
        EXPECT_EQ(attrs(1, 25, 10, 1), "30 3F 3F 3F 3F 3F 3F 3F 30 30");
        EXPECT_EQ(text(37, 3, 42, 4), "╔" + repeat("═", 11) + " Shameless Plug " + repeat("═", 11) +
                                          "╗▒▒\n║" + std::string(38, ' ') + "║▒▒\n╚" +
                                          repeat("═", 38) + "╝▒▒\n" + repeat("▒", 42));
        // The credit box's shadow darkens what it covers without hiding it.
        EXPECT_EQ(attrs(76, 3, 3, 4), "75 07 07\n75 08 08\n75 08 08\n08 08 08");
        EXPECT_EQ(attrs(36, 6, 3, 1), "07 07 08");
        EXPECT_EQ(text(1, 2, 80, 1), repeat("▒", 80));
        EXPECT_EQ(text(3, 3, 27, 8), "╔" + repeat("═", 23) +
                                         "╗▒▒\n"
                                         "║   Pilot Name Entry    ║▒▒\n"
                                         "║" +
                                         repeat("─", 23) +
                                         "║▒▒\n"
                                         "║                       ║▒▒\n"
                                         "║ Pilot Name:           ║▒▒\n"
                                         "║                       ║▒▒\n"
                                         "╚" +
                                         repeat("═", 23) +
                                         "╝▒▒\n"
                                         "▒" +
                                         repeat("▒", 26));
        EXPECT_EQ(attrs(4, 4, 2, 1), "1F 1F");     // title row
        EXPECT_EQ(attrs(5, 7, 1, 1), "17");        // the label
        EXPECT_EQ(attrs(16, 7, 3, 1), "17 70 70"); // the name field being edited
    });
    keys({KEY_ESC});
    run_editor();
}

TEST_F(MainScreen, EscInTheNameFieldClearsTheScreenAndEndsWithStatusOne) {
    keys({KEY_ESC});
    run_editor();
    EXPECT_EQ(headless::screen(),
              repeat((std::string(80, ' ') + "\n").c_str(), 24) + std::string(80, ' '));
    const std::string grey_row = repeat("07 ", 79) + "07";
    EXPECT_EQ(attrs(1, 1, 80, 1), grey_row);
    EXPECT_EQ(attrs(1, 25, 80, 1), grey_row);
}

TEST_F(MainScreen, MonochromeDisplayTakesTheMonochromeColours) {
    headless::set_video_mode(7);
    at([] {
        EXPECT_EQ(attrs(1, 1, 1, 1), "70");
        EXPECT_EQ(attrs(16, 7, 2, 1), "07 70");
    });
    keys({KEY_ESC});
    run_editor();
}

class Marquee : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        scr_init("");
        marquee_init();
    }
    static void tick_at(int hundredths) {
        headless::set_clock(static_cast<std::uint8_t>(hundredths));
        marquee_tick();
    }
    static std::string shown() { return text(38, 4, 38, 1); }
};

TEST_F(Marquee, TextIsBlanksCreditBlanksVersionBlanks) {
    const std::string blanks(38, ' ');
    EXPECT_EQ(std::string(marquee_text),
              blanks + "Created by : Quillmoss" + blanks + "Version 2.0" + blanks);
    EXPECT_EQ(marquee_limit, static_cast<int>(std::strlen(marquee_text)) - 38);
    EXPECT_EQ(marquee_pos, 1);
    EXPECT_EQ(marquee_last_hsec, 0);
}

TEST_F(Marquee, StepsOnlyWhenTheClockMovedMoreThanTenHundredths) {
    struct Case {
        int reading;
        bool steps;
    };
    // Each reading is compared with the last step's, a plain difference.
    constexpr Case cases[] = {{10, false}, {11, true},  {21, false}, {1, false},
                              {22, true},  {33, true},  {95, true},  {92, false},
                              {3, true},   {13, false}, {14, true}};
    int pos = 1;
    for (const Case &c : cases) {
        tick_at(c.reading);
        if (c.steps) ++pos;
        EXPECT_EQ(marquee_pos, pos) << "reading " << c.reading;
        // Every call tells the readings at which the next one will not step:
        // within 10 of the last step's, cut at 0 and 99.
        IdleSpan span{};
        ASSERT_TRUE(con_take_idle_span(&span)) << "reading " << c.reading;
        EXPECT_EQ(span.low, std::max(0, marquee_last_hsec - 10)) << "reading " << c.reading;
        EXPECT_EQ(span.high, std::min(99, marquee_last_hsec + 10)) << "reading " << c.reading;
    }
    EXPECT_EQ(marquee_last_hsec, 14);
}

TEST_F(Marquee, CreditAndVersionPassThroughTheBoxAndTheCycleStartsOver) {
    std::string seen;
    int reading = 0;
    for (int step = 1; step <= marquee_limit; ++step) {
        reading = (reading + 20) % 100;
        tick_at(reading);
        const std::string window = shown();
        if (step == 39) {
            EXPECT_EQ(window, "Created by : Quillmoss" + std::string(16, ' '));
        }
        if (step == 2) {
            EXPECT_EQ(window, std::string(37, ' ') + "C");
        }
        seen = window;
    }
    // The last window before the start over: the version's last character.
    EXPECT_EQ(seen, "0" + std::string(37, ' '));
    EXPECT_EQ(marquee_pos, 1);
    tick_at((reading + 20) % 100);
    EXPECT_EQ(shown(), std::string(38, ' '));
    EXPECT_EQ(marquee_pos, 2);
    EXPECT_EQ(attrs(38, 4, 1, 1), "7F");
}

TEST_F(Marquee, MovesWhileTheNameWindowWaits) {
    headless::set_clock_step(11);
    // The clock reads 0, 11, 22: the first poll finds nothing due.
    headless::idle(3);
    at([] {
        EXPECT_EQ(marquee_pos, 3);
        EXPECT_EQ(text(38, 4, 38, 1), std::string(37, ' ') + "C");
    });
    keys({KEY_ESC});
    run_editor();
}

} // namespace
} // namespace vantorel::test
