// Fuzz target: any file of 0 to 4,096 bytes as the pilot DEMO. It is
// opened, every screen is shown (Historical Combat scrolled through to its
// last row) and confirmed where its values allow, and the pilot is saved.
// The file must then hold what it held before, but for the bytes of the
// fields a screen confirmed, which must hold what that screen writes; it
// must be 1,706 bytes long at least and keep any bytes past 1,706.
//
// The expected bytes are worked out here from the file alone, at the
// record's offsets, without the editor's own record code.
#include "editor_harness.h"

#include "screen/keyboard.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace vantorel::fuzzing;

namespace {

constexpr std::size_t record_size = 1706;
constexpr std::size_t max_file = 4096;

std::int8_t s8(const Bytes &r, std::size_t at) {
    return static_cast<std::int8_t>(r[at]);
}

std::uint16_t u16(const Bytes &r, std::size_t at) {
    return static_cast<std::uint16_t>(r[at] | r[at + 1] << 8);
}

std::int32_t s32(const Bytes &r, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(r[at]) | static_cast<std::uint32_t>(r[at + 1]) << 8 |
        static_cast<std::uint32_t>(r[at + 2]) << 16 | static_cast<std::uint32_t>(r[at + 3]) << 24);
}

void put16(Bytes &r, std::size_t at, std::uint16_t v) {
    r[at] = static_cast<std::uint8_t>(v);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Whether a stored number shows in a field of that width; one too wide
// shows as '*' and, left without typing, is kept as it is, unchecked.
bool fits(std::int32_t v, int width) {
    return static_cast<int>(std::to_string(v).size()) <= width;
}

// Enter leaves a number's field without an Entry Error box: it is in range,
// or too wide to be shown and so kept.
bool enter_leaves(std::int32_t v, std::int32_t lo, std::int32_t hi, int width) {
    return (v >= lo && v <= hi) || !fits(v, width);
}

// Enter on an item of a choice screen whose bar started on the stored value
// plus 1, or on item 1 when no item stands for it.
std::uint8_t chosen(std::int8_t stored, int items) {
    return stored >= 0 && stored < items ? static_cast<std::uint8_t>(stored) : 0;
}

// The tour of the screens, and what it does to the record: record is the
// file's first 1,706 bytes (zero past a short file's end).
void tour(Bytes &record) {
    // Status Change and Rank Change: Enter on the item the bar starts on.
    keys({'S', KEY_ENTER});
    record[2] = chosen(s8(record, 2), 3);
    keys({'R', KEY_ENTER});
    record[3] = chosen(s8(record, 3), 6);

    // Experience Level: Enter on the level shown stores its lowest value.
    keys({'E', KEY_ENTER});
    static constexpr std::uint16_t thresholds[4] = {20000, 35000, 50000, 65535};
    int level = 0;
    while (level < 4 && thresholds[level] <= u16(record, 8)) ++level;
    put16(record, 8, level == 0 ? 0 : thresholds[level - 1]);

    // Medals Awarded: Ctrl+End, Enter confirms all six as shown (Y or N).
    keys({'M', KEY_CTRL_END, KEY_ENTER});
    for (std::size_t at : {10, 11, 12, 13, 14, 17}) record[at] = record[at] != 0 ? 1 : 0;

    // Proving Grounds: Enter on the last score confirms the values as read,
    // which changes no byte; a score out of range is refused, and Esc then
    // leaves the form.
    keys({'P', KEY_CTRL_END, KEY_ENTER});
    if (!enter_leaves(s32(record, 38 + 4 * 3), 0, 9999999, 7)) keys({KEY_ESC});

    // Historical Combat: the first row confirmed as shown (its patch mark
    // becomes 1 or 0) unless its score is out of range; then down to the
    // last row and out, which writes every row back as it stands.
    keys({'H', KEY_ENTER, KEY_ENTER});
    if (enter_leaves(s32(record, 160), 0, 9999999, 7)) {
        keys({KEY_ENTER});
        record[544] = record[544] != 0 ? 1 : 0;
    } else {
        keys({KEY_ESC});
    }
    for (int i = 0; i < 23; ++i) keys({KEY_DOWN});
    keys({KEY_ESC});

    // Tour Of Duty: confirmed from its last field when that count is in
    // range; every tour's state and index are then derived from its count.
    keys({'T', KEY_CTRL_END, KEY_ENTER});
    const std::int8_t last_count = s8(record, 752 + 4);
    if (!enter_leaves(last_count, 0, 20, 2)) {
        keys({KEY_ESC});
        return;
    }
    static constexpr std::int8_t maximum[5] = {12, 12, 14, 20, 20};
    for (std::size_t t = 0; t < 5; ++t) {
        const std::int8_t done = s8(record, 752 + t);
        const bool complete = done == maximum[t];
        record[736 + t] = complete ? 3 : 1;
        record[744 + t] = static_cast<std::uint8_t>(complete ? done - 1 : done);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > max_file) return -1;
    const Bytes file(data, data + size);
    enter_scratch();
    write_file("DEMO.plt", file);
    start_run();

    Bytes record(file.begin(), file.begin() + static_cast<long>(std::min(size, record_size)));
    record.resize(record_size, 0);
    for (const char *p = "DEMO"; *p; ++p) key(*p);
    key(KEY_ENTER);
    tour(record);
    // Until the save question is answered the file stays as it was.
    key(KEY_ESC, [&file] {
        if (!screen_shows("Save Changes To Pilot?")) fail("no save question after the main menu");
        if (read_file("DEMO.plt") != file) fail("the file changed before the save");
    });
    keys({'Y', KEY_ESC});
    run_editor(false);

    Bytes want = record;
    if (size > record_size) want.insert(want.end(), file.begin() + record_size, file.end());
    const Bytes saved = read_file("DEMO.plt");
    if (saved.size() != want.size()) fail("saved %zu bytes, want %zu", saved.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        if (saved[i] != want[i])
            fail("byte %zu saved as %u, want %u (was %u)", i, saved[i], want[i],
                 i < size ? file[i] : 0);
    return 0;
}
