// The row spans split where wine's console would show the wrong colours.
#include "platform/windows/tables/wine_safe_runs.h"

namespace vantorel {
namespace {

int foreground(std::uint8_t attribute) {
    return attribute & 0x0F;
}
int background(std::uint8_t attribute) {
    return attribute >> 4;
}

// The primer before next: 07h turns (a) into a background change after
// ESC [ m; 08h, a foreground other than 7, makes wine send ESC [ m for the
// 07h after it, which (b) left out.
std::uint8_t primer_for(std::uint8_t next) {
    return next == 0x07 ? 0x08 : 0x07;
}

} // namespace

bool wine_misshows(std::uint8_t sent, std::uint8_t next) {
    if (next == sent || foreground(next) != 7) return false;
    if (next == 0x07) return foreground(sent) == 7;
    return foreground(sent) != 7 && background(next) == background(sent);
}

std::vector<WineWrite> wine_safe_writes(std::span<const std::uint8_t> attributes,
                                        std::uint8_t sent) {
    std::vector<WineWrite> writes;
    int start = 0;
    const int count = static_cast<int>(attributes.size());
    for (int i = 0; i < count; ++i) {
        if (wine_misshows(sent, attributes[i])) {
            if (i > start) writes.push_back({start, i - start, std::nullopt});
            writes.push_back({i, 1, primer_for(attributes[i])});
            start = i;
        }
        sent = attributes[i];
    }
    if (count > start) writes.push_back({start, count - start, std::nullopt});
    return writes;
}

} // namespace vantorel
