// The text screen and its colour scheme: scr_init with the video mode and
// colour files, and the primitives scr_puts, scr_fill, scr_attr and
// scr_status, read back from the emulated screen.
#include "support/screen_test.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vantorel::test;
namespace headless = vantorel::headless;

// Every entry by name, in colour-file order, with its monochrome and colour
// default.
struct Entry {
    std::uint8_t *value;
    const char *name;
    std::uint8_t mono, colour;
};
#define ENTRY(name, mono, colour)                                                                  \
    { &name, #name, mono, colour }
const Entry entries[CLR_ENTRIES] = {
    ENTRY(clr_a_window, 0x07, 0x17),    ENTRY(clr_label, 0x07, 0x17),
    ENTRY(clr_field_edit, 0x70, 0x70),  ENTRY(clr_a_spare1, 0x07, 0x14),
    ENTRY(clr_field, 0x0F, 0x1E),       ENTRY(clr_a_spare2, 0x70, 0x74),
    ENTRY(clr_a_spare3, 0x7F, 0x7E),    ENTRY(clr_a_frame, 0x0F, 0x1F),
    ENTRY(clr_a_title, 0x0F, 0x1F),     ENTRY(clr_m_window, 0x07, 0x17),
    ENTRY(clr_menu_item, 0x07, 0x17),   ENTRY(clr_menu_hot, 0x0F, 0x1E),
    ENTRY(clr_menu_sel, 0x70, 0x70),    ENTRY(clr_menu_hot_sel, 0x7F, 0x7E),
    ENTRY(clr_m_spare1, 0x07, 0x14),    ENTRY(clr_m_spare2, 0x0F, 0x1E),
    ENTRY(clr_m_spare3, 0x70, 0x74),    ENTRY(clr_m_spare4, 0x7F, 0x7E),
    ENTRY(clr_m_frame, 0x0F, 0x1F),     ENTRY(clr_m_title, 0x0F, 0x1F),
    ENTRY(clr_e_window, 0x07, 0x47),    ENTRY(clr_msg_text, 0x07, 0x4F),
    ENTRY(clr_msg_prompt, 0x70, 0x70),  ENTRY(clr_e_frame, 0x0F, 0x47),
    ENTRY(clr_e_title, 0x0F, 0x4F),     ENTRY(clr_h_window, 0x07, 0x75),
    ENTRY(clr_marquee, 0x07, 0x7F),     ENTRY(clr_h_spare, 0x70, 0x5F),
    ENTRY(clr_h_frame, 0x0F, 0x75),     ENTRY(clr_h_title, 0x0F, 0x75),
    ENTRY(clr_i_window, 0x07, 0x27),    ENTRY(clr_i_spare1, 0x07, 0x2F),
    ENTRY(clr_i_spare2, 0x70, 0x70),    ENTRY(clr_i_frame, 0x0F, 0x2F),
    ENTRY(clr_i_title, 0x0F, 0x2F),     ENTRY(clr_desk, 0x07, 0x07),
    ENTRY(clr_desk_char, 0xB1, 0xB1),   ENTRY(clr_status_fill, 0x70, 0x30),
    ENTRY(clr_status_text, 0x70, 0x30), ENTRY(clr_status_key, 0x7F, 0x3F),
    ENTRY(clr_shadow, 0x08, 0x08),      ENTRY(clr_x_window, 0x07, 0x17),
    ENTRY(clr_x_spare1, 0x07, 0x17),    ENTRY(clr_x_spare2, 0x70, 0x70),
    ENTRY(clr_x_frame, 0x0F, 0x1F),     ENTRY(clr_x_title, 0x0F, 0x1F),
};
#undef ENTRY

class ScrInit : public ScreenTest {
  protected:
    // A colour file in the test's working directory, removed afterwards.
    std::string write_colour_file(const std::vector<std::uint8_t> &bytes) {
        path_ = "colours-" + std::to_string(std::random_device{}()) + ".bin";
        std::FILE *file = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path_;
    }
    void TearDown() override {
        if (!path_.empty()) std::remove(path_.c_str());
        ScreenTest::TearDown();
    }

  private:
    std::string path_;
};

TEST_F(ScrInit, TheVideoModeChoosesTheSegmentAndTheDefaults) {
    const struct {
        std::uint8_t mode;
        std::uint16_t segment;
        bool mono;
    } cases[] = {{7, 0xB000, true},  {3, 0xB800, false}, {2, 0xB800, false},
                 {0, 0xB800, false}, {1, 0xB800, false}, {0x13, 0xB800, false}};
    for (const auto &c : cases) {
        video_seg = 0;
        video_off = 99;
        headless::set_video_mode(c.mode);
        scr_init("");
        EXPECT_EQ(video_seg, c.segment) << "mode " << int{c.mode};
        EXPECT_EQ(video_off, 0) << "mode " << int{c.mode};
        for (const Entry &e : entries)
            EXPECT_EQ(*e.value, c.mono ? e.mono : e.colour) << e.name << " in mode " << int{c.mode};
    }
}

TEST_F(ScrInit, TheMonochromeSegmentDrawsOnTheSameScreen) {
    headless::set_video_mode(7);
    scr_init("");
    scr_puts(3, 2, clr_field, "mono");
    EXPECT_EQ(headless::text(3, 2, 4, 1), "mono");
    EXPECT_EQ(headless::attrs(3, 2, 4, 1), "0F 0F 0F 0F");
}

TEST_F(ScrInit, AFullColourFileReplacesEveryEntry) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < CLR_ENTRIES; ++i) bytes.push_back(static_cast<std::uint8_t>(0xA0 + i));
    scr_init(write_colour_file(bytes).c_str());
    for (int i = 0; i < CLR_ENTRIES; ++i) EXPECT_EQ(*entries[i].value, 0xA0 + i) << entries[i].name;
    EXPECT_EQ(clr_a_window, 0xA0);
    EXPECT_EQ(clr_x_title, 0xA0 + 45);
}

TEST_F(ScrInit, AShortColourFileZeroesTheEntriesItDoesNotReach) {
    scr_init(write_colour_file({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}).c_str());
    for (int i = 0; i < CLR_ENTRIES; ++i)
        EXPECT_EQ(*entries[i].value, i < 10 ? i + 1 : 0) << entries[i].name;
}

TEST_F(ScrInit, BytesAfterTheFortySixthAreIgnored) {
    std::vector<std::uint8_t> bytes(CLR_ENTRIES + 3, 0x42);
    bytes[CLR_ENTRIES] = 0x99;
    bytes[CLR_ENTRIES + 1] = 0x98;
    bytes[CLR_ENTRIES + 2] = 0x97;
    scr_init(write_colour_file(bytes).c_str());
    for (const Entry &e : entries) EXPECT_EQ(*e.value, 0x42) << e.name;
}

TEST_F(ScrInit, NoFileLeavesTheDefaults) {
    for (const char *name : {"", "no-such-colour-file.bin"}) {
        for (const Entry &e : entries) *e.value = 0xEE;
        scr_init(name);
        for (const Entry &e : entries) EXPECT_EQ(*e.value, e.colour) << e.name << " file " << name;
    }
    // An empty file is a file: everything becomes 0.
    scr_init(write_colour_file({}).c_str());
    for (const Entry &e : entries) EXPECT_EQ(*e.value, 0) << e.name;
}

using ScrPuts = ScreenTest;

TEST_F(ScrPuts, WritesCharactersAndAttributeWithoutMovingTheCursor) {
    con_set_cursor_position(10, 10);
    const std::size_t events = headless::cursor_events().size();
    scr_puts(5, 3, 0x1E, "Hi \xB1");
    EXPECT_EQ(headless::text(4, 3, 6, 1), " Hi ▒ ");
    EXPECT_EQ(headless::attrs(4, 3, 6, 1), "07 1E 1E 1E 1E 07");
    std::int16_t x = 0, y = 0;
    con_cursor_position(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(headless::cursor_events().size(), events);

    const auto before = snapshot();
    scr_puts(1, 1, 0x70, "");
    EXPECT_TRUE(changed_since(before).empty());
}

TEST_F(ScrPuts, RunsPastColumn80IntoTheNextRow) {
    scr_puts(80, 1, 0x1F, "ab");
    EXPECT_EQ(headless::text(80, 1, 1, 1), "a");
    EXPECT_EQ(headless::text(1, 2, 2, 1), "b ");
    EXPECT_EQ(headless::attrs(1, 2, 2, 1), "1F 07");

    scr_puts(78, 10, 0x1F, "wrap");
    EXPECT_EQ(headless::text(78, 10, 3, 1), "wra");
    EXPECT_EQ(headless::text(1, 11, 1, 1), "p");
}

TEST_F(ScrPuts, DropsWhatFallsOutsideTheBuffer) {
    fill_with_pattern();
    auto before = snapshot();
    scr_puts(79, 25, 0x4F, "xyz-past-the-end");
    EXPECT_EQ(changed_since(before), (std::vector<std::string>{"79,25", "80,25"}));
    EXPECT_EQ(headless::text(79, 25, 2, 1), "xy");

    before = snapshot();
    scr_puts(1, 26, 0x4F, "below");
    scr_puts(1, 0, 0x4F, "above");
    scr_puts(1, -300, 0x4F, "far above");
    scr_puts(1, 300, 0x4F, "far below");
    EXPECT_TRUE(changed_since(before).empty());

    // A text that starts left of row 1 reaches it only by running on.
    scr_puts(79, 0, 0x4F, "abcd");
    EXPECT_EQ(changed_since(before), (std::vector<std::string>{"1,1", "2,1"}));
    EXPECT_EQ(headless::text(1, 1, 2, 1), "cd");
}

using ScrFill = ScreenTest;

TEST_F(ScrFill, FillsExactlyTheRectangle) {
    fill_with_pattern();
    const auto before = snapshot();
    scr_fill(3, 2, 5, 3, 0x2F, '*');
    std::vector<std::string> want;
    for (int y = 2; y <= 4; ++y)
        for (int x = 3; x <= 7; ++x) want.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(changed_since(before), want);
    EXPECT_EQ(headless::text(3, 2, 5, 3), "*****\n*****\n*****");
    EXPECT_EQ(headless::attrs(3, 4, 5, 1), "2F 2F 2F 2F 2F");

    scr_fill(1, 25, 80, 1, 0x07, '\xB1');
    std::string shades;
    for (int i = 0; i < 80; ++i) shades += "▒";
    EXPECT_EQ(headless::text(1, 25, 80, 1), shades);
}

TEST_F(ScrFill, NothingForAnEmptyRectangleOrANulCharacter) {
    fill_with_pattern();
    const auto before = snapshot();
    const struct {
        int width, height;
        char ch;
    } cases[] = {{0, 3, '*'},  {5, 0, '*'},      {-1, 3, '*'},
                 {5, -2, '*'}, {-32768, 1, '*'}, {5, 3, '\0'}};
    for (const auto &c : cases) {
        scr_fill(10, 10, static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height),
                 0x4F, c.ch);
        EXPECT_TRUE(changed_since(before).empty()) << c.width << "x" << c.height;
    }
}

using ScrAttr = ScreenTest;

TEST_F(ScrAttr, RecoloursTheRectangleAndLeavesTheCharacters) {
    fill_with_pattern();
    const auto before = snapshot();
    scr_attr(4, 5, 3, 2, 0x5F);
    for (int i = 0; i < CON_CELLS; ++i) {
        const int x = i % 80 + 1, y = i / 80 + 1;
        const bool inside = x >= 4 && x <= 6 && y >= 5 && y <= 6;
        EXPECT_EQ(cells()[i].ch, before[i].ch) << x << "," << y;
        EXPECT_EQ(cells()[i].attr, inside ? 0x5F : before[i].attr) << x << "," << y;
    }

    const auto after = snapshot();
    scr_attr(4, 5, 0, 2, 0x11);
    scr_attr(4, 5, 3, 0, 0x11);
    scr_attr(4, 5, -3, -2, 0x11);
    EXPECT_TRUE(changed_since(after).empty());
}

using ScrStatus = ScreenTest;

TEST_F(ScrStatus, SlashesMarkTheNextCharacterAndAreNeverShown) {
    // Distinct colours, so the fill, the text and the keys can be told apart.
    clr_status_fill = 0x70;
    clr_status_text = 0x30;
    clr_status_key = 0x3F;
    const struct {
        const char *text, *want_text, *want_attrs;
    } cases[] = {
        {"a//b", "ab    ", "30 3F 70 70 70 70"}, {"ab/", "ab    ", "30 30 70 70 70 70"},
        {"", "      ", "70 70 70 70 70 70"},     {"/", "      ", "70 70 70 70 70 70"},
        {"/a/b", "ab    ", "3F 3F 70 70 70 70"}, {"a/bc", "abc   ", "30 3F 30 70 70 70"},
        {"///x", "x     ", "3F 70 70 70 70 70"},
    };
    for (const auto &c : cases) {
        fill_with_pattern();
        scr_status(3, 7, 6, c.text);
        EXPECT_EQ(headless::text(3, 7, 6, 1), c.want_text) << "text=" << c.text;
        EXPECT_EQ(headless::attrs(3, 7, 6, 1), c.want_attrs) << "text=" << c.text;
    }
}

TEST_F(ScrStatus, TheMainScreenKeyLine) {
    clr_status_fill = 0x70;
    scr_status(1, 25, 80, " /</E/n/t/e/r/>-Select   /</E/s/c/>-Exit");
    EXPECT_EQ(headless::text(1, 25, 30, 1), R"( <Enter>-Select   <Esc>-Exit  )");
    EXPECT_EQ(headless::attrs(1, 25, 30, 1),
              "30 3F 3F 3F 3F 3F 3F 3F 30 30 30 30 30 30 30 30 30 30 "
              "3F 3F 3F 3F 3F 30 30 30 30 30 70 70");
    EXPECT_EQ(headless::attrs(80, 25, 1, 1), "70");
}

TEST_F(ScrStatus, TheTextIsNotLimitedToTheWidth) {
    clr_status_fill = 0x70;
    scr_status(1, 3, 2, "abcd");
    EXPECT_EQ(headless::text(1, 3, 5, 1), "abcd ");
    EXPECT_EQ(headless::attrs(1, 3, 5, 1), "30 30 30 30 07");
}

} // namespace
