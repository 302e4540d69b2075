// Fuzz target: the scan of a directory for the pilots the name field can
// reach, over entries of any bytes, lengths and case, through the file
// table's list_names as every platform hands them over. The input: a byte
// that makes up entries (N0000.plt, n0001.PLT, ...) when it is 240 or
// more, 200 for each step past 240, so that the list's limit is reached;
// then zero-ended parts: the text typed before Tab (its first 8 bytes, as
// the field holds) and every entry after it.
//
// The names kept must be exactly those a plain model takes: NAME.plt
// (.plt in any case) with 1 to 8 characters of codes 33 to 128, no blank
// and nothing of a path in NAME, in capitals, each once, in byte order,
// the lowest 1,000 where there are more. The search for the next name
// beginning with the typed text, from places in the list, must find the
// first such name from there (wrapping round), or say there is none.
#include "finding.h"

#include "app/pilot_file.h"
#include "app/pilot_names.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

std::vector<std::string> entries;

PilotFileCalls listing_calls() {
    PilotFileCalls calls = platform_pilot_file_calls;
    calls.list_names = [](void (*each)(const char *, void *), void *context) {
        for (const std::string &entry : entries) each(entry.c_str(), context);
        return true;
    };
    return calls;
}
const PilotFileCalls listing = listing_calls();

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The name field's name for a directory entry, or "" when it has none.
std::string model_name(const std::string &entry) {
    if (entry.size() < 5) return "";
    std::string extension = entry.substr(entry.size() - 4);
    for (char &c : extension) c = upper(c);
    if (extension != ".PLT" || entry.size() > 12) return "";
    std::string name = entry.substr(0, entry.size() - 4);
    for (char &c : name) {
        c = upper(c);
        const auto code = static_cast<unsigned char>(c);
        if (code < 33 || code > 128 || c == '/' || c == '\\') return "";
    }
    return name;
}

bool begins_with(const std::string &name, const std::string &start) {
    if (name.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (upper(name[i]) != upper(start[i])) return false;
    return true;
}

// From the first, the last and the middle name, from past the end, and
// from where the typed text's first byte points.
void check_search(const PilotNames &list, const std::string &typed) {
    const int last = list.count - 1;
    const int pointed = typed.empty() ? 0 : static_cast<unsigned char>(typed[0]) % (list.count + 1);
    for (const int from : {0, last / 2, last, list.count, pointed}) {
        if (from < 0) continue;
        int want = -1;
        for (int k = 0; k < list.count && want < 0; ++k) {
            const int i = (from + k) % list.count;
            if (begins_with(list.names[i], typed)) want = i;
        }
        const int got = first_name_beginning(list.names, list.count, typed.c_str(), from);
        if (got != want) fail("from %d the search found %d, not %d", from, got, want);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    entries.clear();
    const unsigned made = data[0] < 240 ? 0 : (data[0] - 240u) * 200;
    for (unsigned i = 0; i < made; ++i) {
        char entry[16];
        std::snprintf(entry, sizeof entry, i % 2 ? "n%04u.PLT" : "N%04u.plt", i);
        entries.emplace_back(entry);
    }
    std::vector<std::string> parts(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    const std::string typed = parts[0].substr(0, 8);
    entries.insert(entries.end(), parts.begin() + 1, parts.end());

    static PilotNames list;
    pilot_file_calls = &listing;
    scan_pilot_names(&list);
    pilot_file_calls = &platform_pilot_file_calls;

    std::set<std::string> model;
    for (const std::string &entry : entries)
        if (std::string name = model_name(entry); !name.empty()) model.insert(name);
    if (list.count != static_cast<int>(std::min<std::size_t>(model.size(), MAX_PILOT_NAMES)))
        fail("%d names kept of %zu", list.count, model.size());
    auto want = model.begin();
    for (int i = 0; i < list.count; ++i, ++want)
        if (list.names[i] != *want)
            fail("name %d is \"%s\", not \"%s\"", i, list.names[i], want->c_str());
    check_search(list, typed);
    return 0;
}
