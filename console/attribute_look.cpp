// A text attribute as a colour or a monochrome display shows it.
#include "console/attribute_look.h"

namespace vantorel {

AttributeLook attribute_look(std::uint8_t attr, bool mono) {
    AttributeLook look;
    look.blink = (attr & 0x80) != 0;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    if (!mono) {
        look.fg = static_cast<std::uint8_t>(fg);
        look.bg = static_cast<std::uint8_t>(bg);
        return look;
    }
    look.fg = 0;
    look.bg = 0;
    const bool intense = (fg & 0x08) != 0;
    const int colour = fg & 0x07;
    if (bg == 7) {
        look.reverse = true;
        look.bold = intense;
    } else if (colour == 0) {
        look.dim = intense;
        look.hidden = !intense;
    } else {
        look.underline = colour == 1;
        look.bold = intense;
    }
    return look;
}

} // namespace vantorel
