// keytest: which keystroke does my terminal give? Shows the PC colours on
// the terminal and, for every key pressed, the bytes the terminal sent, the
// ASCII code and scan code they became, and the program's key code. Esc
// twice ends it.
#include "app/short_display.h"
#include "console/console.h"
#include "platform/platform.h"
#include "screen/box.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int LIST_X = 3, LIST_Y = 11, LIST_W = 76, LIST_ROWS = 11;

const char *key_name(KeyCode code) {
    struct Name {
        KeyCode code;
        const char *name;
    };
    static constexpr Name names[] = {
        {KEY_BACKSPACE, "KEY_BACKSPACE"},
        {KEY_ENTER, "KEY_ENTER"},
        {KEY_ESC, "KEY_ESC"},
        {KEY_HOME, "KEY_HOME"},
        {KEY_UP, "KEY_UP"},
        {KEY_PGUP, "KEY_PGUP"},
        {KEY_LEFT, "KEY_LEFT"},
        {KEY_RIGHT, "KEY_RIGHT"},
        {KEY_END, "KEY_END"},
        {KEY_DOWN, "KEY_DOWN"},
        {KEY_PGDN, "KEY_PGDN"},
        {KEY_DEL, "KEY_DEL"},
        {KEY_CTRL_END, "KEY_CTRL_END"},
        {KEY_CTRL_HOME, "KEY_CTRL_HOME"},
    };
    for (const Name &n : names)
        if (n.code == code) return n.name;
    return "";
}

void draw_colours() {
    scr_box(2, 3, 78, 6, 2, " Colours ", 'C', 1, 'A');
    char label[4];
    for (int colour = 0; colour < 16; ++colour) {
        std::snprintf(label, sizeof label, " %X ", colour);
        scr_puts(static_cast<std::int16_t>(4 + colour * 4), 5, static_cast<std::uint8_t>(colour),
                 label);
        scr_puts(static_cast<std::int16_t>(4 + colour * 4), 6,
                 static_cast<std::uint8_t>((colour & 7) << 4 | 0x0F), label);
    }
    scr_puts(4, 7, 0x8F, " blink ");
    scr_puts(12, 7, 0x07, "normal 07 ");
    scr_puts(23, 7, 0x0F, "bright 0F ");
    scr_puts(34, 7, 0x70, "reverse 70");
    scr_puts(45, 7, 0x01, "underline 01");
}

// The list of keys, newest on top.
void show_key(int count, PcKey key, KeyCode code, std::string_view bytes) {
    static char lines[LIST_ROWS][LIST_W + 1];
    for (int row = LIST_ROWS - 1; row > 0; --row)
        std::memcpy(lines[row], lines[row - 1], LIST_W + 1);
    char *text = lines[0];
    int n = std::snprintf(text, LIST_W + 1, "#%-3d ascii %02X  scan %02X  code %-5d %-14s bytes",
                          count, key.ascii, key.scan, code, key_name(code));
    for (std::size_t i = 0; i < bytes.size() && n + 3 < LIST_W; ++i)
        n += std::snprintf(text + n, static_cast<std::size_t>(LIST_W + 1 - n), " %02X",
                           static_cast<unsigned char>(bytes[i]));
    for (int row = 0; row < LIST_ROWS; ++row) {
        const auto y = static_cast<std::int16_t>(LIST_Y + row);
        const std::uint8_t attr = row == 0 ? clr_field : clr_label;
        scr_fill(LIST_X, y, LIST_W, 1, attr, ' ');
        scr_puts(LIST_X, y, attr, lines[row]);
    }
}

void run(const vantorel::PlatformSession &session) {
    // The editor's display, so that every key reaches it as it reaches the
    // editor, Ctrl+C under the notice too.
    con_configure(vantorel::editor_console_settings);
    scr_init("");
    scr_fill(1, 1, 80, 25, clr_desk, static_cast<char>(clr_desk_char));
    char title[81];
    std::snprintf(title, sizeof title, "%*s", 49, "Vantorel key test");
    scr_status(1, 1, 80, title);
    scr_status(1, 25, 80, " Press keys to see their codes   /</E/s/c/> twice to quit");
    draw_colours();
    scr_box(2, 10, 78, 13, 2, " Keys ", 'C', 1, 'A');
    scr_puts(LIST_X, LIST_Y, clr_label, "Press a key.");
    const std::uint16_t shape = cur_hide();
    int escapes = 0;
    for (int count = 1; escapes < 2; ++count) {
        PcKey key{};
        while (!con_key_check(&key)) {
        }
        const KeyCode code = kbd_wait();
        escapes = code == KEY_ESC ? escapes + 1 : 0;
        show_key(count, key, code, session.raw_input());
    }
    cur_restore(shape);
    scr_fill(1, 1, 80, 25, 0x07, ' ');
}

} // namespace

int main() {
    return vantorel::run_on_platform("keytest", [](vantorel::PlatformSession &session) {
        run(session);
        return 0;
    });
}
