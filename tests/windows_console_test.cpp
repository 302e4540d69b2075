// The console driver on a real console: the test borrows the console of a
// child started without a window (which wine gives a console of its own
// with no terminal behind it, 80x150), runs programs on it through
// run_on_platform, puts key records into its input and reads the screen,
// the cursor and the modes back from it. Under wine in a terminal, the
// terminal's own limits hide some of this; here nothing stands between the
// driver and the console.
#include "app/short_display.h"
#include "console/console.h"
#include "console/cp437.h"
#include "platform/platform.h"
#include "platform/windows/console_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using vantorel::PlatformSession;
using vantorel::run_on_platform;

constexpr WORD UNDERLINE = COMMON_LVB_UNDERSCORE;

HANDLE open_console(const wchar_t *name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The cells of one row of the active screen buffer, from column x (0-based).
std::vector<CHAR_INFO> read_row(int y, int x = 0, int count = CON_COLUMNS) {
    const HANDLE screen = open_console(L"CONOUT$");
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(count));
    SMALL_RECT from{static_cast<SHORT>(x), static_cast<SHORT>(y), static_cast<SHORT>(x + count - 1),
                    static_cast<SHORT>(y)};
    ReadConsoleOutputW(screen, cells.data(), COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                       &from);
    CloseHandle(screen);
    return cells;
}

std::wstring row_text(int y, int x = 0, int count = CON_COLUMNS) {
    std::wstring text;
    for (const CHAR_INFO &cell : read_row(y, x, count)) text += cell.Char.UnicodeChar;
    return text;
}

void write_text(HANDLE screen, int x, int y, const wchar_t *text) {
    DWORD done = 0;
    WriteConsoleOutputCharacterW(screen, text, static_cast<DWORD>(wcslen(text)),
                                 COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}, &done);
}

// Shows the screen: a keyboard check that finds the queue empty has the
// driver present the frame (and wait a tick for keys).
void present() {
    PcKey key;
    con_key_check(&key);
}

void put_cells(int y, const std::string &text, std::uint8_t attr) {
    Cell *row = con_video(CON_SEGMENT_COLOUR) + (y - 1) * CON_COLUMNS;
    for (std::size_t x = 0; x < text.size(); ++x)
        row[x] = Cell{static_cast<std::uint8_t>(text[x]), attr};
    con_mark_written((y - 1) * CON_COLUMNS);
}

INPUT_RECORD key_record(bool down, WORD virtual_key, DWORD state, wchar_t character,
                        WORD repeat = 1) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = repeat;
    record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    record.Event.KeyEvent.dwControlKeyState = state;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

class Console : public ::testing::Test {
  protected:
    void SetUp() override {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        nul_ = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = start.hStdOutput = start.hStdError = nul_;
        wchar_t keeper[] = L"ping.exe -n 600 127.0.0.1";
        ASSERT_TRUE(CreateProcessW(nullptr, keeper, nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                   nullptr, nullptr, &start, &keeper_));
        FreeConsole();
        // The child's console comes a moment after the child.
        bool attached = false;
        for (int tries = 0; tries < 2000 && !attached; ++tries) {
            attached = AttachConsole(keeper_.dwProcessId);
            if (!attached) Sleep(5);
        }
        ASSERT_TRUE(attached) << "no console to borrow, error " << GetLastError();
        input_ = open_console(L"CONIN$");
        user_screen_ = open_console(L"CONOUT$");
        ASSERT_TRUE(GetConsoleMode(input_, &user_mode_));
        write_text(user_screen_, 0, 0, L"the user's screen");
    }

    void TearDown() override {
        _putenv("NO_COLOR=");
        if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
        if (user_screen_ != INVALID_HANDLE_VALUE) CloseHandle(user_screen_);
        FreeConsole();
        if (keeper_.hProcess) {
            TerminateProcess(keeper_.hProcess, 0);
            CloseHandle(keeper_.hProcess);
            CloseHandle(keeper_.hThread);
        }
        CloseHandle(nul_);
    }

    void send(std::initializer_list<INPUT_RECORD> records) {
        DWORD done = 0;
        const std::vector<INPUT_RECORD> all(records);
        ASSERT_TRUE(WriteConsoleInputW(input_, all.data(), static_cast<DWORD>(all.size()), &done));
    }

    // The console as it was before the program: the user's buffer active,
    // the input mode the user's.
    void expect_given_back() {
        EXPECT_EQ(row_text(0, 0, 17), L"the user's screen");
        DWORD mode = 0;
        GetConsoleMode(input_, &mode);
        EXPECT_EQ(mode, user_mode_);
    }

    HANDLE nul_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION keeper_{};
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE user_screen_ = INVALID_HANDLE_VALUE;
    DWORD user_mode_ = 0;
};

// Whatever the standard streams are (here all of them NUL), the program
// draws on a buffer of its own, keys come as records with Ctrl+C among
// them, the mouse's too unless the program leaves it to the console, and
// the user's screen and modes come back however the program ends.
TEST_F(Console, TheProgramHasABufferOfItsOwnAndTheUsersComesBackOnEveryWayOut) {
    SetStdHandle(STD_INPUT_HANDLE, nul_);
    SetStdHandle(STD_OUTPUT_HANDLE, nul_);
    for (const int way : {0, 1, 2}) {
        const bool throws = way == 1, mouse = way != 2;
        SCOPED_TRACE(throws ? "the program throws" : mouse ? "the program returns" : "no mouse");
        vantorel::platform_use_pointer(mouse);
        int status = -1;
        try {
            status = run_on_platform("test", [this, throws, mouse](PlatformSession &) {
                con_reset();
                put_cells(1, "the program's screen", 0x1E);
                present();
                EXPECT_EQ(row_text(0, 0, 20), L"the program's screen");
                DWORD mode = 0;
                GetConsoleMode(input_, &mode);
                EXPECT_EQ(mode, DWORD{ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS} |
                                    (mouse ? DWORD{ENABLE_MOUSE_INPUT} : DWORD{0}));
                if (throws) throw std::runtime_error("out");
                return 7;
            });
        } catch (const std::runtime_error &) {
            status = -2;
        }
        EXPECT_EQ(status, throws ? -2 : 7);
        expect_given_back();
    }
    vantorel::platform_use_pointer(true);
}

TEST_F(Console, CellsAreCodePage437WithThePcAttributeOrTheMonochromeLook) {
    struct Look {
        std::uint8_t attr;
        WORD colour, mono;
    };
    // Blink (bit 7) would be a bright background: colour drops it. The
    // monochrome display's looks become greys, its underline the console's.
    const Look looks[] = {
        {0x07, 0x07, 0x07},
        {0x0F, 0x0F, 0x0F},
        {0x70, 0x70, 0x70},
        {0x7F, 0x7F, 0xF0},
        {0x00, 0x00, 0x00},
        {0x08, 0x08, 0x08},
        {0x01, 0x01, 0x07 | UNDERLINE},
        {0x09, 0x09, 0x0F | UNDERLINE},
        {0x1E, 0x1E, 0x0F},
        {0x9F, 0x1F, 0x0F},
        {0xF0, 0x70, 0x70},
        {0xCE, 0x4E, 0x0F},
    };
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "NO_COLOR" : "colour");
        _putenv(mono ? "NO_COLOR=1" : "NO_COLOR=");
        run_on_platform("test", [&](PlatformSession &) {
            con_reset();
            EXPECT_EQ(con_video_mode(), mono ? CON_MODE_MONO : CON_MODE_COLOUR);
            // All 256 characters, 80 to a row, then the looks.
            for (int i = 0; i < 256; ++i)
                con_video(CON_SEGMENT_COLOUR)[i] = Cell{static_cast<std::uint8_t>(i), 0x07};
            for (int i = 0; i < 4; ++i) con_mark_written(i * CON_COLUMNS);
            for (std::size_t i = 0; i < std::size(looks); ++i)
                con_video(CON_SEGMENT_COLOUR)[5 * CON_COLUMNS + i] = Cell{'x', looks[i].attr};
            con_mark_written(5 * CON_COLUMNS);
            present();
            for (int i = 0; i < 256; ++i) {
                const CHAR_INFO cell = read_row(i / CON_COLUMNS)[i % CON_COLUMNS];
                EXPECT_EQ(cell.Char.UnicodeChar, static_cast<WCHAR>(cp437_to_unicode[i]))
                    << "byte " << i;
            }
            const std::vector<CHAR_INFO> row = read_row(5);
            for (std::size_t i = 0; i < std::size(looks); ++i)
                EXPECT_EQ(row[i].Attributes, mono ? looks[i].mono : looks[i].colour)
                    << std::hex << "attribute " << int{looks[i].attr};
            return 0;
        });
    }
}

// The console's cells that the program did not change are not written: a
// mark put straight into the console beside the changed span stays, on
// the changed row and on a row not written at all.
TEST_F(Console, AFrameWritesOnlyTheChangedSpanOfEachRow) {
    run_on_platform("test", [](PlatformSession &) {
        con_reset();
        put_cells(5, std::string(80, '.'), 0x07);
        put_cells(6, std::string(80, '.'), 0x07);
        present();
        const HANDLE screen = open_console(L"CONOUT$");
        write_text(screen, 0, 4, L"#");
        write_text(screen, 79, 4, L"#");
        write_text(screen, 40, 5, L"#");
        CloseHandle(screen);
        put_cells(5, std::string(10, '.') + "abc", 0x07);
        present();
        EXPECT_EQ(row_text(4, 0, 14), L"#.........abc.");
        EXPECT_EQ(row_text(4, 79, 1), L"#");
        EXPECT_EQ(row_text(5, 40, 1), L"#");
        return 0;
    });
}

TEST_F(Console, TheCursorIsWhereAndAsTheProgramSetsIt) {
    struct Case {
        std::uint16_t shape;
        BOOL visible;
        DWORD size;
    };
    const Case cases[] = {
        {0x0607, TRUE, 25},  // the colour modes' underline: 2 of 8 lines
        {0x0007, TRUE, 100}, // the whole cell
        {0x2000, FALSE, 0},  // hidden, as cur_hide sets it
        {0x0B0C, TRUE, 14},  // a monochrome underline: 2 of 14 lines
    };
    run_on_platform("test", [&](PlatformSession &) {
        con_reset();
        con_set_cursor_position(10, 5);
        for (const Case &c : cases) {
            con_set_cursor_shape(c.shape);
            present();
            const HANDLE screen = open_console(L"CONOUT$");
            CONSOLE_CURSOR_INFO look{};
            GetConsoleCursorInfo(screen, &look);
            CONSOLE_SCREEN_BUFFER_INFO info{};
            GetConsoleScreenBufferInfo(screen, &info);
            CloseHandle(screen);
            EXPECT_EQ(look.bVisible, c.visible) << std::hex << c.shape;
            if (c.visible) {
                EXPECT_EQ(look.dwSize, c.size) << std::hex << c.shape;
                EXPECT_EQ(info.dwCursorPosition.X, 9);
                EXPECT_EQ(info.dwCursorPosition.Y, 4);
            }
        }
        return 0;
    });
}

TEST_F(Console, KeyRecordsBecomePcKeystrokesInTheOrderTheyCame) {
    const DWORD grey = ENHANCED_KEY;
    run_on_platform("test", [&](PlatformSession &) {
        con_reset();
        send({
            key_record(true, 'A', 0, L'a'),
            key_record(false, 'A', 0, L'a'),
            key_record(true, 'C', LEFT_CTRL_PRESSED, 0x03),
            key_record(true, VK_CANCEL, LEFT_CTRL_PRESSED, 0x03),
            key_record(true, VK_HOME, grey | LEFT_CTRL_PRESSED, 0),
            key_record(true, VK_END, grey | RIGHT_CTRL_PRESSED, 0),
            key_record(true, VK_DOWN, grey, 0, 3),
            key_record(true, VK_ESCAPE, 0, 0),
        });
        INPUT_RECORD others[3]{};
        others[0].EventType = WINDOW_BUFFER_SIZE_EVENT;
        others[0].Event.WindowBufferSizeEvent.dwSize = COORD{80, 150};
        others[1].EventType = FOCUS_EVENT;
        others[2].EventType = MOUSE_EVENT;
        DWORD done = 0;
        WriteConsoleInputW(input_, others, 3, &done);
        send({key_record(true, 'Y', SHIFT_PRESSED, L'Y')});
        const int want[][2] = {{0x61, 0x1E}, {0x03, 0x2E}, {0x00, 0x77}, {0x00, 0x75}, {0x00, 0x50},
                               {0x00, 0x50}, {0x00, 0x50}, {0x1B, 0x01}, {0x59, 0x15}};
        for (const auto &w : want) {
            const PcKey key = con_key_read();
            EXPECT_EQ(key.ascii, w[0]) << std::hex << w[0] << '/' << w[1];
            EXPECT_EQ(key.scan, w[1]) << std::hex << w[0] << '/' << w[1];
        }
        PcKey none;
        EXPECT_FALSE(con_key_check(&none));
        return 0;
    });
}

// Keys typed while the tone sounds are read meanwhile and keep their order.
TEST_F(Console, KeysTypedDuringTheToneReachTheQueue) {
    run_on_platform("test", [&](PlatformSession &) {
        con_reset();
        send({key_record(true, 'N', 0, L'n'), key_record(true, VK_ESCAPE, 0, 0)});
        con_tone(300, 150);
        EXPECT_EQ(con_keys_waiting(), 2);
        EXPECT_EQ(con_key_read().ascii, 'n');
        EXPECT_EQ(con_key_read().ascii, 0x1B);
        return 0;
    });
}

// Too small a window shows a notice, centred, and keys wait for the screen
// (they are dropped); at 80x24, with the cursor on row 1, the screen is
// shown without its key-help line; a larger window shows it centred.
TEST_F(Console, TheWindowsSizeDecidesWhatIsShown) {
    run_on_platform("test", [&](PlatformSession &) {
        con_reset();
        con_configure(vantorel::editor_console_settings);
        put_cells(1, "top row", 0x07);
        put_cells(25, "key help", 0x07);
        present();
        const auto resize = [](SHORT columns, SHORT rows) {
            const HANDLE screen = open_console(L"CONOUT$");
            const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1),
                                    static_cast<SHORT>(rows - 1)};
            // The window never larger than the buffer: it shrinks first
            // and grows last.
            SetConsoleScreenBufferSize(screen, COORD{columns, rows});
            SetConsoleWindowInfo(screen, TRUE, &window);
            SetConsoleScreenBufferSize(screen, COORD{columns, rows});
            CloseHandle(screen);
        };
        resize(60, 20);
        send({key_record(true, 'Y', 0, L'y')});
        PcKey key;
        EXPECT_FALSE(con_key_check(&key)) << "a key acted on a screen nobody sees";
        present();
        EXPECT_EQ(row_text(8, 14, 31), L"Console window too small: 60x20");
        EXPECT_EQ(row_text(9, 19, 21), L"Vantorel needs 80x23.");
        EXPECT_EQ(row_text(10, 16, 28), L"Ctrl+C quits without saving.");
        resize(80, 24);
        present();
        EXPECT_EQ(row_text(0, 0, 7), L"top row");
        EXPECT_EQ(row_text(23, 0, 8), L"        ");
        resize(100, 30);
        present();
        EXPECT_EQ(row_text(2, 10, 7), L"top row");
        EXPECT_EQ(row_text(26, 10, 8), L"key help");
        return 0;
    });
}

// Closing the window, logging off and shutting down end the program at its
// next wait with the console given back, and the status 2; Ctrl+C and
// Ctrl+Break as signals end nothing.
TEST_F(Console, TheWindowsEndEndsTheProgramWithTheConsoleGivenBack) {
    for (const DWORD event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
        SCOPED_TRACE(event);
        BOOL handled = FALSE;
        std::thread system;
        bool waited_on = false;
        const int status = run_on_platform("test", [&](PlatformSession &) {
            con_reset();
            EXPECT_TRUE(vantorel::console_guard::on_control(CTRL_C_EVENT));
            EXPECT_TRUE(vantorel::console_guard::on_control(CTRL_BREAK_EVENT));
            system = std::thread([&] { handled = vantorel::console_guard::on_control(event); });
            // The handler's thread has said the console goes before the
            // wait: it then wins over the Ctrl+C that is waiting too.
            EXPECT_EQ(WaitForSingleObject(vantorel::console_guard::gone_event(), 60'000),
                      WAIT_OBJECT_0);
            waited_on = true;
            con_key_read();
            waited_on = false;
            return 1;
        });
        system.join();
        EXPECT_TRUE(waited_on) << "the wait returned a key";
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(handled);
        expect_given_back();
    }
}

} // namespace
