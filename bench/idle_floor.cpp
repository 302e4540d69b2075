// The floor of the idle figures: the least a program can do that shows the
// marquee. It sleeps until the PC clock's reading is more than 10
// hundredths from the last step's (the marquee's own rule), writes the 26
// bytes of a typical step (a cursor move and 20 changed cells) and sleeps
// again: no keyboard, no screen of its own, nothing else awake.
//
//   idle_floor        runs until killed
#include "console/pc_clock.h"
#include "platform/platform.h"

#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace {

using vantorel::platform_monotonic_us;

void sleep_until(std::int64_t at_us) {
    for (std::int64_t now = platform_monotonic_us(); now < at_us; now = platform_monotonic_us()) {
        const std::int64_t left = at_us - now;
        timespec wait{static_cast<time_t>(left / 1'000'000),
                      static_cast<long>(left % 1'000'000) * 1000};
        nanosleep(&wait, nullptr);
    }
}

} // namespace

int main() {
    const vantorel::PcClock clock(platform_monotonic_us(), vantorel::platform_time_of_day_us());
    constexpr char step[] = "\x1b[4;39HCreated by : Quillm"; // 26 bytes
    static_assert(sizeof step - 1 == 26);
    int last = 0;
    for (;;) {
        const vantorel::IdleSpan span{static_cast<std::uint8_t>(std::max(0, last - 10)),
                                      static_cast<std::uint8_t>(std::min(99, last + 10))};
        const std::int64_t now = platform_monotonic_us();
        sleep_until(clock.wake_time(now, &span, 2'000'000));
        const int reading = clock.hundredths(platform_monotonic_us());
        if (reading < last - 10 || reading > last + 10) {
            [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, step, sizeof step - 1);
            last = reading;
        }
    }
}
