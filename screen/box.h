// Window frames: a single- or double-line frame in code page 437 line
// characters, a blank interior, a title set into the top line, and a
// shadow, in the colours of one window scheme.
#pragma once

#include <cstdint>

// Draws a window of width x height cells (frame included) from (x, y):
// style 1 a single line, any other a double line; title ("" for none) in
// the top line, aligned by align ('C', 'L', 'R', either case); shadow
// nonzero darkens the two columns to the right and the row below (the
// characters stay readable); scheme picks the colours: 'A', 'E', 'H', 'I',
// 'M', or any other letter. The caller saves width + 2 by height + 1 cells
// beforehand if it wants them back. Widths above 80 are drawn as 80.
void scr_box(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
             std::int16_t style, const char *title, char align, char shadow, char scheme);
