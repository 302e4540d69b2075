// A Windows console's mouse records as the emulated PC's pointer events:
// the left button's press, release and double click, and the wheel. Pure:
// no operating-system header, so the native test build checks it too; the
// record's fields come in as plain numbers.
#pragma once

#include "console/console.h"

#include <cstdint>

namespace vantorel {

// The fields of a MOUSE_EVENT_RECORD that matter: dwButtonState,
// dwEventFlags and dwMousePosition (0-based cells of the screen buffer).
struct ConsoleMouse {
    std::uint32_t buttons = 0;
    std::uint32_t flags = 0;
    std::int16_t x = 0, y = 0;
};

// The kind of pointer event record stands for, in *kind; false when it
// stands for none (a move, another button, the horizontal wheel).
// *left_down is the left button as the records before left it, and is kept
// up to date, so that a change of buttons is told a press or a release.
bool pointer_for_console(const ConsoleMouse &record, bool *left_down, PointerKind *kind);

} // namespace vantorel
