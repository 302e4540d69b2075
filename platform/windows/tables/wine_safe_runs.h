// The order of console writes that wine's console shows in the right
// colours. Under wine in a terminal, every cell a WriteConsoleOutputW call
// changes is turned into terminal bytes, cell by cell, from the first cell
// of the call to its last; wine sends an attribute only where it differs
// from the one it sent last, and two of its translations are wrong:
//   (a) when the foreground becomes 7 it sends ESC [ m, which also puts the
//       terminal's own background back, and sends the background again
//       only if it differs from the one it sent last: 1Fh then 17h shows
//       the 17h cells as 07h, and the wrong background stays until the
//       background really changes;
//   (b) for exactly 07h it sends no background at all: 17h then 07h shows
//       the 07h cells on blue.
// A write that would go through such a change is split there, and the
// cell after the change written first on its own in a primer attribute
// that both changes translate right (07h before (a), 08h before (b)),
// then again in its own attribute. The primer cell shows only until the
// next write, a moment. Pure: no operating-system header, so the native
// test build checks it too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantorel {

// One WriteConsoleOutputW call for a row span: its cells from start (0 is
// the span's first) for length cells; a primer is the one cell at start,
// with its own character, in attribute primer.
struct WineWrite {
    int start = 0;
    int length = 0;
    std::optional<std::uint8_t> primer;
};

// True when wine, having last sent attribute sent, shows a cell written in
// attribute next in other colours.
bool wine_misshows(std::uint8_t sent, std::uint8_t next);

// The writes, in order, that show a row span of console attributes as they
// are, given the attribute wine last sent (the last cell written before,
// its colours shown right). One write of the whole span where nothing in
// it goes wrong; none for an empty span. After them, wine has last sent
// the span's last attribute.
std::vector<WineWrite> wine_safe_writes(std::span<const std::uint8_t> attributes,
                                        std::uint8_t sent);

} // namespace vantorel
