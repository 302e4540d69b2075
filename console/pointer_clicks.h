// Which presses of the pointer make a double click, for the drivers whose
// system reports only presses (a terminal's mouse reports): a press on the
// cell of the press before, within half a second of it. Plain arithmetic on
// the caller's clock.
#pragma once

#include "console/console.h"

#include <cstdint>

namespace vantorel {

class ClickCounter {
  public:
    // A press at cell (x, y) at now_us: press, or double_click when it is
    // the second of two; a third press begins again.
    PointerKind press(std::int16_t x, std::int16_t y, std::int64_t now_us);

  private:
    static constexpr std::int64_t DOUBLE_CLICK_US = 500'000;
    std::int16_t x_ = 0, y_ = 0;
    std::int64_t at_us_ = 0;
    bool pending_ = false; // a single press stands that a second may double
};

} // namespace vantorel
