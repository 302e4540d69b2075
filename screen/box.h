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

// The codes scr_box takes. Frame styles:
inline constexpr std::int16_t FRAME_SINGLE = 1;
inline constexpr std::int16_t FRAME_DOUBLE = 2; // any style but 1
// Alignments of a title (bar_menu aligns its items by the same letters):
inline constexpr char ALIGN_CENTRE = 'C';
inline constexpr char ALIGN_LEFT = 'L';
inline constexpr char ALIGN_RIGHT = 'R';
// Colour schemes (clr_<letter>_title, _frame and _window):
inline constexpr char SCHEME_WINDOW = 'A';  // the editor's windows
inline constexpr char SCHEME_MESSAGE = 'E'; // message boxes
inline constexpr char SCHEME_CREDIT = 'H';  // the credit box of the main screen
inline constexpr char SCHEME_I = 'I';       // not used by the editor
inline constexpr char SCHEME_M = 'M';       // not used by the editor
