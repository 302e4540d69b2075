// xterm's button codes: bits 0-1 the button (3 for X10's release), 4, 8
// and 16 Shift, Meta and Ctrl, 32 motion, 64 the wheel (button 0 up, 1
// down).
#include "vt/mouse_reports.h"

namespace vantorel {
namespace {

constexpr std::uint32_t BUTTON = 3, MOTION = 32, WHEEL = 64, OTHER_BUTTONS = 128;

} // namespace

bool pointer_kind_of(const MouseReport &report, PointerKind *kind) {
    const std::uint32_t b = report.button;
    if (b & (MOTION | OTHER_BUTTONS)) return false;
    if (b & WHEEL) {
        if ((b & BUTTON) > 1) return false;
        *kind = (b & BUTTON) == 0 ? PointerKind::wheel_up : PointerKind::wheel_down;
        return true;
    }
    if (report.release) {
        // X10 tells no button in a release; SGR does, and only the left
        // button's counts.
        if ((b & BUTTON) != 0 && (b & BUTTON) != 3) return false;
        *kind = PointerKind::release;
        return true;
    }
    if ((b & BUTTON) != 0) return false;
    *kind = PointerKind::press;
    return true;
}

} // namespace vantorel
