// The terminal's character set, as the locale of the environment names it.
#pragma once

#include "vt/encoding.h"

namespace vantorel {

// The encoding of the terminal the program runs in: what the locale's name
// says (encoding_for_locale_name), and where the name alone cannot say, the
// codeset of the system's locale of that name; ASCII where the system has
// no such locale. The name decides UTF-8 without the system, so a static
// program, which cannot load locale files, shows UTF-8 where the name says
// so. May set the process's LC_CTYPE locale from the environment.
Encoding terminal_encoding();

} // namespace vantorel
