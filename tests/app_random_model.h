// Random key sessions for the editor, with a model of their effect kept
// beside them. A session is made of structured actions (open a pilot, go to
// a screen by hot key or by the bar, edit fields with good and bad values,
// confirm or cancel, save or not, open another pilot) mixed with keys that
// the context in hand ignores; the pointer does some of the same (clicks on
// items, rows and answers, the wheel, clicks beside a window) and adds
// events that nothing answers. While the keys are chosen the model follows
// what each does to the pilot record and to the files, from the rules of
// the screens as the user sees them; it shares no code with the editor.
#pragma once

#include "console/console.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vantorel::test::random_session {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t record_size = 1706;

// A small, fast generator whose sequence depends on the seed alone.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }

  private:
    std::uint64_t state_;
};

// The pilot files a session starts with, by their names on disk.
using Disk = std::map<std::string, Bytes>;

// Random pilot files: records of random bytes whose fields hold values in
// their screens' ranges about half the time, one file longer than a record,
// one shorter, one whose name on disk is in lower case.
Disk make_pilots(Rng &rng);

struct Field;
struct Record;
struct Editing;

// One session: the keys, in order, and what the model says the files hold
// afterwards. Checkpoints at every save question compare the record in
// memory with the model; mismatch() tells the first one seen.
class Session {
  public:
    Session(std::uint64_t seed, const Disk &disk);

    // Puts the whole session into the headless script: about budget keys of
    // actions, then the keys that leave every screen and end the program.
    void script(int budget);

    const Disk &disk() const { return disk_; }
    const std::string &trace() const { return trace_; }
    const std::string &mismatch() const { return mismatch_; }

  private:
    enum class Visit { moved, confirmed, cancelled };

    void key(int code);
    void pointer(PointerKind kind, int x, int y);
    void click(int x, int y);
    void note(const std::string &what);
    bool over() const { return keys_ >= budget_; }
    // A few keys and pointer releases that change nothing: from the keys no
    // menu, list or question acts on, or from those given.
    void noise();
    void noise(std::span<const int> ignored);

    void name_field();
    void open(const std::string &name);
    void main_menu(Record &record);
    void run_screen(int item, Record &record);
    int choose(const char *hot_keys, int items, int start);
    bool form(std::vector<Field> &fields);
    Visit visit(Field &field, int &active, int count, bool wind_down);
    void type_value(const Field &field, Editing &editing);
    void historical(Record &record);
    void save_question(const std::string &file, const Record &record);

    Rng rng_;
    Disk disk_;
    std::string name_; // the pilot name as the name field holds it
    int budget_ = 0;
    int keys_ = 0;
    std::string trace_;
    std::string mismatch_;
};

} // namespace vantorel::test::random_session
