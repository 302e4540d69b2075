// Telling double clicks from clicks.
#include "console/pointer_clicks.h"

namespace vantorel {

PointerKind ClickCounter::press(std::int16_t x, std::int16_t y, std::int64_t now_us) {
    const bool second = pending_ && x == x_ && y == y_ && now_us - at_us_ <= DOUBLE_CLICK_US;
    pending_ = !second;
    x_ = x;
    y_ = y;
    at_us_ = now_us;
    return second ? PointerKind::double_click : PointerKind::press;
}

} // namespace vantorel
