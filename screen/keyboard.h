// Keyboard, cursor and beep. Every key the program reads passes through
// here; the code of the most recent one is kept in last_key.
#pragma once

#include "console/console.h"

#include <cstdint>

// A keystroke: its ASCII code when it has one (1-255), otherwise minus its
// scan code; 0 means no key.
using KeyCode = std::int16_t;

inline constexpr KeyCode KEY_BACKSPACE = 8;    // Backspace
inline constexpr KeyCode KEY_TAB = 9;          // Tab
inline constexpr KeyCode KEY_ENTER = 13;       // Enter
inline constexpr KeyCode KEY_ESC = 27;         // Esc
inline constexpr KeyCode KEY_HOME = -71;       // Home
inline constexpr KeyCode KEY_UP = -72;         // Up arrow
inline constexpr KeyCode KEY_PGUP = -73;       // Page Up
inline constexpr KeyCode KEY_LEFT = -75;       // Left arrow
inline constexpr KeyCode KEY_RIGHT = -77;      // Right arrow
inline constexpr KeyCode KEY_END = -79;        // End
inline constexpr KeyCode KEY_DOWN = -80;       // Down arrow
inline constexpr KeyCode KEY_PGDN = -81;       // Page Down
inline constexpr KeyCode KEY_DEL = -83;        // Del
inline constexpr KeyCode KEY_CTRL_END = -117;  // Ctrl+End
inline constexpr KeyCode KEY_CTRL_HOME = -119; // Ctrl+Home
inline constexpr KeyCode KEY_POINTER = -254;   // a pointer event (con_pointer() tells which)

// The code of the key most recently seen. kbd_poll writes it on every call;
// menus, fields and forms read it, and screens set it to 0 when they close.
extern KeyCode last_key;

// The code of the next waiting key, or 0 when none waits; the key stays
// queued. Sets last_key. A Ctrl+Break entry (ASCII 0, scan 0) is taken out
// of the queue and passed over, and so is a pasted key while pastes are
// not taken (kbd_take_paste): a paste never answers a question or picks
// from a menu.
KeyCode kbd_poll();

// Whether pasted keys are read: only while a field is being edited, which
// types them; false at start.
void kbd_take_paste(bool take);

// Whether pointer events are read (as KEY_POINTER, with con_pointer() for
// what and where): only by the routines that answer them (menus, lists,
// message boxes, fields), each while it waits; elsewhere kbd_poll drops
// them unseen, without a beep. A release is never read: a routine acts on
// the press. Returns the setting before, for the routine to put back.
bool kbd_take_pointer(bool take);

// Whether the key kbd_wait returned last came from a paste.
bool kbd_pasted();

// Waits for a key, calling the idle routine once after every empty poll,
// takes it out of the queue and returns its code (never 0), also left in
// last_key.
KeyCode kbd_wait();

// Waits as kbd_wait does, but leaves the key queued for the next read:
// its code (never 0), also left in last_key.
KeyCode kbd_wait_kept();

// The routine kbd_wait calls while no key is waiting; nullptr for none (the
// state at start). It must return at once and must not read the keyboard.
void kbd_set_idle(void (*idle)());

namespace vantorel {

// Pointer events read while this lives (kbd_take_pointer), as before after.
class PointerTaken {
  public:
    PointerTaken() : before_(kbd_take_pointer(true)) {}
    ~PointerTaken() { kbd_take_pointer(before_); }
    PointerTaken(const PointerTaken &) = delete;
    PointerTaken &operator=(const PointerTaken &) = delete;

  private:
    bool before_;
};

// Whether the pointer event e is a click (a press or a double click).
bool is_click(const PointerEvent &e);

// The key the wheel's step e stands for in a list: KEY_UP or KEY_DOWN; 0
// for every other event.
KeyCode wheel_key(const PointerEvent &e);

} // namespace vantorel

// Hides the cursor and returns the shape it had, for cur_restore.
std::uint16_t cur_hide();

// Sets the cursor shape to one that cur_hide returned.
void cur_restore(std::uint16_t shape);

// A 300 Hz tone for 150 ms; returns when it has sounded.
void beep();

// Back to the state at start: last_key 0, no idle routine, pastes and
// pointer events not taken. For tests.
void kbd_reset();
