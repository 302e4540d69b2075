// The record being edited, and what is computed from its fields.
#include "app/pilot_record.h"

PilotRecord pilot;

std::int16_t experience_level(std::uint16_t points) {
    std::int16_t count = 0;
    while (count < 4 && experience_thresholds[count] <= points) ++count;
    return static_cast<std::int16_t>(count + 1);
}
