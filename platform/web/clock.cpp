// The page's monotonic clock and the local time of day, from the browser.
#include "platform/platform.h"

#include <emscripten.h>

// Microseconds since the local midnight, from the browser's Date.
EM_JS(double, page_time_of_day_us, (), {
    var now = new Date();
    var seconds = (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds();
    return seconds * 1e6 + now.getMilliseconds() * 1e3;
});

namespace vantorel {

std::int64_t platform_monotonic_us() {
    return static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
}

std::int64_t platform_time_of_day_us() {
    return static_cast<std::int64_t>(page_time_of_day_us());
}

} // namespace vantorel
