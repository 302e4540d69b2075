// Screen rectangles: copied out into a save buffer and back, and shifted by
// one cell. Windows save what they will cover and give it back when they
// close, so nothing is ever redrawn from a model.
//
// A save buffer holds the rectangle row by row, top row first, each cell two
// bytes (character, attribute), with no header: width x height x 2 bytes.
// Cells of a rectangle that lie off the 80x25 screen are not copied (their
// bytes in the buffer are left as they are).
#pragma once

#include <cstdint>
#include <memory>

// Copies the rectangle into buffer, which must hold width x height x 2 bytes.
void scr_save(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
              std::uint8_t *buffer);

// Copies buffer back into the rectangle: the same x, y, width and height it
// was saved with.
void scr_restore(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                 const std::uint8_t *buffer);

// Shifts the rectangle's content by one cell: 'U' up, 'D' down, 'L' left,
// 'R' right (upper case only; anything else does nothing). Nothing is
// cleared: the row or column the content leaves shows twice until the
// caller draws over it.
void scr_scroll(char direction, std::int16_t x, std::int16_t y, std::int16_t width,
                std::int16_t height);

// The directions scr_scroll takes.
inline constexpr char SCROLL_UP = 'U';
inline constexpr char SCROLL_DOWN = 'D';
inline constexpr char SCROLL_LEFT = 'L';
inline constexpr char SCROLL_RIGHT = 'R';

namespace vantorel {

// A rectangle saved into a heap buffer of width x height x 2 bytes when the
// object is made, and restored and freed when it goes, on every way out of
// the window that owns it; the console is told of it as an open window
// (con_window_opened) meanwhile. If the heap cannot supply the buffer,
// saved() is false and nothing is ever restored.
class SavedRect {
  public:
    SavedRect(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height);
    ~SavedRect();
    SavedRect(const SavedRect &) = delete;
    SavedRect &operator=(const SavedRect &) = delete;

    bool saved() const { return buffer_ != nullptr; }

  private:
    std::int16_t x_, y_, width_, height_;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

} // namespace vantorel
