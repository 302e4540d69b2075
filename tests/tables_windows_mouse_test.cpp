// A Windows console's mouse records as pointer events: presses and
// releases of the left button alone, its double click, the wheel's turns;
// moves, other buttons and the horizontal wheel are none.
#include "platform/windows/tables/windows_mouse.h"

#include <gtest/gtest.h>

namespace vantorel::test {
namespace {

constexpr std::uint32_t LEFT = 0x1, RIGHT = 0x2, MIDDLE = 0x4;
constexpr std::uint32_t MOVED = 0x1, DOUBLE = 0x2, WHEELED = 0x4, HWHEELED = 0x8;

TEST(WindowsMouse, TheLeftButtonAndTheWheelArePointerEvents) {
    struct Step {
        std::uint32_t buttons, flags;
        bool event;
        PointerKind kind;
    };
    // One session of records, in order: the left button's state carries
    // from one to the next.
    constexpr Step steps[] = {
        {LEFT, 0, true, PointerKind::press},
        {LEFT, MOVED, false, PointerKind::press},     // a drag moves: nothing
        {LEFT | RIGHT, 0, false, PointerKind::press}, // the right one too: not the left's change
        {RIGHT, 0, true, PointerKind::release},
        {0, 0, false, PointerKind::press},
        {MIDDLE, 0, false, PointerKind::press},
        {0, 0, false, PointerKind::press},
        {LEFT, 0, true, PointerKind::press},
        {0, 0, true, PointerKind::release},
        {LEFT, DOUBLE, true, PointerKind::double_click},
        {0, 0, true, PointerKind::release},
        {0x00780000, WHEELED, true, PointerKind::wheel_up},   // +120
        {0xFF880000, WHEELED, true, PointerKind::wheel_down}, // -120
        {0x00780000, HWHEELED, false, PointerKind::press},
        {0, MOVED, false, PointerKind::press},
    };
    bool left = false;
    int n = 0;
    for (const Step &s : steps) {
        PointerKind kind = PointerKind::press;
        const bool event =
            pointer_for_console(ConsoleMouse{s.buttons, s.flags, 3, 4}, &left, &kind);
        EXPECT_EQ(event, s.event) << "record " << n;
        if (s.event) {
            EXPECT_EQ(kind, s.kind) << "record " << n;
        }
        ++n;
    }
}

} // namespace
} // namespace vantorel::test
