// Which files of a directory are pilots the name field can reach, and the
// names it would type for them.
#include "app/pilot_names.h"

#include "app/pilot_file.h"
#include "console/cp437.h"
#include "text/strings.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vantorel {
namespace {

constexpr const char EXTENSION_CAPITALS[] = ".PLT";
constexpr std::size_t EXTENSION_SIZE = sizeof EXTENSION_CAPITALS - 1;

bool same_ignoring_case(const char *a, const char *b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (str_upper(static_cast<unsigned char>(a[i])) !=
            str_upper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool less_by_bytes(const char *a, const char *b) {
    return std::strcmp(a, b) < 0; // strcmp compares as unsigned char
}

// Kept sorted as names come: each goes in at its place, found by binary
// search, which also finds its twin when it has one.
void add_listed(const char *file, void *context) {
    auto *list = static_cast<PilotNames *>(context);
    PilotName name;
    if (pilot_name_of_file(file, name) != FileNameKind::pilot) return;
    PilotName *begin = list->names;
    PilotName *end = list->names + list->count;
    PilotName *at = std::lower_bound(
        begin, end, name, [](const PilotName &a, const char *b) { return less_by_bytes(a, b); });
    if (at != end && std::strcmp(*at, name) == 0) return;
    // A full list keeps the lowest names: the highest gives way.
    if (list->count == MAX_PILOT_NAMES) {
        if (at == end) return;
        --list->count;
        --end;
    }
    std::memmove(at + 1, at, static_cast<std::size_t>(end - at) * sizeof(PilotName));
    std::memcpy(*at, name, sizeof name);
    ++list->count;
}

} // namespace

FileNameKind pilot_name_of_file(const char *file, PilotName out) {
    bool whole = true;
    const std::string spelled = cp437_file_name(file, true, &whole);
    const std::size_t length = spelled.size();
    if (length <= EXTENSION_SIZE ||
        spelled.compare(length - EXTENSION_SIZE, EXTENSION_SIZE, EXTENSION_CAPITALS) != 0)
        return FileNameKind::not_plt;
    const std::size_t stem = length - EXTENSION_SIZE;
    if (stem > 8) return FileNameKind::too_long;
    if (!whole) return FileNameKind::untypable;
    for (std::size_t i = 0; i < stem; ++i) {
        const int ch = static_cast<unsigned char>(spelled[i]);
        if (ch == ' ') return FileNameKind::blank;
        if (ch < 33 || ch > 128 || ch == '/' || ch == '\\') return FileNameKind::untypable;
        out[i] = spelled[i];
    }
    out[stem] = '\0';
    return FileNameKind::pilot;
}

const char *file_name_problem(FileNameKind kind) {
    switch (kind) {
    case FileNameKind::pilot: return "";
    case FileNameKind::not_plt: return "the name of a pilot file ends in .plt";
    case FileNameKind::too_long: return "a pilot name is at most 8 characters long";
    case FileNameKind::blank: return "a pilot name holds no blank";
    case FileNameKind::untypable: break;
    }
    return "the name holds a character the pilot name field cannot type";
}

void scan_pilot_names(PilotNames *out) {
    out->count = 0;
    if (!pilot_file_calls->list_names(add_listed, out)) out->count = 0;
}

int first_name_beginning(const PilotName *names, int count, const char *start, int from) {
    const std::size_t n = std::strlen(start);
    for (int k = 0; k < count; ++k) {
        const int i = (from + k) % count;
        if (std::strlen(names[i]) >= n && same_ignoring_case(names[i], start, n)) return i;
    }
    return -1;
}

} // namespace vantorel
