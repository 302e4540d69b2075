// Reading keys through the BIOS keyboard services, and the cursor shape
// and speaker services around them.
#include "screen/keyboard.h"

#include "console/console.h"

KeyCode last_key = 0;

namespace {

void (*idle_routine)() = nullptr;
bool take_paste = false;   // pasted keys are read (a field is being edited)
bool take_pointer = false; // pointer events are read (a routine answers them)
bool last_pasted = false;  // the key kbd_wait gave last came from a paste

// Whether the program may read key now.
bool readable(const PcKey &key) {
    if (key.ascii == 0 && key.scan == 0) return false; // Ctrl+Break
    if (key.pasted && !take_paste) return false;
    if (con_is_pointer(key)) return take_pointer && con_pointer().kind != PointerKind::release;
    return true;
}

} // namespace

KeyCode kbd_poll() {
    last_key = 0;
    PcKey key{};
    for (;;) {
        if (!con_key_check(&key)) return 0;
        if (readable(key)) break;
        // The Ctrl+Break entry: no key, and nothing may wait behind it for
        // ever. A paste or a pointer event where none is taken: gone without
        // a word.
        con_key_read();
    }
    last_key = key.ascii != 0 ? static_cast<KeyCode>(key.ascii) : static_cast<KeyCode>(-key.scan);
    return last_key;
}

KeyCode kbd_wait_kept() {
    while (kbd_poll() == 0)
        if (idle_routine) idle_routine();
    return last_key;
}

KeyCode kbd_wait() {
    kbd_wait_kept();
    last_pasted = con_key_read().pasted;
    return last_key;
}

void kbd_take_paste(bool take) {
    take_paste = take;
}

bool kbd_pasted() {
    return last_pasted;
}

bool vantorel::is_click(const PointerEvent &e) {
    return e.kind == PointerKind::press || e.kind == PointerKind::double_click;
}

KeyCode vantorel::wheel_key(const PointerEvent &e) {
    if (e.kind == PointerKind::wheel_up) return KEY_UP;
    if (e.kind == PointerKind::wheel_down) return KEY_DOWN;
    return 0;
}

bool kbd_take_pointer(bool take) {
    const bool before = take_pointer;
    take_pointer = take;
    return before;
}

void kbd_set_idle(void (*idle)()) {
    idle_routine = idle;
}

std::uint16_t cur_hide() {
    const std::uint16_t shape = con_cursor_shape();
    con_set_cursor_shape(CON_CURSOR_HIDDEN);
    return shape;
}

void cur_restore(std::uint16_t shape) {
    con_set_cursor_shape(shape);
}

void beep() {
    con_tone(300, 150);
}

void kbd_reset() {
    last_key = 0;
    idle_routine = nullptr;
    take_paste = false;
    take_pointer = false;
    last_pasted = false;
}
