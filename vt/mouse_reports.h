// What a terminal's mouse report means to the emulated PC's pointer: the
// left button's press and release and the wheel; the other buttons, motion
// and anything else say nothing the editor answers. Pure.
#pragma once

#include "console/console.h"
#include "vt/key_decoder.h"

namespace vantorel {

// The kind of pointer event report stands for, in *kind; false when it
// stands for none. A press is a press here; whether it is the second of a
// double click is the caller's to tell (console/pointer_clicks.h).
bool pointer_kind_of(const MouseReport &report, PointerKind *kind);

} // namespace vantorel
