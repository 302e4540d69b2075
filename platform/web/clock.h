// The page's clocks, which the page driver keeps the PC's time with.
#pragma once

#include "console/pc_clock.h"

#include <cstdint>

namespace vantorel {

// Microseconds of the page's monotonic clock (performance.now()).
std::int64_t monotonic_us();

// The PC clock of this page: the local time of day now, on the monotonic
// clock.
PcClock pc_clock_now();

} // namespace vantorel
