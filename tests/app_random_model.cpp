// The random sessions' choice of keys and their model. Offsets, ranges, hot
// keys and editing rules are written out here as the screens present them,
// so that a fault in the editor's own tables or field code shows up as a
// difference.
#include "app_random_model.h"

#include "app/pilot_record.h"
#include "console/headless.h"
#include "screen/keyboard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <strings.h>

namespace vantorel::test::random_session {

namespace {

constexpr int KEY_F1 = -59;

// Keys that no menu, list or save question acts on: letters that are no
// item's hot key, digits, blanks and keys without an ASCII code.
constexpr int ignored_keys[] = {'b',      'D',       'j',           'Q',         'u',      'W',
                                'x',      'Z',       '0',           '7',         '\t',     ' ',
                                KEY_LEFT, KEY_RIGHT, KEY_HOME,      KEY_END,     KEY_PGUP, KEY_PGDN,
                                KEY_DEL,  KEY_F1,    KEY_CTRL_HOME, KEY_CTRL_END};

// The same but for the keys that page the Historical Combat list.
constexpr int ignored_in_historical[] = {
    'b', 'D',  'j', 'Q',      'u',       'W',     'x',    'Z',           '0',
    '7', '\t', ' ', KEY_LEFT, KEY_RIGHT, KEY_DEL, KEY_F1, KEY_CTRL_HOME, KEY_CTRL_END};

// Keys a field refuses with a message box, which the next key closes.
constexpr int refused_in_numbers[] = {'a', 'Q', '.', '+', '\t', 1, 200};
constexpr int refused_in_marks[] = {'x', '1', '-', '\t', 200};
constexpr int refused_in_names[] = {1, 31, 200, 255};

// Experience points at which Officer, Veteran, Ace and Top Ace begin.
constexpr std::uint16_t thresholds[4] = {20000, 35000, 50000, 65535};

// Tour Of Duty: the operations of each tour.
constexpr std::int16_t tour_max[5] = {12, 12, 14, 20, 20};

// Medal bytes in the order of the Medals Awarded form.
constexpr std::size_t medal_at[6] = {10, 11, 12, 13, 14, 17};

// Pilot names typed, and the files they find.
constexpr const char *pilot_names[] = {"ALPHA", "BRAVO", "CHARLIE", "ECHO"};
constexpr const char *missing_names[] = {"NOPE", "ZULU", " "};

template <typename T, std::size_t N> T pick(Rng &rng, const T (&from)[N]) {
    return from[rng.below(static_cast<int>(N))];
}

std::string key_name(int code) {
    switch (code) {
    case KEY_ENTER: return "<Enter>";
    case KEY_ESC: return "<Esc>";
    case KEY_UP: return "<Up>";
    case KEY_DOWN: return "<Down>";
    case KEY_LEFT: return "<Left>";
    case KEY_RIGHT: return "<Right>";
    case KEY_HOME: return "<Home>";
    case KEY_END: return "<End>";
    case KEY_DEL: return "<Del>";
    case KEY_BACKSPACE: return "<BS>";
    case KEY_PGUP: return "<PgUp>";
    case KEY_PGDN: return "<PgDn>";
    case KEY_CTRL_HOME: return "<^Home>";
    case KEY_CTRL_END: return "<^End>";
    default: break;
    }
    char out[16];
    if (code > 32 && code < 127 && code != '<')
        std::snprintf(out, sizeof out, "%c", code);
    else
        std::snprintf(out, sizeof out, "<%d>", code);
    return out;
}

// The decimal reading of a number's text: blanks, a sign, digits up to the
// first other character; no digits reads 0, and the 32-bit ends stop it.
std::int32_t read_long(const std::string &text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min(v * 10 + (text[i] - '0'), 2147483648LL);
    return static_cast<std::int32_t>(negative ? -v : std::min(v, 2147483647LL));
}

// The name as the name window trims it: every code from 1 to 32 removed.
std::string trimmed(const std::string &name) {
    std::string out;
    for (char c : name)
        if (static_cast<unsigned char>(c) > 32) out += c;
    return out;
}

} // namespace

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct Record {
    Bytes b;
    std::int8_t s8(std::size_t at) const { return static_cast<std::int8_t>(b[at]); }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
    }
    std::int32_t s32(std::size_t at) const {
        std::uint32_t v = 0;
        for (std::size_t i = 4; i-- > 0;) v = v << 8 | b[at + i];
        return static_cast<std::int32_t>(v);
    }
    void put8(std::size_t at, int v) { b[at] = static_cast<std::uint8_t>(v & 0xFF); }
    void put16(std::size_t at, int v) {
        put8(at, v);
        put8(at + 1, v >> 8);
    }
    void put32(std::size_t at, std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
};

// A field of a form, or the name field, with the variable behind it.
struct Field {
    char type; // 'S' string (the name field), 'Y' yes/no, 'I' 16-bit, 'L' 32-bit
    int width;
    std::int32_t lo, hi; // the range of I and L
    std::int32_t number; // the variable of I and L
    std::string chars;   // the variable of S and Y

    static Field integer(int width, std::int32_t lo, std::int32_t hi, int v) {
        return Field{'I', width, lo, hi, static_cast<std::int16_t>(v), {}};
    }
    static Field longint(std::int32_t v) { return Field{'L', 7, 0, 9999999, v, {}}; }
    static Field mark(bool yes) { return Field{'Y', 1, 0, 0, 0, yes ? "Y" : "N"}; }
    static Field name(const std::string &v) { return Field{'S', 8, 0, 0, 0, v}; }

    bool yes() const { return chars == "Y"; }

    // The text shown for the variable, as wide as the field: a number too
    // wide for it shows as '*' in every cell.
    std::string text() const {
        char out[32];
        switch (type) {
        case 'I': std::snprintf(out, sizeof out, "%*d", width, number); break;
        case 'L': std::snprintf(out, sizeof out, "%*ld", width, static_cast<long>(number)); break;
        case 'Y': return std::string(1, chars.empty() ? ' ' : chars[0]);
        default: return chars + std::string(static_cast<std::size_t>(width) - chars.size(), ' ');
        }
        const std::string number_text = out;
        if (static_cast<int>(number_text.size()) > width)
            return std::string(static_cast<std::size_t>(width), '*');
        return number_text;
    }

    // Enter, Up or Down: the text goes into the variable. False when the
    // range refuses it; the variable then holds the refused number.
    bool store(const std::string &text) {
        if (type == 'S' || type == 'Y') {
            chars = type == 'Y' ? text.substr(0, 1) : text;
            return true;
        }
        number = read_long(text);
        if (type == 'I') number = static_cast<std::int16_t>(number & 0xFFFF);
        return number >= lo && number <= hi;
    }
};

// The field editor's state during one visit of a field.
struct Editing {
    std::string text;
    int pos = 0;
    bool replace = true;
    int last;
    // The '*' of a number too wide for the field, untouched: leaving with a
    // check keeps the variable as it is.
    bool kept;

    explicit Editing(const Field &f)
        : text(f.text()), last(f.width - 1),
          kept((f.type == 'I' || f.type == 'L') && text[0] == '*') {}

    void type(int c) {
        kept = false;
        if (replace && last > 0) {
            text = std::string(1, static_cast<char>(c)) +
                   std::string(static_cast<std::size_t>(last), ' ');
            replace = false;
        } else {
            text[static_cast<std::size_t>(pos)] = static_cast<char>(c);
        }
        if (pos < last) ++pos;
    }
    void remove_at(int i) {
        text.erase(static_cast<std::size_t>(i), 1);
        if (static_cast<int>(text.size()) <= last) text.push_back(' ');
        text[static_cast<std::size_t>(last)] = ' ';
    }
    void cursor_key(int code) {
        const std::string before = text;
        move_or_delete(code);
        kept = kept && text == before;
        replace = false;
    }
    void move_or_delete(int code) {
        switch (code) {
        case KEY_LEFT: pos = pos > 0 ? pos - 1 : 0; break;
        case KEY_RIGHT: pos = pos < last ? pos + 1 : last; break;
        case KEY_HOME: pos = 0; break;
        case KEY_END: pos = last; break;
        case KEY_DEL: remove_at(pos); break;
        default: // Backspace
            if (pos == 0) break;
            if (pos < last) {
                remove_at(pos - 1);
                --pos;
            } else if (text[static_cast<std::size_t>(pos)] != ' ') {
                text[static_cast<std::size_t>(pos)] = ' ';
            } else {
                text[static_cast<std::size_t>(--pos)] = ' ';
            }
        }
    }
    // Enter, Up and Down start the next entry afresh, accepted or not.
    void left_with_check(const Field &f) {
        pos = 0;
        replace = true;
        text = f.text();
        kept = false;
    }
};

namespace {

// A record of random bytes whose screen fields are in range about half the
// time.
Bytes random_record(Rng &rng) {
    Record r{Bytes(record_size)};
    for (auto &byte : r.b) byte = static_cast<std::uint8_t>(rng.next());
    if (rng.percent(50)) r.put8(2, rng.between(0, 2));
    if (rng.percent(50)) r.put8(3, rng.between(0, 5));
    for (std::size_t c = 0; c < 4; ++c) {
        if (rng.percent(50)) r.put8(134 + c, rng.between(0, 8));
        if (rng.percent(50)) r.put32(38 + 4 * c, rng.between(0, 9999999));
        for (std::size_t m = 0; m < 6; ++m)
            if (rng.percent(50)) r.put32(160 + 64 * c + 4 * m, rng.between(0, 9999999));
    }
    if (rng.percent(50)) r.put8(640, rng.between(0, 4));
    if (rng.percent(50)) r.put8(647, rng.between(-1, 19));
    if (rng.percent(50)) r.put32(4, rng.between(0, 9999999));
    for (std::size_t t = 0; t < 5; ++t)
        if (rng.percent(60)) r.put8(752 + t, rng.between(0, tour_max[t]));
    return r.b;
}

} // namespace

Disk make_pilots(Rng &rng) {
    Disk disk;
    disk["ALPHA.plt"] = random_record(rng);
    Bytes longer = random_record(rng);
    for (int i = rng.between(1, 300); i > 0; --i)
        longer.push_back(static_cast<std::uint8_t>(rng.next()));
    disk["BRAVO.plt"] = longer;
    Bytes shorter = random_record(rng);
    shorter.resize(static_cast<std::size_t>(rng.between(0, record_size - 1)));
    disk["CHARLIE.plt"] = shorter;
    disk["echo.PLT"] = random_record(rng);
    return disk;
}

Session::Session(std::uint64_t seed, const Disk &disk) : rng_(seed), disk_(disk) {}

void Session::key(int code) {
    headless::key(code);
    ++keys_;
    trace_ += key_name(code);
}

void Session::pointer(PointerKind kind, int x, int y) {
    headless::pointer(kind, x, y);
    ++keys_;
    static constexpr const char *kinds[] = {"press", "release", "double", "wheel up", "wheel down"};
    trace_ += "<" + std::string(kinds[static_cast<int>(kind)]) + " " + std::to_string(x) + "," +
              std::to_string(y) + ">";
}

void Session::click(int x, int y) {
    pointer(PointerKind::press, x, y);
    pointer(PointerKind::release, x, y);
}

void Session::note(const std::string &what) {
    trace_ += "\n[" + what + "] ";
}

// Keys the context ignores, and releases of the pointer, which nothing
// answers.
void Session::noise() {
    noise(ignored_keys);
}

void Session::noise(std::span<const int> ignored) {
    for (int i = rng_.below(3); i > 0; --i) {
        if (rng_.percent(20))
            pointer(PointerKind::release, rng_.between(1, 80), rng_.between(1, 25));
        else
            key(ignored[static_cast<std::size_t>(rng_.below(static_cast<int>(ignored.size())))]);
    }
}

void Session::script(int budget) {
    budget_ = budget;
    while (!over()) name_field();
    note("end");
    key(KEY_ESC);
}

// One action in the name field.
void Session::name_field() {
    const int action = rng_.below(100);
    if (action < 5) {
        note("refused key in the name");
        key(pick(rng_, refused_in_names));
        return;
    }
    Field name = Field::name(name_);
    Editing e(name);
    std::string typed;
    if (action < 70)
        typed = pick(rng_, pilot_names);
    else if (action < 80)
        typed = pick(rng_, missing_names);
    // else: the name as it stands
    if (!typed.empty()) {
        if (rng_.percent(30))
            for (char &c : typed)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (typed.size() < 8 && rng_.percent(20))
            typed.insert(static_cast<std::size_t>(rng_.between(1, static_cast<int>(typed.size()))),
                         " ");
        note("type name " + typed);
        for (char c : typed) {
            key(static_cast<unsigned char>(c));
            e.type(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (action >= 92) {
        // Up or Down: the typed text becomes the name, untrimmed; nothing opens.
        key(rng_.percent(50) ? KEY_UP : KEY_DOWN);
        name.store(e.text);
        name_ = name.chars;
        return;
    }
    key(KEY_ENTER);
    name.store(e.text);
    name_ = trimmed(name.chars);
    open(name_);
}

void Session::open(const std::string &name) {
    std::string file = name + ".plt";
    if (!disk_.count(file)) {
        int matches = 0;
        for (const auto &entry : disk_)
            if (::strcasecmp(entry.first.c_str(), file.c_str()) == 0) {
                file = entry.first;
                ++matches;
            }
        if (matches != 1) {
            note("pilot not found");
            key(pick(rng_, ignored_keys));
            return;
        }
    }
    note("opened " + file);
    Record record{disk_[file]};
    record.b.resize(record_size, 0);
    main_menu(record);
    save_question(file, record);
}

void Session::main_menu(Record &record) {
    static constexpr char hot_keys[] = "SREMPHT";
    int selection = 1;
    while (!over() && !rng_.percent(8)) {
        const int action = rng_.below(100);
        if (action < 20) {
            noise();
            continue;
        }
        if (action < 25) {
            // Beside the menu's window (9, 8, 27 x 12): nothing at all.
            note("click beside the main menu");
            click(rng_.between(40, 80), rng_.between(6, 24));
            continue;
        }
        if (action < 50) {
            selection = rng_.between(1, 7);
            note("click on item " + std::to_string(selection));
            click(rng_.between(10, 32), 10 + selection);
        } else if (action < 65) {
            selection = rng_.between(1, 7);
            const char hot = hot_keys[selection - 1];
            key(rng_.percent(50) ? hot : std::tolower(hot));
        } else {
            for (int i = rng_.below(9); i > 0; --i) {
                const bool down = rng_.percent(50);
                key(down ? KEY_DOWN : KEY_UP);
                selection = down ? selection % 7 + 1 : (selection + 5) % 7 + 1;
            }
            key(KEY_ENTER);
        }
        run_screen(selection, record);
    }
    note("leave the menu");
    key(KEY_ESC);
}

// A choice screen's menu: the bar starts on item start (item 1 when no
// item stands there). Gives the item chosen, 0 after Esc.
int Session::choose(const char *hot_keys, int items, int start) {
    int s = start >= 1 && start <= items ? start : 1;
    for (int steps = 0;; ++steps) {
        const int action = over() || steps > 6 ? 99 : rng_.below(100);
        if (action < 20) {
            noise();
        } else if (action < 35) {
            const int item = rng_.between(1, items);
            const char hot = hot_keys[item - 1];
            key(rng_.percent(50) ? hot : std::tolower(hot));
            return item;
        } else if (action < 45) {
            // The choice windows' items stand from (16, 16), 23 wide.
            const int item = rng_.between(1, items);
            note("click on item " + std::to_string(item));
            click(rng_.between(16, 38), 15 + item);
            return item;
        } else if (action < 50) {
            const bool down = rng_.percent(50);
            pointer(down ? PointerKind::wheel_down : PointerKind::wheel_up, rng_.between(1, 80),
                    rng_.between(1, 25));
            s = down ? s % items + 1 : (s + items - 2) % items + 1;
        } else if (action < 75) {
            const bool down = rng_.percent(50);
            key(down ? KEY_DOWN : KEY_UP);
            s = down ? s % items + 1 : (s + items - 2) % items + 1;
        } else if (action < 90) {
            key(KEY_ENTER);
            return s;
        } else if (action < 95) {
            // Beside the window (15, 13, at most 27 x 11): as Esc.
            note("click beside the choice");
            click(rng_.between(45, 80), rng_.between(2, 24));
            return 0;
        } else {
            key(KEY_ESC);
            return 0;
        }
    }
}

void Session::run_screen(int item, Record &r) {
    switch (item) {
    case 1:
        note("status");
        if (const int s = choose("ACK", 3, r.s8(2) + 1)) r.put8(2, s - 1);
        break;
    case 2:
        note("rank");
        if (const int s = choose("FLICOG", 6, r.s8(3) + 1)) r.put8(3, s - 1);
        break;
    case 3: {
        note("experience");
        int level = 1;
        while (level <= 4 && thresholds[level - 1] <= r.u16(8)) ++level;
        if (const int s = choose("ROVAT", 5, level)) r.put16(8, s == 1 ? 0 : thresholds[s - 2]);
        break;
    }
    case 4: {
        note("medals");
        std::vector<Field> f;
        for (std::size_t at : medal_at) f.push_back(Field::mark(r.b[at] != 0));
        if (form(f))
            for (std::size_t i = 0; i < 6; ++i) r.put8(medal_at[i], f[i].yes() ? 1 : 0);
        break;
    }
    case 5: {
        note("proving");
        std::vector<Field> f;
        for (std::size_t c = 0; c < 4; ++c) {
            f.push_back(Field::integer(1, 0, 8, r.s8(134 + c)));
            f.push_back(Field::longint(r.s32(38 + 4 * c)));
        }
        if (form(f))
            for (std::size_t c = 0; c < 4; ++c) {
                r.put8(134 + c, f[2 * c].number);
                r.put32(38 + 4 * c, f[2 * c + 1].number);
            }
        break;
    }
    case 6: historical(r); break;
    default: {
        note("tour");
        std::vector<Field> f = {Field::integer(1, 1, 5, r.s8(640) + 1),
                                Field::integer(2, 0, 20, r.s8(647) + 1), Field::longint(r.s32(4))};
        for (std::size_t t = 0; t < 5; ++t)
            f.push_back(Field::integer(2, 0, tour_max[t], r.s8(752 + t)));
        if (!form(f)) break;
        r.put8(640, f[0].number - 1);
        r.put8(647, f[1].number - 1);
        r.put32(4, f[2].number);
        for (std::size_t t = 0; t < 5; ++t) {
            const int done = f[3 + t].number;
            const bool complete = done == tour_max[t];
            r.put8(736 + t, complete ? 3 : 1);
            r.put8(744 + t, complete ? done - 1 : done);
            r.put8(752 + t, done);
        }
    }
    }
}

// A form over fields; true when it ends with Enter on its last field.
bool Session::form(std::vector<Field> &fields) {
    int active = 1;
    for (int visits = 0;; ++visits) {
        const Visit end = visit(fields[static_cast<std::size_t>(active - 1)], active,
                                static_cast<int>(fields.size()), visits > 12);
        if (end != Visit::moved) return end == Visit::confirmed;
    }
}

// Keys in the active field until it is left; moves active as the key that
// left it says. With wind_down the form is ended soon.
Session::Visit Session::visit(Field &f, int &active, int count, bool wind_down) {
    const Field came_with = f;
    Editing e(f);
    for (int steps = 0;; ++steps) {
        const bool ending = wind_down || over() || steps > 10;
        const int action = ending ? rng_.between(70, 99) : rng_.below(100);
        if (action < 30) {
            type_value(f, e);
        } else if (action < 40) {
            static constexpr int cursor_keys[] = {KEY_LEFT, KEY_RIGHT, KEY_HOME,
                                                  KEY_END,  KEY_DEL,   KEY_BACKSPACE};
            const int code = pick(rng_, cursor_keys);
            key(code);
            e.cursor_key(code);
        } else if (action < 48) {
            key(f.type == 'Y' ? pick(rng_, refused_in_marks) : pick(rng_, refused_in_numbers));
        } else if (action < 90 && steps <= 20) {
            // Leaving with a check: Enter, Down or Up.
            static constexpr int checked[] = {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_DOWN, KEY_UP};
            const int code = ending ? KEY_ENTER : pick(rng_, checked);
            key(code);
            const bool accepted = e.kept || f.store(e.text);
            e.left_with_check(f);
            if (!accepted) continue; // refused: still in the field
            if (code == KEY_ENTER && active == count) return Visit::confirmed;
            if (code == KEY_UP)
                active = active > 1 ? active - 1 : 1;
            else
                active = active < count ? active + 1 : count;
            return Visit::moved;
        } else {
            // Leaving without a check: the variable is as it came in.
            static constexpr int unchecked[] = {KEY_CTRL_HOME, KEY_CTRL_END, KEY_PGUP, KEY_ESC};
            const int code = steps > 20 ? KEY_ESC : pick(rng_, unchecked);
            key(code);
            f = came_with;
            if (code == KEY_ESC) return Visit::cancelled;
            if (code == KEY_CTRL_HOME) active = 1;
            if (code == KEY_CTRL_END) active = count;
            return Visit::moved;
        }
    }
}

// Types a value into the field: for numbers mostly one in range, else one
// out of it or a jumble of the characters a number field takes.
void Session::type_value(const Field &f, Editing &e) {
    std::string typed;
    if (f.type == 'Y') {
        static constexpr char marks[] = {'Y', 'y', 'N', 'n', ' '};
        typed = std::string(1, pick(rng_, marks));
    } else {
        const int kind = rng_.below(100);
        if (kind < 60)
            typed = std::to_string(rng_.between(f.lo, f.hi));
        else if (kind < 80)
            typed = std::to_string(rng_.percent(50) ? f.hi + rng_.between(1, 99)
                                                    : -rng_.between(1, 99));
        else
            for (int i = rng_.between(1, f.width + 1); i > 0; --i)
                typed += "0123456789- "[rng_.below(12)];
        if (static_cast<int>(typed.size()) > f.width + 1)
            typed.resize(static_cast<std::size_t>(f.width));
    }
    for (char c : typed) {
        key(static_cast<unsigned char>(c));
        e.type(std::toupper(static_cast<unsigned char>(c)));
    }
}

void Session::historical(Record &r) {
    note("historical");
    struct Entry {
        std::int32_t score;
        std::uint8_t patch;
    };
    Entry list[24];
    for (std::size_t k = 0; k < 24; ++k)
        list[k] = {r.s32(160 + 64 * (k / 6) + 4 * (k % 6)), r.b[544 + 16 * (k / 6) + k % 6]};
    int i = 0, line_now = 0; // the barred entry, and the line of the five it stands on
    // Down and Up: the bar one entry on, the rows scrolling at the ends.
    const auto down = [&] {
        if (i == 23) return;
        ++i;
        line_now = line_now < 4 ? line_now + 1 : 4;
    };
    const auto up = [&] {
        if (i == 0) return;
        --i;
        line_now = line_now > 0 ? line_now - 1 : 0;
    };
    for (int steps = 0;; ++steps) {
        const int action = over() || steps > 40 ? 99 : rng_.below(100);
        bool enter = false;
        if (action < 15) {
            noise(ignored_in_historical);
        } else if (action < 45) {
            if (rng_.percent(80))
                key(KEY_DOWN);
            else
                pointer(PointerKind::wheel_down, rng_.between(1, 80), rng_.between(1, 25));
            down();
        } else if (action < 62) {
            if (rng_.percent(80))
                key(KEY_UP);
            else
                pointer(PointerKind::wheel_up, rng_.between(1, 80), rng_.between(1, 25));
            up();
        } else if (action < 70) {
            // PgDn and PgUp as five Downs or Ups, End and Home as 23.
            static constexpr int paging[] = {KEY_PGDN, KEY_PGUP, KEY_END, KEY_HOME};
            const int page = pick(rng_, paging);
            key(page);
            for (int n = page == KEY_PGDN || page == KEY_PGUP ? 5 : 23; n > 0; --n)
                page == KEY_PGDN || page == KEY_END ? down() : up();
        } else if (action < 78) {
            // A row of the list (from 16, 17; 34 wide): the bar moves there,
            // and a double click, or a click on the barred row, opens it.
            const int line = rng_.between(0, 4);
            const bool twice = rng_.percent(30);
            note("click on line " + std::to_string(line));
            if (twice)
                pointer(PointerKind::double_click, rng_.between(16, 49), 17 + line);
            else
                click(rng_.between(16, 49), 17 + line);
            enter = twice || line == line_now;
            i += line - line_now;
            line_now = line;
        } else if (action < 90) {
            key(KEY_ENTER);
            enter = true;
        } else {
            key(KEY_ESC);
            break;
        }
        if (enter) {
            Entry &entry = list[i];
            std::vector<Field> row = {Field::longint(entry.score), Field::mark(entry.patch != 0)};
            if (form(row)) entry = {row[0].number, static_cast<std::uint8_t>(row[1].yes() ? 1 : 0)};
        }
    }
    for (std::size_t k = 0; k < 24; ++k) {
        r.put32(160 + 64 * (k / 6) + 4 * (k % 6), list[k].score);
        r.put8(544 + 16 * (k / 6) + k % 6, list[k].patch);
    }
}

void Session::save_question(const std::string &file, const Record &record) {
    const int at_key = keys_;
    headless::checkpoint([this, record, at_key] {
        if (!mismatch_.empty()) return;
        if (headless::screen().find("Save Changes To Pilot?") == std::string::npos)
            mismatch_ = "no save question where the model expects one";
        else if (std::memcmp(pilot.bytes, record.b.data(), record_size) != 0)
            for (std::size_t i = 0; i < record_size; ++i)
                if (pilot.bytes[i] != record.b[i]) {
                    mismatch_ = "record byte " + std::to_string(i) + " is " +
                                std::to_string(pilot.bytes[i]) + ", the model says " +
                                std::to_string(record.b[i]);
                    break;
                }
        if (!mismatch_.empty()) mismatch_ += " (after key " + std::to_string(at_key) + ")";
    });
    static constexpr int not_an_answer[] = {KEY_ESC, KEY_ENTER, 'x', '1', KEY_UP, '\t'};
    for (int i = rng_.below(3); i > 0; --i) {
        if (rng_.percent(25))
            click(rng_.percent(50) ? rng_.between(1, 31) : rng_.between(45, 80), 12); // beside
        else
            key(pick(rng_, not_an_answer));
    }
    const bool yes = rng_.percent(60);
    note(yes ? "save" : "do not save");
    // The question's <Yes> stands at columns 32 to 36 of row 12, <No> at 41
    // to 44.
    if (rng_.percent(30))
        click(yes ? rng_.between(32, 36) : rng_.between(41, 44), 12);
    else
        key(yes ? (rng_.percent(50) ? 'Y' : 'y') : (rng_.percent(50) ? 'N' : 'n'));
    if (!yes) return;
    Bytes &on_disk = disk_[file];
    if (on_disk.size() < record_size) on_disk.resize(record_size);
    std::copy(record.b.begin(), record.b.end(), on_disk.begin());
}

} // namespace vantorel::test::random_session
