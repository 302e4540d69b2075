// The main screen as start-up draws it: the centred title bar, the shaded
// desktop and the shadowed credit box, drawn into the emulated screen and
// read back as text and attributes.
#include "screen/box.h"
#include "support/screen_test.h"
#include "text/strings.h"

#include <string>

namespace {

using namespace vantorel::test;
namespace headless = vantorel::headless;

using MainScreen = ScreenTest;

TEST_F(MainScreen, TitleBarDesktopAndCreditBox) {
    char title[81];
    scr_status(1, 1, 80, str_center(title, "Vantorel", 80));
    scr_fill(1, 2, 80, 23, clr_desk, static_cast<char>(clr_desk_char));
    scr_box(37, 3, 40, 3, 2, " Shameless Plug ", 'C', 1, 'H');

    EXPECT_EQ(headless::text(33, 1, 48, 7), R"(    Vantorel                                    
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒╔═══════════ Shameless Plug ═══════════╗▒▒▒▒
▒▒▒▒║                                      ║▒▒▒▒
▒▒▒▒╚══════════════════════════════════════╝▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒)");
    EXPECT_EQ(headless::attrs(35, 1, 5, 7), R"(30 30 30 30 30
07 07 07 07 07
07 07 75 75 75
07 07 75 75 75
07 07 75 75 75
07 07 07 08 08
07 07 07 07 07)");
    EXPECT_EQ(headless::attrs(74, 1, 7, 7), R"(30 30 30 30 30 30 30
07 07 07 07 07 07 07
75 75 75 07 07 07 07
75 75 75 08 08 07 07
75 75 75 08 08 07 07
08 08 08 08 08 07 07
07 07 07 07 07 07 07)");

    // The whole title row, the last desktop row and the untouched key-help row.
    EXPECT_EQ(headless::text(1, 1, 80, 1),
              std::string(36, ' ') + "Vantorel" + std::string(36, ' '));
    std::string shades;
    for (int i = 0; i < 80; ++i) shades += "▒";
    EXPECT_EQ(headless::text(1, 24, 80, 1), shades);
    EXPECT_EQ(headless::text(1, 25, 80, 1), std::string(80, ' '));
    EXPECT_EQ(headless::attrs(1, 25, 3, 1), "07 07 07");
}

} // namespace
