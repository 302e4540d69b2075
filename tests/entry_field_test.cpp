// The field editor: the keys of its edit loop, the ways a field is left,
// the text built for each type, the conversions back, and every entry
// error it shows.
#include "entry/field.h"

#include "support/entry_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vantorel;
using namespace vantorel::test;
namespace hl = vantorel::headless;

class FieldTest : public EntryTest {};

// Every field of these tests stands at column 10 of row 5.
constexpr std::int16_t fx = 10, fy = 5;

std::string describe(const char *format, const char *options, const char *init,
                     const std::vector<int> &keys) {
    std::string out = std::string(format) + " \"" + options + "\" holding \"" + init + "\", keys";
    for (int k : keys) out += " " + std::to_string(k);
    return out;
}

TEST_F(FieldTest, EditLoopKeys) {
    struct Case {
        const char *format, *options, *init;
        std::vector<int> keys; // Enter follows
        const char *want;      // stored, and shown in the field
        int want_pos;          // cursor offset when Enter was read
    };
    const Case cases[] = {
        {"S8", "", "AB", {'X'}, "X       ", 1}, // the first character replaces the text
        {"S8", "", "AB", {KEY_HOME, 'X'}, "XB      ", 1},
        {"S8", "", "ABCDEFGH", {'X', 'Y'}, "XY      ", 2},
        {"S8", "", "ABCDEFGH", {KEY_LEFT, 'X'}, "XBCDEFGH", 1},
        {"S8", "", "ABCDEFGH", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_DEL}, "ABCEFGH ", 3},
        {"S8", "", "ABCDEFGH", {KEY_END, KEY_DEL}, "ABCDEFG ", 7},
        {"S8", "", "ABCDEFGH", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE}, "ABDEFGH ", 2},
        {"S8", "", "ABCDEFGH", {KEY_RIGHT, KEY_BACKSPACE, 'Z'}, "ZCDEFGH ", 1},
        {"S8", "", "ABCDEFGH", {KEY_END, KEY_LEFT, KEY_BACKSPACE}, "ABCDEGH ", 5},
        {"S8", "", "ABCDEFGH", {KEY_BACKSPACE, 'X'}, "XBCDEFGH", 1}, // overtype after it
        {"S8", "", "ABCDEFGH", {KEY_END, KEY_BACKSPACE}, "ABCDEFG ", 7},
        {"S8", "", "ABCDEFGH", {KEY_END, KEY_BACKSPACE, KEY_BACKSPACE}, "ABCDEF  ", 6},
        {"S8",
         "",
         "ABCDEFGH",
         {KEY_END, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE},
         "ABCDE   ",
         5},
        {"S8", "", "ABCDEFGH", {KEY_END, 'X', 'Y'}, "ABCDEFGY", 7}, // the last cell keeps changing
        {"S8", "", "ABCDEFGH", std::vector<int>(10, KEY_RIGHT), "ABCDEFGH", 7},
        {"S8", "", "ABCDEFGH", {KEY_END, KEY_LEFT, KEY_LEFT, 'X'}, "ABCDEXGH", 6},
        {"S8", "", "ABCDEFGH", {KEY_END, KEY_HOME, KEY_LEFT, 'Z'}, "ZBCDEFGH", 1},
        {"S8", "", "", {}, "        ", 0}, // Enter at once stores the blanks
        {"S8", "C", "", {'a', 'b', '1'}, "AB1     ", 3},
        {"S8", "", "", {'a', 128, '~'}, "a\x80~     ", 3},       // 128 is typed like a character
        {"S1", "", "A", {KEY_BACKSPACE, KEY_BACKSPACE}, "A", 0}, // 1 wide: Backspace changes
                                                                 // nothing
        {"S1", "", "A", {KEY_DEL}, " ", 0},
        {"S1", "", "A", {'X', 'Y'}, "Y", 0}, // 1 wide: every character replaces it
        {"Y", "", "N", {'y'}, "Y", 0},
        {"Y", "", "", {}, " ", 0},
    };
    for (const Case &c : cases) {
        reset();
        Value v(c.format, c.init);
        for (int k : c.keys) hl::key(k);
        hl::key(KEY_ENTER);
        fld_edit(fx, fy, c.format, c.options, v.ptr());
        const std::string where = describe(c.format, c.options, c.init, c.keys);
        EXPECT_EQ(v.str(), c.want) << where;
        const auto width = static_cast<int>(std::strlen(c.want));
        // The screen shows code page 437: byte 80h is the C cedilla.
        std::string shown = c.want;
        if (const auto at = shown.find('\x80'); at != std::string::npos) shown.replace(at, 1, "Ç");
        EXPECT_EQ(hl::text(fx, fy, width, 1), shown) << where;
        EXPECT_EQ(hl::attrs(fx, fy, 1, 1), "1E") << where;
        std::int16_t x = 0, y = 0;
        con_cursor_position(&x, &y);
        EXPECT_EQ(x - fx, c.want_pos) << where;
        EXPECT_EQ(last_key, KEY_ENTER) << where;
    }
}

TEST_F(FieldTest, CursorStandsAtThePositionBeforeEachKey) {
    for (int k : {int('a'), int('b'), int(KEY_HOME), int(KEY_END), int(KEY_ENTER)}) hl::key(k);
    char value[9] = "";
    fld_edit(fx, fy, "S8", "", value);
    std::vector<int> columns;
    for (const auto &e : hl::cursor_events()) {
        EXPECT_EQ(e.y, fy);
        columns.push_back(e.x);
    }
    EXPECT_EQ(columns, (std::vector<int>{10, 11, 12, 10, 17}));
}

TEST_F(FieldTest, WaysOfLeavingTheField) {
    struct Case {
        int key;
        const char *want_value;
        const char *want_attr; // of the field afterwards
    };
    constexpr Case cases[] = {
        {KEY_ENTER, "X       ", "1E"},
        {KEY_UP, "X       ", "1E"},
        {KEY_DOWN, "X       ", "1E"},
        {KEY_ESC, "AB", "70"},       // not drawn again: the editing colour stays
        {KEY_CTRL_HOME, "AB", "1E"}, // drawn in clr_field, nothing stored
        {KEY_CTRL_END, "AB", "1E"},
        {KEY_PGUP, "AB", "1E"},
        {KEY_PGDN, "AB", "1E"},
        {-59, "AB", "1E"}, // F1
    };
    for (const Case &c : cases) {
        reset();
        char value[9] = "AB";
        hl::key('X');
        hl::key(c.key);
        fld_edit(fx, fy, "S8", "", value);
        EXPECT_STREQ(value, c.want_value) << "key " << c.key;
        EXPECT_EQ(last_key, c.key);
        EXPECT_EQ(hl::text(fx, fy, 8, 1), "X       ")
            << "key " << c.key << ": the typed text stays";
        EXPECT_EQ(hl::attrs(fx, fy, 8, 1), attr_run(c.want_attr, 8)) << "key " << c.key;
    }
}

TEST_F(FieldTest, EditingColourWhileTheKeyIsRead) {
    watch(fx, fy, 8, 1);
    kbd_set_idle(count_idle_run); // run at each empty check of the wait
    hl::idle(2);
    look();
    hl::key(KEY_ESC);
    char value[9] = "AB";
    fld_edit(fx, fy, "S8", "", value);
    EXPECT_EQ(idle_runs, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "AB      ");
    EXPECT_EQ(seen[0].attrs, attr_run("70", 8));
}

TEST_F(FieldTest, DisplayOnlyDrawsTheTextAndReadsNoKey) {
    struct Case {
        const char *format, *options, *init, *want;
    };
    constexpr Case cases[] = {
        {"S8", "D", "AB", "AB      "},
        {"s8", "D", "AB", "AB      "}, // the type letter in either case
        {"S 8", "D", "AB", "AB      "},
        {"S8.9", "D", "AB", "AB      "},
        {"S2", "D", "ABCD", "AB"}, // only width characters of the value are read
        {"Y", "D", "", " "},
        {"Y7", "D", "NO", "N"},
        {"D", "D", "", "        "},
        {"D3", "D", "122593", "12/25/93"},
        {"I2", "D", "12", "12"},
        {"I2", "D", "5", " 5"},
        {"I1", "D", "100", "*"}, // too wide for the field: '*' in every cell
        {"I2x", "D", "-32768", "**"},
        {"L7", "D", "-5", "     -5"},
        {"L5", "D", "2147483647", "*****"},
        {"L7", "D", "-2147483648", "*******"},
        {"L7", "D", "-999999", "-999999"},
        {"F7.2", "D", "3.5", "      3.50"},
        {"F2.1", "D", "0", " 0.0"},
        {"F7", "D", "4", "4"},        // no point: 1 wide, no decimals
        {"S3", "R=ABD", "AB", "AB "}, // the D in the character list
        {"S3", "xDx", "AB", "AB "},
    };
    for (const Case &c : cases) {
        reset();
        scr_fill(1, 1, 80, 25, 0x07, '.');
        Value v(c.format, c.init);
        last_key = 42;
        fld_edit(fx, fy, c.format, c.options, v.ptr());
        const auto width = static_cast<int>(std::strlen(c.want));
        const std::string where = std::string(c.format) + " holding " + c.init;
        EXPECT_EQ(hl::text(fx, fy, width + 1, 1), std::string(c.want) + ".") << where;
        EXPECT_EQ(hl::attrs(fx, fy, width, 1), attr_run("1E", width)) << where;
        EXPECT_EQ(last_key, 42) << where;
        EXPECT_TRUE(hl::cursor_events().empty()) << where;
    }
}

TEST_F(FieldTest, NumberLongerThanEveryBufferStaysInItsField) {
    // 39 digits, the point and 70 decimals in a field of 80 cells.
    float big = 3e38f;
    fld_edit(1, 1, "F9.70", "D", &big);
    EXPECT_EQ(hl::text(1, 1, 80, 1), std::string(80, '*'));
    EXPECT_EQ(hl::text(1, 2, 80, 1), std::string(80, ' '));
}

TEST_F(FieldTest, FormatsThisEditorCannotReadAreLeftAtOnce) {
    for (const char *format : {"X5", "S", "I", "L0", "Sx", ""}) {
        reset();
        char value[9] = "AB";
        last_key = 42;
        fld_edit(fx, fy, format, "", value); // no key scripted: none may be read
        EXPECT_EQ(last_key, KEY_ESC) << format;
        EXPECT_STREQ(value, "AB") << format;
        EXPECT_EQ(hl::text(1, 1, 80, 25).find_first_not_of(" \n"), std::string::npos) << format;
    }
}

TEST_F(FieldTest, ConversionsAndEntryErrors) {
    struct Case {
        const char *format, *options, *init;
        std::vector<int> keys;
        const char *want_value;
        std::vector<std::string> want_messages;
        const char *want_shown;
    };
    const std::string i20 = "Number Must Be Between\r0 and 20";
    const Case cases[] = {
        // I: the low 16 bits, rebuilt right-justified; the range check.
        {"I2", "", "12", {'5', KEY_ENTER}, "5", {}, " 5"},
        {"I5", "", "0", {'7', '0', '0', '0', '0', KEY_ENTER}, "4464", {}, " 4464"},
        {"I5", "", "0", {'-', '1', KEY_ENTER}, "-1", {}, "   -1"},
        {"I5", "", "9", {' ', KEY_ENTER}, "0", {}, "    0"},
        {"I2", "=0,20", "5", {'2', '0', KEY_ENTER}, "20", {}, "20"},
        {"I2", "=0,20", "5", {'2', '1', KEY_ENTER, KEY_ESC}, "5", {i20}, "21"},
        {"I2", "=0,20", "5", {'-', '1', KEY_DOWN, KEY_ESC}, "5", {i20}, "-1"},
        {"I1",
         "=1,5",
         "3",
         {'0', KEY_ENTER, KEY_PGUP},
         "3",
         {"Number Must Be Between\r1 and 5"},
         "0"},
        // A stored number too wide for the field shows as '*': left without
        // typing it keeps its value, unchecked; typed over it is an entry.
        {"I1", "=0,8", "100", {'5', KEY_ENTER}, "5", {}, "5"},
        {"I1", "=0,8", "-128", {KEY_ENTER}, "-128", {}, "*"},
        {"I1", "=0,8", "-128", {KEY_RIGHT, KEY_HOME, KEY_DOWN}, "-128", {}, "*"},
        {"L7", "=0,9999999", "-2147483648", {KEY_BACKSPACE, KEY_UP}, "-2147483648", {}, "*******"},
        {"L7",
         "=0,9999999",
         "-2147483648",
         {KEY_END, KEY_BACKSPACE, KEY_ENTER},
         "0",
         {},
         "      0"},
        {"I1", "=0,8", "100", {KEY_DEL, KEY_ENTER}, "0", {}, "0"},
        {"I5",
         "=0,9999999",
         "5",
         {'1', KEY_ENTER, KEY_ESC},
         "5",
         {"Number Must Be Between\r0 and -27009"},
         "    1"},
        // The closing key of a box takes effect in the field: a digit starts
        // a new entry, Enter submits the same text again.
        {"I2", "=0,20", "5", {'9', '9', KEY_ENTER, '7', KEY_ENTER}, "7", {i20}, " 7"},
        {"I2", "=0,20", "5", {'9', '9', KEY_ENTER, KEY_ENTER, KEY_ESC}, "5", {i20, i20}, "99"},
        {"I2", "=0,20", "5", {'9', '9', KEY_ENTER, KEY_UP, '8', KEY_UP}, "8", {i20, i20}, " 8"},
        // L
        {"L7",
         "=0,9999999",
         "5",
         {'9', '9', '9', '9', '9', '9', '9', KEY_ENTER},
         "9999999",
         {},
         "9999999"},
        {"L7",
         "=0,9999999",
         "5",
         {'-', '1', KEY_ENTER, KEY_ESC},
         "5",
         {"Number Must Be Between\r0 and 9999999"},
         "     -1"},
        // F: the layout check, then the range.
        {"F7.2", "", "3.5", {KEY_ENTER}, "3.5", {}, "      3.50"},
        {"F7.2", "", "0", {'1', '2', '3', '.', '4', KEY_ENTER}, "123.4", {}, "    123.40"},
        {"F7.2",
         "",
         "0",
         {'1', '2', '.', '3', '4', '5', KEY_ENTER, KEY_ESC},
         "0",
         {"Must Be Format 7.2"},
         "12.345    "},
        {"F5.2",
         "=0,100",
         "1",
         {'2', '0', '0', KEY_ENTER, KEY_ESC},
         "1",
         {"Number Must Be Between\r0.000000 and 100.000000"},
         "  200.00"},
        // F7 has no point: 1 wide, and no place before the point, so only a
        // blank passes the layout check.
        {"F7", "", "0", {'1', '2', KEY_ENTER, KEY_ESC}, "0", {"Must Be Format 0.0"}, "2"},
        {"F7", "", "4", {' ', KEY_ENTER}, "0", {}, "0"},
        {"F7.2", "", "0", {'a', KEY_ENTER}, "0", {"Invalid Key 'a'"}, "      0.00"},
        // D: checked, normalised, stored as a day number, shown MM/DD/YY.
        {"D", "", "", {KEY_ENTER}, "0", {}, "        "},
        {"D",
         "",
         "",
         {'1', '2', '/', '2', '5', '/', '9', '3', KEY_ENTER},
         "12/25/93",
         {},
         "12/25/93"},
        {"D", "", "", {'1', '2', '2', '5', '9', '3', KEY_ENTER}, "12/25/93", {}, "12/25/93"},
        {"D", "", "010100", {'1', '-', '2', '-', '3', KEY_ENTER}, "01/02/03", {}, "01/02/03"},
        {"D",
         "",
         "",
         {'1', '3', '/', '0', '1', KEY_ENTER, KEY_ESC},
         "0",
         {"Invalid Date Entered"},
         "13/01   "},
        {"D",
         "=010193,123193",
         "",
         {'1', '2', '2', '5', '9', '4', KEY_ENTER, KEY_ESC},
         "0",
         {"Date Must Be Between\r01/01/93 and 12/31/93"},
         "12/25/94"},
        {"D",
         "=010193,123193",
         "",
         {KEY_ENTER, KEY_ESC},
         "0",
         {"Date Must Be Between\r01/01/93 and 12/31/93"},
         "        "},
        {"D", "", "", {'x', KEY_ESC}, "0", {"Invalid Key 'x'"}, "        "},
        // Y and S: characters, the required option.
        {"Y", "", "N", {'x', KEY_ENTER}, "N", {"Invalid Key 'X'"}, "N"},
        {"Y", "", "N", {' ', KEY_ENTER}, " ", {}, " "},
        {"S8",
         "R",
         "",
         {KEY_ENTER, 'a', KEY_ENTER},
         "a       ",
         {"Input Required For This Field"},
         "a       "},
        {"Y", "R", "", {KEY_DOWN, 'n', KEY_DOWN}, "N", {"Input Required For This Field"}, "N"},
        {"S3", "=AB", "", {'A', 'c', KEY_ENTER}, "A  ", {"Invalid Key 'c'"}, "A  "},
        {"S3", "C=AB", "", {'a', 'b', 'c', KEY_ENTER}, "AB ", {"Invalid Key 'C'"}, "AB "},
    };
    for (const Case &c : cases) {
        reset();
        seen.clear();
        Value v(c.format, c.init);
        for (int k : c.keys) look_and_key(k);
        const std::string where = describe(c.format, c.options, c.init, c.keys);
        EXPECT_NO_THROW(fld_edit(fx, fy, c.format, c.options, v.ptr())) << where;
        EXPECT_EQ(v.str(), c.want_value) << where;
        EXPECT_EQ(messages_seen(), c.want_messages) << where;
        EXPECT_EQ(hl::tones().size(), c.want_messages.size()) << where;
        EXPECT_EQ(hl::script_left(), 0u) << where;
        EXPECT_EQ(hl::text(fx, fy, static_cast<int>(std::strlen(c.want_shown)), 1), c.want_shown)
            << where;
    }
}

TEST_F(FieldTest, InvalidKeyPressed) {
    for (int code : {1, 7, 9, 10, 31, 129, 200, 255}) {
        reset();
        seen.clear();
        char value[9] = "AB";
        look_and_key(code);
        look_and_key('X'); // still replace state: the whole text goes
        look_and_key(KEY_ENTER);
        fld_edit(fx, fy, "S8", "", value);
        EXPECT_EQ(messages_seen(), std::vector<std::string>{"Invalid Key Pressed"})
            << "code " << code;
        EXPECT_STREQ(value, "X       ") << "code " << code;
    }
}

// Only the name window's form of the editor takes Tab, and there it ends
// the edit as Enter does: the entry checked, then stored.
TEST_F(FieldTest, TabEndsOnlyTheFieldThatTakesIt) {
    reset();
    char name[9] = "AB";
    hl::type("cd");
    hl::key(KEY_TAB);
    fld_edit_tab_ends(fx, fy, "S8", "C", name);
    EXPECT_STREQ(name, "CD      ");
    EXPECT_EQ(last_key, KEY_TAB);

    // A required entry left empty is refused for Tab as for Enter.
    reset();
    seen.clear();
    char required[9] = "";
    look_and_key(KEY_TAB);
    look_and_key('Z');
    look_and_key(KEY_TAB);
    fld_edit_tab_ends(fx, fy, "S8", "R", required);
    EXPECT_EQ(messages_seen(), std::vector<std::string>{"Input Required For This Field"});
    EXPECT_STREQ(required, "Z       ");

    struct Case {
        const char *format, *options;
    };
    constexpr Case others[] = {{"S8", "C"}, {"Y", ""},  {"D", ""},
                               {"I2", ""},  {"L7", ""}, {"F7.2", ""}};
    for (const Case &c : others) {
        reset();
        seen.clear();
        unsigned char value[16] = {};
        if (c.format[0] == 'S' || c.format[0] == 'Y') value[0] = 'Y';
        look_and_key(KEY_TAB);
        look_and_key(KEY_ESC);
        fld_edit(fx, fy, c.format, c.options, value);
        EXPECT_EQ(messages_seen(), std::vector<std::string>{"Invalid Key Pressed"}) << c.format;
        EXPECT_EQ(last_key, KEY_ESC) << c.format;
    }
}

// A paste into a field is typed into it, as far as the field takes it: the
// characters of codes 32 to 128 it accepts; line ends, Tab, other control
// codes and characters it would refuse are dropped without a box or a beep,
// so a paste never ends the field.
TEST_F(FieldTest, APasteIsTypedAsFarAsTheFieldTakesIt) {
    struct Case {
        const char *format, *options, *pasted;
        int width;
        const char *want; // shown once Enter ends the field
    };
    constexpr Case cases[] = {
        {"S8", "C", "ab\r\ncd\tef", 8, "ABCDEF  "},
        {"S8", "", "x\x1by\x7fz\x81", 8, "xy\u2302z    "}, // 7Fh is the house, 81h past 128
        {"I2", "=0,20", "1x\r2", 2, "12"},
        {"Y", "", "qy", 1, "Y"},
        // A paste stops at the field's end.
        {"S8", "C", "abcdefghijk", 8, "ABCDEFGH"},
        {"I2", "=0,20", "1234", 2, "12"},
        {"Y", "", "yn", 1, "Y"},
    };
    for (const Case &c : cases) {
        reset();
        seen.clear();
        unsigned char value[16] = {};
        hl::paste(c.pasted);
        look_and_key(KEY_ENTER);
        fld_edit(fx, fy, c.format, c.options, value);
        EXPECT_EQ(hl::text(fx, fy, c.width, 1), c.want) << c.format;
        EXPECT_EQ(messages_seen(), std::vector<std::string>{}) << c.format;
        EXPECT_TRUE(hl::tones().empty()) << c.format;
        EXPECT_EQ(last_key, KEY_ENTER);
    }
}

// A paste of 123456789 into a field 7 wide stores 1234567: once a pasted
// character is in the last cell the rest is dropped. Keys typed there go
// on overtyping the last character, and a paste after them types one
// character there.
TEST_F(FieldTest, APasteStopsAtTheFieldsEndWhereTypedKeysOvertype) {
    struct Case {
        const char *what;
        std::function<void()> script; // before Enter
        std::int32_t want;
    };
    const Case cases[] = {
        {"the paste", [] { hl::paste("123456789"); }, 1234567},
        {"then typed",
         [] {
             hl::paste("123456789");
             hl::type("08");
         },
         1234568},
        {"typed, then pasted",
         [] {
             hl::type("1234567");
             hl::paste("89");
         },
         1234568},
        {"pasted, typed, pasted",
         [] {
             hl::paste("123456789");
             hl::type("0");
             hl::paste("54");
         },
         1234565},
    };
    for (const Case &c : cases) {
        reset();
        seen.clear();
        std::int32_t value = 0;
        c.script();
        look_and_key(KEY_ENTER);
        fld_edit(fx, fy, "L7", "=0,9999999", &value);
        EXPECT_EQ(value, c.want) << c.what;
        EXPECT_EQ(messages_seen(), std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(hl::tones().empty()) << c.what;
    }
}

TEST_F(FieldTest, EntryErrorBoxOpensBesideTheCursor) {
    watch(fx + 1, fy + 1, 29, 7);
    std::int16_t value = 5;
    for (int k : {int('2'), int('1'), int(KEY_ENTER), int(KEY_ESC)}) look_and_key(k);
    fld_edit(fx, fy, "I2", "=0,20", &value);
    // The cursor was on the field's second cell when Enter was read.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].text, R"(┌─────── Entry Error ───────┐
│                           │
│  Number Must Be Between   │
│         0 and 20          │
│                           │
│                           │
└───────────────────────────┘)");
    EXPECT_EQ(seen[3].cursor_x, fx + 1);
    EXPECT_EQ(value, 5);
}

} // namespace
