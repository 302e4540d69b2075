// How a PC display shows a text attribute byte, for every driver that shows
// the screen in its own way (terminal renditions, console window colours).
// A colour display shows the foreground (16 colours), the background (8)
// and the blink bit. A monochrome display turns the same byte into a look:
// 07 normal, 0F bright, 70 reverse, 7F reverse and bright, 08 dim,
// foreground 1 (01, 09) underlined, 00 invisible; bit 7 blinks.
#pragma once

#include <cstdint>

namespace vantorel {

// The look of one attribute. On a colour display fg and bg are PC colours
// and the flags but blink are false; on a monochrome one fg and bg are 0
// and the flags carry the look.
struct AttributeLook {
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool reverse = false;
    bool blink = false;
    bool hidden = false;

    friend bool operator==(const AttributeLook &, const AttributeLook &) = default;
};

// The look of attr on a colour display, or on a monochrome one.
AttributeLook attribute_look(std::uint8_t attr, bool mono);

} // namespace vantorel
