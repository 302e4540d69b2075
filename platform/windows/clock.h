// The Windows clocks the console driver keeps time with.
#pragma once

#include "console/pc_clock.h"

#include <cstdint>

namespace vantorel {

// Microseconds of the performance counter, which never goes back.
std::int64_t monotonic_us();

// The PC clock of this machine: the local time of day now, on the
// monotonic clock.
PcClock pc_clock_now();

} // namespace vantorel
