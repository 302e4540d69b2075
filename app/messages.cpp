// Message boxes about pilot files, and the wrapping of their lines.
#include "app/messages.h"

#include "dialogs/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vantorel {

char *wrap_text(char *out, std::size_t size, const char *text, int width) {
    std::size_t put = 0;
    auto append = [&](const char *from, std::size_t n) {
        n = std::min(n, size - 1 - put);
        std::memcpy(out + put, from, n);
        put += n;
    };
    const char *p = text;
    while (std::strlen(p) > static_cast<std::size_t>(width)) {
        // The last blank that leaves at most width characters before it.
        std::size_t cut = static_cast<std::size_t>(width);
        while (cut > 0 && p[cut] != ' ') --cut;
        const bool at_blank = cut > 0;
        if (!at_blank) cut = static_cast<std::size_t>(width);
        append(p, cut);
        append("\r", 1);
        p += cut;
        while (*p == ' ') ++p;
    }
    append(p, std::strlen(p));
    out[put] = '\0';
    return out;
}

void report(const char *headline, const char *detail, const char *last) {
    // A box shows at most 19 lines, each at most MESSAGE_WIDTH here.
    char wrapped[19 * (MESSAGE_WIDTH + 1)];
    char text[sizeof wrapped + 2 * (MESSAGE_WIDTH + 2)];
    wrap_text(wrapped, sizeof wrapped, detail, MESSAGE_WIDTH);
    std::snprintf(text, sizeof text, "%s\r%s%s%s", headline, wrapped, last ? "\r" : "",
                  last ? last : "");
    msg_box(BOX_CENTRED, BOX_ANY_KEY, "", text);
}

char *shortened_path(char *out, const char *path) {
    const std::size_t length = std::strlen(path);
    if (length <= static_cast<std::size_t>(MESSAGE_WIDTH))
        std::snprintf(out, MESSAGE_WIDTH + 1, "%s", path);
    else
        std::snprintf(out, MESSAGE_WIDTH + 1, "...%s", path + length - (MESSAGE_WIDTH - 3));
    return out;
}

} // namespace vantorel
