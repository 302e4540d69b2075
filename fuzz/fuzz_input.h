// The fuzz targets' input read as a stream of small numbers: every read
// past the end gives 0, so any input is a whole script.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantorel::fuzzing {

struct FuzzInput {
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    // Two bytes, the first the high one.
    unsigned word() {
        const unsigned high = byte();
        return high << 8 | byte();
    }
};

} // namespace vantorel::fuzzing
