// The console's mouse records, as the console API documents them.
#include "platform/windows/tables/windows_mouse.h"

namespace vantorel {
namespace {

// dwButtonState and dwEventFlags bits (wincon.h's names).
constexpr std::uint32_t FROM_LEFT_1ST_BUTTON_PRESSED = 0x0001;
constexpr std::uint32_t MOUSE_MOVED = 0x0001;
constexpr std::uint32_t DOUBLE_CLICK = 0x0002;
constexpr std::uint32_t MOUSE_WHEELED = 0x0004;
constexpr std::uint32_t MOUSE_HWHEELED = 0x0008;

} // namespace

bool pointer_for_console(const ConsoleMouse &record, bool *left_down, PointerKind *kind) {
    const bool left = (record.buttons & FROM_LEFT_1ST_BUTTON_PRESSED) != 0;
    if (record.flags & MOUSE_HWHEELED) return false;
    if (record.flags & MOUSE_WHEELED) {
        // The wheel's turn is the high word, signed: away from the user is up.
        const auto delta = static_cast<std::int16_t>(record.buttons >> 16);
        if (delta == 0) return false;
        *kind = delta > 0 ? PointerKind::wheel_up : PointerKind::wheel_down;
        return true;
    }
    if (record.flags & DOUBLE_CLICK) {
        *left_down = left;
        if (!left) return false;
        *kind = PointerKind::double_click;
        return true;
    }
    if (record.flags & MOUSE_MOVED) return false;
    const bool was = *left_down;
    *left_down = left;
    if (left == was) return false; // another button changed
    *kind = left ? PointerKind::press : PointerKind::release;
    return true;
}

} // namespace vantorel
