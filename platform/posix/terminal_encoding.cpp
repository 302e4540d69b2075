// The terminal's character set from LC_ALL, LC_CTYPE and LANG.
#include "platform/posix/terminal_encoding.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace vantorel {

Encoding terminal_encoding() {
    const LocaleVariables variables{std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                    std::getenv("LANG")};
    if (const std::optional<Encoding> named = encoding_for_locale_name(variables)) return *named;
    if (!std::setlocale(LC_CTYPE, "")) return Encoding::ascii;
    return encoding_for_codeset(nl_langinfo(CODESET));
}

} // namespace vantorel
