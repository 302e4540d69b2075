// The floor of the idle figures: the least a program can do that shows the
// marquee. It sleeps until the PC clock's reading is more than 10
// hundredths from the last step's (the marquee's own rule), writes the 26
// bytes of a typical step (a cursor move and 20 changed cells) and sleeps
// again: no keyboard, no screen of its own, nothing else awake. Given a
// size, it first writes a frame of that many bytes in one system call, the
// floor of the start-up figure.
//
//   idle_floor [FRAME_BYTES]    runs until killed
#include "console/pc_clock.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <sys/uio.h>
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

// A first frame of size bytes (the screen cleared, then blanks; at most
// 64 KB) in one system call, gathered from constant pieces so that the
// floor's own memory is not what the frame costs.
void write_frame(long size) {
    static constexpr char clear[] = "\x1b[H\x1b[2J";
    static constexpr auto blanks = [] {
        std::array<char, 256> b{};
        b.fill(' ');
        return b;
    }();
    iovec parts[258] = {{const_cast<char *>(clear), sizeof clear - 1}};
    int count = 1;
    for (long left = std::clamp(size, 0L, 65536L) - long{sizeof clear - 1}; left > 0;
         left -= long{blanks.size()})
        parts[count++] = iovec{const_cast<char *>(blanks.data()),
                               static_cast<std::size_t>(std::min(left, long{blanks.size()}))};
    [[maybe_unused]] const ssize_t n = writev(STDOUT_FILENO, parts, count);
}

} // namespace

int main(int argc, char **argv) {
    const vantorel::PcClock clock(platform_monotonic_us(), vantorel::platform_time_of_day_us());
    constexpr char step[] = "\x1b[4;39HCreated by : Quillm"; // 26 bytes
    static_assert(sizeof step - 1 == 26);
    int last = 0;
    // A frame shows the step of its moment: the next is a step later.
    if (argc > 1) {
        write_frame(std::atol(argv[1]));
        last = clock.hundredths(platform_monotonic_us());
    }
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
