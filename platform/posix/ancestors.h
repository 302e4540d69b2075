// The program's ancestors, where the system tells (Linux's /proc): which
// terminal multiplexer is nearest above it, so that GNU screen started
// inside tmux, or tmux inside GNU screen, is known for the inner one.
#pragma once

#include "vt/caps.h"

namespace vantorel {

// The nearest tmux or GNU screen among the process's ancestors; none where
// there is none or the system does not tell. Reads at most 64 generations.
Multiplexer nearest_multiplexer_ancestor();

} // namespace vantorel
