// The Ctrl forms of the keys the Linux console sends alike with and without
// Ctrl.
#include "platform/posix/tables/linux_keys.h"

#include "console/pc_keys.h"

namespace vantorel {
namespace {

// Columns: the key's scan code alone, with Ctrl held.
struct CtrlForm {
    std::uint8_t plain;
    std::uint8_t ctrl;
};

constexpr CtrlForm ctrl_forms[] = {
    {SCAN_UP, SCAN_CTRL_UP},           {SCAN_DOWN, SCAN_CTRL_DOWN},
    {SCAN_RIGHT, SCAN_CTRL_RIGHT},     {SCAN_LEFT, SCAN_CTRL_LEFT},
    {SCAN_HOME, SCAN_CTRL_HOME},       {SCAN_END, SCAN_CTRL_END},
    {SCAN_INSERT, SCAN_CTRL_INSERT},   {SCAN_DELETE, SCAN_CTRL_DELETE},
    {SCAN_PAGE_UP, SCAN_CTRL_PAGE_UP}, {SCAN_PAGE_DOWN, SCAN_CTRL_PAGE_DOWN},
};

} // namespace

PcKey with_console_modifiers(PcKey key, unsigned held) {
    if (key.ascii != 0 || !(held & CONSOLE_HELD_CTRL)) return key;
    for (const CtrlForm &form : ctrl_forms)
        if (key.scan == form.plain) return PcKey{0, form.ctrl};
    return key;
}

} // namespace vantorel
