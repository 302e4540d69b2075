// The ranges of the editor's numeric fields, as options of fld_edit and
// form_field ("=min,max"). The tours' counts take theirs from
// tour_maximum, where each tour's number of operations is written once.
#pragma once

#include "app/pilot_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

inline constexpr const char *LEVEL_RANGE = "=0,8";       // a craft's training level
inline constexpr const char *SCORE_RANGE = "=0,9999999"; // any score: seven digits
inline constexpr const char *TOUR_RANGE = "=1,5";        // the current tour
inline constexpr const char *OPERATION_RANGE = "=0,20";  // the current operation

// A range "=0,maximum" for a maximum from 0 to 32767, as a string of its
// own.
struct RangeOption {
    char text[9] = "=0,";
};

constexpr RangeOption range_up_to(std::int16_t maximum) {
    RangeOption range;
    char digits[5] = {};
    int count = 0;
    for (int rest = maximum; count == 0 || rest > 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
    for (int i = 0; i < count; ++i) range.text[3 + i] = digits[count - 1 - i];
    return range;
}

// The range of each tour's count of operations completed, tour 1 first:
// "=0,12" to "=0,20".
inline constexpr auto tour_count_ranges = [] {
    std::array<RangeOption, std::size(tour_maximum)> ranges{};
    for (std::size_t t = 0; t < ranges.size(); ++t) ranges[t] = range_up_to(tour_maximum[t]);
    return ranges;
}();
