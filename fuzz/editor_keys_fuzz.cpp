// Fuzz target: the whole editor, each input byte a keystroke, after the
// pilot DEMO has been opened. Before every key the windows are checked (see
// check_screen), and the two pilot files must be as they were unless the
// key before was Y answering the save question: then the file of the pilot
// named in the name field holds the record in memory, followed by the tail
// it had.
//
// Bytes 32 to 255 are the keys that type those codes; bytes 0 to 31 stand
// for the keys without one of their own (cursor keys, Ctrl+Home and so
// on), keeping 8, 9, 13 and 27 for Backspace, Tab, Enter and Esc, and one
// of them for a pause in which the program finds no key a few times and the
// marquee moves on.
#include "editor_harness.h"

#include "app/pilot_record.h"
#include "console/headless.h"
#include "screen/keyboard.h"

#include <cstring>
#include <string>

using namespace vantorel;
using namespace vantorel::fuzzing;

namespace {

// What bytes 0 to 31 stand for: a negative code is minus a scan code, and
// the codes from 1000 are the items that are no plain key.
constexpr int KEY_F1 = -59;
constexpr int KEY_INS = -82;
constexpr int KEY_CTRL_LEFT = -115;
constexpr int RAW_BREAK = 1000; // Ctrl+Break: 0/0
constexpr int RAW_ALT_X = 1001; // 0/45
constexpr int PAUSE = 1002;     // four empty keyboard checks
// clang-format off
constexpr int specials[32] = {
    RAW_BREAK,     KEY_UP,       KEY_DOWN,     KEY_LEFT,      // 0-3
    KEY_RIGHT,     KEY_HOME,     KEY_END,      KEY_DEL,       // 4-7
    KEY_BACKSPACE, '\t',         KEY_PGUP,     KEY_PGDN,      // 8-11
    KEY_CTRL_HOME, KEY_ENTER,    KEY_CTRL_END, KEY_F1,        // 12-15
    1,             RAW_ALT_X,    KEY_INS,      KEY_CTRL_LEFT, // 16-19
    PAUSE,         KEY_UP,       KEY_DOWN,     KEY_ENTER,     // 20-23
    KEY_CTRL_HOME, KEY_CTRL_END, KEY_ESC,      KEY_ESC,       // 24-27
    'Y',           'N',          KEY_ENTER,    KEY_ESC,       // 28-31
};
// clang-format on

struct Pilot {
    const char *file;
    Bytes known; // what the file holds now
};
Pilot pilots[2] = {{"DEMO.plt", {}}, {"A.plt", {}}};
bool asked; // the last look saw the save question

Bytes demo_file() {
    Bytes b(PILOT_RECORD_SIZE + 40);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

Bytes short_file() {
    Bytes b(300);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(255 - i);
    return b;
}

// The pilot name the name field shows (trimmed), as a file name.
std::string named_file() {
    char field[9];
    screen_text(17, 7, 8, field);
    std::string name(field);
    name.erase(name.find_last_not_of(' ') + 1);
    return name + ".plt";
}

void after_key(int code) {
    const bool saved = asked && (code == 'Y' || code == 'y');
    asked = screen_shows("Save Changes To Pilot?");
    for (Pilot &p : pilots) {
        const Bytes now = read_file(p.file);
        if (now == p.known) continue;
        if (!saved) fail("%s changed without a save answered Y", p.file);
        p.known = now;
    }
    if (!saved) return;
    const std::string file = named_file();
    for (const Pilot &p : pilots) {
        if (file != p.file) continue;
        const Bytes &now = p.known;
        if (now.size() < PILOT_RECORD_SIZE ||
            std::memcmp(now.data(), pilot.bytes, PILOT_RECORD_SIZE) != 0)
            fail("%s after the save is not the record in memory", p.file);
        return;
    }
    fail("saved, but the name field names no pilot file: %s", file.c_str());
}

void add_key(std::uint8_t byte) {
    const int code = byte >= 32 ? byte : specials[byte];
    if (code == PAUSE) {
        headless::idle(4);
        return;
    }
    if (code == RAW_BREAK || code == RAW_ALT_X) {
        headless::raw(0, code == RAW_BREAK ? 0 : 45);
        headless::checkpoint([] {
            check_screen();
            after_key(0);
        });
        return;
    }
    key(code, [code] { after_key(code); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    enter_scratch();
    pilots[0].known = demo_file();
    pilots[1].known = short_file();
    for (const Pilot &p : pilots) write_file(p.file, p.known);
    // The tails past the record must survive every save; checked here once
    // the run is over, since a save only ever rewrites the first 1,706 bytes.
    const Bytes demo_tail(pilots[0].known.begin() + PILOT_RECORD_SIZE, pilots[0].known.end());
    asked = false;

    start_run();
    // Every reading of the clock moves it on by more than the marquee's
    // step, so each pause moves the marquee.
    headless::set_clock_step(11);
    for (const char *p = "DEMO"; *p; ++p) key(*p);
    key(KEY_ENTER);
    for (std::size_t i = 0; i < size; ++i) add_key(data[i]);
    run_editor(true);

    const Bytes demo = read_file("DEMO.plt");
    if (demo.size() != PILOT_RECORD_SIZE + demo_tail.size() ||
        !std::equal(demo_tail.begin(), demo_tail.end(), demo.begin() + PILOT_RECORD_SIZE))
        fail("DEMO.plt lost its tail");
    const std::size_t a_size = read_file("A.plt").size();
    if (a_size != 300 && a_size != PILOT_RECORD_SIZE) fail("A.plt is %zu bytes long", a_size);
    return 0;
}
