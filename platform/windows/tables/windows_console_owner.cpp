// Whose console window the program runs in.
#include "platform/windows/tables/windows_console_owner.h"

namespace vantorel {

bool console_closes_at_exit(unsigned long processes, bool wine) {
    return processes == 1 && !wine;
}

} // namespace vantorel
