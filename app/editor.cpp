// Start-up and shut-down of the editor.
#include "app/editor.h"

std::int16_t editor_main() { return 1; }
