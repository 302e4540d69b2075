// The editor's messages about pilot files: a centred box that waits for any
// key, its first line a headline, under it lines of detail wrapped at
// blanks so that nothing is cut however long the system's words are.
#pragma once

#include <cstddef>

namespace vantorel {

// The widest line of a centred message box.
inline constexpr int MESSAGE_WIDTH = 72;

// Copies text into out (size bytes) with a '\r' in place of the blank
// where each line of at most width characters ends; a word longer than a
// line is split. Returns out.
char *wrap_text(char *out, std::size_t size, const char *text, int width);

// Shows headline, detail wrapped to MESSAGE_WIDTH and, when not nullptr, a
// last line, centred, until a key is pressed.
void report(const char *headline, const char *detail, const char *last = nullptr);

// A path for a message line: itself, or its last MESSAGE_WIDTH - 3
// characters after "...". out holds MESSAGE_WIDTH + 1 bytes.
char *shortened_path(char *out, const char *path);

} // namespace vantorel
