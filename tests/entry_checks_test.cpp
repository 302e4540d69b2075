// The field checks: characters by type, the layout of real numbers, and
// ranges with their messages.
#include "entry/checks.h"

#include "support/entry_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vantorel;
using namespace vantorel::test;
namespace hl = vantorel::headless;

class ChecksTest : public EntryTest {};

TEST(CharCheck, ByTypeAndCharacterList) {
    struct Case {
        char type;
        unsigned char ch;
        const char *options;
        bool want;
    };
    constexpr Case cases[] = {
        {'S', 'x', "", true},      {'S', ' ', "", true},
        {'S', 128, "", true},      {'S', '~', "R", true},
        {'S', 'A', "=AB", true},   {'S', 'B', "=AB", true},
        {'S', 'a', "=AB", false},  {'S', ' ', "=AB", false},
        {'S', '=', "=AB", false},  {'S', 'x', "C=x=y", true},
        {'S', '=', "C=x=y", true}, // everything after the first "="
        {'S', 'C', "C=x", false},  {'S', 'x', "=", false},
        {'Y', ' ', "", true},      {'Y', 'Y', "", true},
        {'Y', 'N', "", true},      {'Y', 'y', "", false},
        {'Y', 'n', "", false},     {'Y', 'X', "", false},
        {'D', ' ', "", true},      {'D', '0', "", true},
        {'D', '9', "", true},      {'D', '/', "", true},
        {'D', '-', "", true},      {'D', '.', "", false},
        {'I', ' ', "", true},      {'I', '7', "", true},
        {'I', '-', "", true},      {'I', '/', "", false},
        {'I', '.', "", false},     {'I', '+', "", false},
        {'L', '-', "", true},      {'L', '.', "", false},
        {'L', 'e', "", false},     {'F', '.', "", true},
        {'F', '-', "", true},      {'F', ' ', "", true},
        {'F', '/', "", false},     {'F', 'e', "", false},
        {'X', ' ', "", false},     {'s', 'x', "", false}, // the letter must be upper case
        {'I', '5', "=AB", true},                          // a list only counts for S
    };
    for (const Case &c : cases)
        EXPECT_EQ(fld_char_ok(c.type, c.ch, c.options), c.want)
            << c.type << " '" << c.ch << "' options \"" << c.options << "\"";
}

TEST(FloatCheck, LayoutOfFieldF5Point2) {
    struct Case {
        const char *text;
        bool want;
    };
    constexpr Case cases[] = {
        {"12345.67", true}, {"12", true},          {"123", true},    {"123.", true},
        {".5", true},       {"1..5", true},        {"", true},       {"   ", true},
        {"1 2.5", true},    {" 12345 .6 7", true}, // blanks are left out
        {"-1234.5", true},  {"123456", false},     {"1.234", false}, {"-12345.6", false},
        {"1....", false},   {"12345.678", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fld_float_ok(c.text, 8, 2), c.want) << "\"" << c.text << "\"";
}

TEST(FloatCheck, OtherLayouts) {
    struct Case {
        const char *text;
        std::int16_t width, decimals;
        bool want;
    };
    const std::string nines(100, '9');
    const Case cases[] = {
        {"1234567.12", 10, 2, true}, // F7.2
        {"12345678", 10, 2, false},
        {"5.", 2, 0, true}, // F1.0: the point itself is not counted
        {"5.1", 2, 0, false},
        {"12", 2, 0, false},
        {" ", 1, 0, true}, // F7, no point: no place before it
        {"5", 1, 0, false},
        {nines.c_str(), 201, 100, true}, // a text longer than a screen row is judged whole
        {nines.c_str(), 200, 100, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fld_float_ok(c.text, c.width, c.decimals), c.want)
            << "\"" << c.text << "\" " << c.width << "," << c.decimals;
}

TEST_F(ChecksTest, Ranges) {
    const std::string i20 = "Number Must Be Between\r0 and 20";
    struct Case {
        const char *format, *options, *value;
        KeyCode key; // last_key when the check is asked for
        bool want;
        const char *want_message; // "" for none
    };
    const Case cases[] = {
        {"I2", "=0,20", "20", KEY_ENTER, true, ""},
        {"I2", "=0,20", "0", KEY_ENTER, true, ""},
        {"I2", "=0,20", "21", KEY_ENTER, false, i20.c_str()},
        {"I2", "=0,20", "-1", KEY_DOWN, false, i20.c_str()},
        {"I2", "=0,20", "21", KEY_UP, false, i20.c_str()},
        {"i2", "=0,20", "21", KEY_ENTER, false, i20.c_str()},
        {"I2", "R=0,20", "21", KEY_ENTER, false, i20.c_str()},
        // Only Enter, Up and Down ask for the check.
        {"I2", "=0,20", "21", KEY_ESC, true, ""},
        {"I2", "=0,20", "21", 'a', true, ""},
        {"I2", "=0,20", "21", KEY_CTRL_END, true, ""},
        {"I2", "=0,20", "21", 0, true, ""},
        {"I2", "", "21", KEY_ENTER, true, ""},
        {"I1", "=1,5", "0", KEY_ENTER, false, "Number Must Be Between\r1 and 5"},
        {"I1", "=1,5", "5", KEY_ENTER, true, ""},
        // I bounds keep their low 16 bits: 9999999 is -27009, so nothing passes.
        {"I5", "=0,9999999", "0", KEY_ENTER, false, "Number Must Be Between\r0 and -27009"},
        {"I5", "=0,9999999", "-27009", KEY_ENTER, false, "Number Must Be Between\r0 and -27009"},
        {"I5", "=-32768,65535", "0", KEY_ENTER, false, "Number Must Be Between\r-32768 and -1"},
        {"L7", "=0,9999999", "0", KEY_ENTER, true, ""},
        {"L7", "=0,9999999", "9999999", KEY_ENTER, true, ""},
        {"L7", "=0,9999999", "-1", KEY_ENTER, false, "Number Must Be Between\r0 and 9999999"},
        {"L7", "=0,9999999", "10000000", KEY_ENTER, false, "Number Must Be Between\r0 and 9999999"},
        {"L7", "=-5,5", "-6", KEY_ENTER, false, "Number Must Be Between\r-5 and 5"},
        {"F5.2", "=0,100", "100", KEY_ENTER, true, ""},
        {"F5.2", "=0,100", "100.5", KEY_ENTER, false,
         "Number Must Be Between\r0.000000 and 100.000000"},
        {"F5.2", "=-0.5,0.5", "-0.5", KEY_ENTER, true, ""},
        // "=" without ",": the lower bound is empty, the upper the whole
        // options string, which begins with "=": both read 0.
        {"I2", "=5", "0", KEY_ENTER, true, ""},
        {"I2", "=5", "5", KEY_ENTER, false, "Number Must Be Between\r0 and 0"},
        {"L7", "=5", "0", KEY_ENTER, true, ""},
        {"F5.2", "=5", "0.01", KEY_ENTER, false, "Number Must Be Between\r0.000000 and 0.000000"},
        // Dates: day numbers, bounds in either written form, inclusive.
        {"D", "=010193,123193", "010193", KEY_ENTER, true, ""},
        {"D", "=010193,123193", "123193", KEY_ENTER, true, ""},
        {"D", "=01/01/93,12/31/93", "122593", KEY_ENTER, true, ""},
        {"D", "=010193,123193", "010194", KEY_ENTER, false,
         "Date Must Be Between\r01/01/93 and 12/31/93"},
        {"D", "=010193,123193", "123192", KEY_ENTER, false,
         "Date Must Be Between\r01/01/93 and 12/31/93"},
        // S and Y have no range: refused without a message.
        {"S8", "=0,9", "5", KEY_ENTER, false, ""},
        {"Y", "=YN", "Y", KEY_ENTER, false, ""},
    };
    for (const Case &c : cases) {
        reset();
        seen.clear();
        const bool shows = *c.want_message != '\0';
        if (shows) look_and_key('Q');
        Value v(c.format, c.value);
        last_key = c.key;
        const std::string where = std::string(c.format) + " \"" + c.options + "\" value " + c.value;
        bool got = !c.want;
        EXPECT_NO_THROW(got = fld_range_ok(c.format, c.options, v.ptr())) << where;
        EXPECT_EQ(got, c.want) << where;
        EXPECT_EQ(messages_seen(),
                  shows ? std::vector<std::string>{c.want_message} : std::vector<std::string>{})
            << where;
        EXPECT_EQ(v.str(), Value(c.format, c.value).str()) << where << ": the value is not changed";
        if (shows) {
            EXPECT_EQ(last_key, 'Q') << where << ": the closing key is the last one seen";
            EXPECT_EQ(con_keys_waiting(), 1) << where << ": and stays queued";
        }
    }
}

TEST_F(ChecksTest, LongBoundsStayInsideTheirBuffers) {
    // Bounds of 200 characters are cut at 80, which still reads them as
    // numbers far outside the 32-bit range: they stand at its ends.
    const std::string options = "=-" + std::string(200, '9') + "," + std::string(200, '9');
    std::int32_t value = 123456789;
    last_key = KEY_ENTER;
    EXPECT_TRUE(fld_range_ok("L7", options.c_str(), &value));
}

} // namespace
