// A pseudo-terminal harness for whole-program figures. It runs a program on
// an 80x25 pseudo-terminal, as a user's terminal would, and measures what
// the user and the machine pay for it:
//
//   start-up to the first full frame, and the bytes of that frame;
//   CPU and wake-ups while the program sits waiting (for Vantorel: at the
//   pilot name window with the marquee running), and the bytes per marquee
//   step;
//   bytes per keystroke in the main menu, and the time from a key's bytes
//   reaching the terminal to the end of the frame that answers it;
//   peak memory, and the private memory (RssAnon) while waiting.
//
// Each figure is the median of repeated runs with their spread. Vantorel is
// measured beside `dialog --menu` and `whiptail --menu`, and beside the idle
// floor (bench/idle_floor.cpp: a loop that wakes only when a marquee step is
// due and writes 26 bytes), in the same harness and run, the programs
// taking turns in every round. The floor starts by writing a frame as large
// as the editor's first, so its start-up is the least a program takes to
// start and show one; it idles at the same time as the editor, so both
// meet the machine in the same state, and the editor's idle CPU and private
// memory are also given as ratios to the floor's in the same round.
//
//   pty_bench [--runs N] [--idle SECONDS] BUILD_DIR
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Chunk {
    std::int64_t at_us;
    std::size_t bytes;
};

// Output chunks closer than this belong to one frame.
constexpr std::int64_t FRAME_GAP_US = 3000;
// The frame that answers a key comes out of one refresh: its chunks follow
// each other within microseconds. A tighter gap keeps a marquee step that
// happens to follow it a millisecond later out of its time.
constexpr std::int64_t ANSWER_GAP_US = 500;
constexpr std::int64_t START_GAP_US = 20000;

class Pty {
  public:
    Pty(const std::vector<std::string> &argv, const std::string &dir) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        started_us_ = now_us();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("COLORTERM");
            unsetenv("NO_COLOR");
            unsetenv("TMUX");
            std::vector<char *> args;
            for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }

    ~Pty() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    pid_t pid() const { return pid_; }
    std::int64_t started_us() const { return started_us_; }
    const std::vector<Chunk> &chunks() const { return chunks_; }

    int master() const { return master_; }

    // Reads what the program has written; false at its end.
    bool take_output() {
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        chunks_.push_back({now_us(), static_cast<std::size_t>(n)});
        note_cursor_key_mode(std::string_view(buffer, static_cast<std::size_t>(n)));
        return true;
    }

    // Reads output until the given time.
    void pump_until(std::int64_t until_us) {
        for (std::int64_t now = now_us(); now < until_us; now = now_us()) {
            pollfd fd{master_, POLLIN, 0};
            const int ms = static_cast<int>((until_us - now + 999) / 1000);
            if (poll(&fd, 1, ms) <= 0) continue;
            if (!take_output()) return;
        }
    }

    // Reads until no output came for quiet_us (at most max_us in all).
    void pump_until_quiet(std::int64_t quiet_us, std::int64_t max_us) {
        const std::int64_t end = now_us() + max_us;
        std::size_t seen = chunks_.size();
        std::int64_t last = now_us();
        while (now_us() < end) {
            pump_until(std::min(end, now_us() + quiet_us / 4));
            if (chunks_.size() != seen) {
                seen = chunks_.size();
                last = chunks_.back().at_us;
            } else if (now_us() - last >= quiet_us) {
                return;
            }
        }
    }

    // What the cursor keys send, as a terminal would: SS3 forms once the
    // program has switched on application cursor keys (DECCKM).
    std::string cursor_key(char final) const {
        return std::string(application_keys_ ? "\x1bO" : "\x1b[") + final;
    }

    // Writes bytes as typed; the time they were handed to the terminal.
    std::int64_t type(const std::string &bytes) {
        [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
        return now_us();
    }

  private:
    void note_cursor_key_mode(std::string_view out) {
        const auto on = out.rfind("\x1b[?1h"), off = out.rfind("\x1b[?1l");
        if (on != std::string_view::npos && (off == std::string_view::npos || on > off))
            application_keys_ = true;
        else if (off != std::string_view::npos)
            application_keys_ = false;
    }

    bool application_keys_ = false;
    int master_ = -1;
    pid_t pid_ = -1;
    std::int64_t started_us_ = 0;
    std::vector<Chunk> chunks_;
};

// The frames (bursts of chunks) from chunk index `from` on: end time and bytes.
struct Burst {
    std::int64_t start_us, end_us;
    std::size_t bytes;
};

std::vector<Burst> bursts(const std::vector<Chunk> &chunks, std::size_t from,
                          std::int64_t after_us = 0, std::int64_t gap_us = FRAME_GAP_US) {
    std::vector<Burst> out;
    for (std::size_t i = from; i < chunks.size(); ++i) {
        if (chunks[i].at_us < after_us) continue;
        if (!out.empty() && chunks[i].at_us - out.back().end_us < gap_us) {
            out.back().end_us = chunks[i].at_us;
            out.back().bytes += chunks[i].bytes;
        } else {
            out.push_back({chunks[i].at_us, chunks[i].at_us, chunks[i].bytes});
        }
    }
    return out;
}

std::map<std::string, double> proc_status(pid_t pid) {
    std::map<std::string, double> values;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        values[line.substr(0, colon)] = std::atof(line.c_str() + colon + 1);
    }
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    double cpu_ns = 0;
    sched >> cpu_ns;
    values["cpu_ns"] = cpu_ns;
    return values;
}

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::string setup_keys; // from the first screen to the menu ("" when it starts there)
    bool marquee;
};

constexpr const char *IDLE_CPU = "idle CPU (CPU-s per minute)";
constexpr const char *STARTUP = "start-up to first full frame (ms)";
constexpr const char *PRIVATE = "private memory while waiting, RssAnon (KB)";

using Figures = std::map<std::string, std::vector<double>>;

// The output of several programs read until the given time.
void pump_all(const std::vector<Pty *> &ptys, std::int64_t until_us) {
    std::vector<pollfd> fds;
    for (Pty *pty : ptys) fds.push_back({pty->master(), POLLIN, 0});
    for (std::int64_t now = now_us(); now < until_us; now = now_us()) {
        const int ms = static_cast<int>((until_us - now + 999) / 1000);
        if (poll(fds.data(), fds.size(), ms) <= 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents & POLLIN) ptys[i]->take_output();
    }
}

// A program during the idle window, and where its figures go.
struct Idler {
    Pty *pty;
    const Program *program;
    Figures *figures;
};

// Idle: CPU, wake-ups and marquee steps over the same idle window for
// every program given, so that they share the machine's state of the
// moment and their figures compare.
void measure_idle(const std::vector<Idler> &idlers, double idle_seconds) {
    std::vector<std::map<std::string, double>> before;
    std::vector<std::size_t> idle_from;
    std::vector<Pty *> ptys;
    for (const Idler &i : idlers) {
        before.push_back(proc_status(i.pty->pid()));
        idle_from.push_back(i.pty->chunks().size());
        ptys.push_back(i.pty);
    }
    const std::int64_t idle_start = now_us();
    pump_all(ptys, idle_start + static_cast<std::int64_t>(idle_seconds * 1e6));
    const double elapsed = (now_us() - idle_start) / 1e6;
    for (std::size_t k = 0; k < idlers.size(); ++k) {
        const Idler &i = idlers[k];
        Figures &f = *i.figures;
        const auto after = proc_status(i.pty->pid());
        f[IDLE_CPU].push_back((after.at("cpu_ns") - before[k].at("cpu_ns")) / 1e9 * 60.0 / elapsed);
        f[PRIVATE].push_back(after.at("RssAnon"));
        // A wake-up is a sleep that ended: a voluntary context switch.
        const double wakeups =
            after.at("voluntary_ctxt_switches") - before[k].at("voluntary_ctxt_switches");
        f["idle wake-ups per second"].push_back(wakeups / elapsed);
        if (!i.program->marquee) continue;
        std::vector<double> steps;
        for (const Burst &b : bursts(i.pty->chunks(), idle_from[k]))
            steps.push_back(double(b.bytes));
        std::sort(steps.begin(), steps.end());
        f["marquee steps per second"].push_back(static_cast<double>(steps.size()) / elapsed);
        if (!steps.empty()) {
            f["bytes per marquee step"].push_back(steps[steps.size() / 2]);
            f["bytes per marquee step, largest"].push_back(steps.back());
        }
    }
}

// The first frame of what a program wrote: the first burst of output.
// Programs that set the terminal up before they draw pause between the two;
// the first frame is everything up to the first pause of 20 ms. A program
// that animates may draw its next frame within those 20 ms (the marquee
// steps at the clock's first tick, up to 55 ms after the start); its first
// frame ends at the first pause between frames. Its bytes, or 0 when none
// came.
std::size_t first_frame(const Pty &pty, const Program &program, Figures &f) {
    const auto first = bursts(pty.chunks(), 0, 0, program.marquee ? FRAME_GAP_US : START_GAP_US);
    if (first.empty()) return 0;
    f[STARTUP].push_back((first[0].end_us - pty.started_us()) / 1000.0);
    f["first full frame (bytes)"].push_back(static_cast<double>(first[0].bytes));
    return first[0].bytes;
}

// Measures program; beside it, when given, a program that only idles (the
// floor), started with the size of program's first frame to write one as
// large, whose idle window is the same as program's.
void measure(const Program &program, const std::string &dir, double idle_seconds, Figures &f,
             const Program *beside = nullptr, Figures *beside_figures = nullptr) {
    Pty pty(program.argv, dir);
    pty.pump_until_quiet(200'000, 3'000'000);
    const std::size_t frame_bytes = first_frame(pty, program, f);
    if (frame_bytes == 0) return;

    std::vector<Idler> idlers = {{&pty, &program, &f}};
    std::unique_ptr<Pty> floor;
    if (beside) {
        std::vector<std::string> argv = beside->argv;
        argv.push_back(std::to_string(frame_bytes));
        floor = std::make_unique<Pty>(argv, dir);
        pump_all({&pty, floor.get()}, now_us() + 200'000);
        first_frame(*floor, *beside, *beside_figures);
        idlers.push_back({floor.get(), beside, beside_figures});
    }
    measure_idle(idlers, idle_seconds);
    floor.reset();

    // The main menu: Down and Up in turn, spaced so that each answer stands
    // alone, so that the bar moves every time.
    if (!program.setup_keys.empty()) {
        pty.type(program.setup_keys);
        pty.pump_until_quiet(300'000, 3'000'000);
    }
    std::vector<double> bytes, latency;
    for (int i = 0; i < 100; ++i) {
        // Off the marquee's beat: a key right after a step has its own frame.
        pty.pump_until(now_us() + 20'000 + (i * 7919) % 60'000);
        const std::size_t from = pty.chunks().size();
        const std::int64_t sent = pty.type(pty.cursor_key(i % 2 == 0 ? 'B' : 'A'));
        pty.pump_until(sent + 30'000);
        const auto answer = bursts(pty.chunks(), from, sent, ANSWER_GAP_US);
        if (answer.empty()) continue;
        bytes.push_back(double(answer[0].bytes));
        latency.push_back((answer[0].end_us - sent) / 1000.0);
    }
    std::sort(bytes.begin(), bytes.end());
    std::sort(latency.begin(), latency.end());
    if (!latency.empty()) {
        f["bytes per keystroke in the menu"].push_back(bytes[bytes.size() / 2]);
        f["key to frame, median (ms)"].push_back(latency[latency.size() / 2]);
        f["key to frame, p99 (ms)"].push_back(latency[(latency.size() * 99) / 100]);
    }
    f["peak memory (MB)"].push_back(proc_status(pty.pid())["VmHWM"] / 1024.0);
}

std::string summary(std::vector<double> values) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    char text[96];
    const double median = values[values.size() / 2];
    const int digits = median >= 100 ? 0 : median >= 1 ? 2 : 4;
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", digits, median, digits, values.front(),
                  digits, values.back());
    return text;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5;
    double idle = 10;
    std::string build;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (arg == "--idle" && i + 1 < argc)
            idle = std::atof(argv[++i]);
        else
            build = arg;
    }
    if (build.empty()) {
        std::fprintf(stderr, "usage: pty_bench [--runs N] [--idle SECONDS] BUILD_DIR\n");
        return 2;
    }
    char *absolute = realpath(build.c_str(), nullptr);
    if (!absolute) {
        std::fprintf(stderr, "pty_bench: no build directory %s\n", build.c_str());
        return 2;
    }
    build = absolute;
    std::free(absolute);
    char dir[] = "/tmp/vantorel-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string pilot = std::string(dir) + "/DEMO.plt";
    if (std::system(("'" + build + "/make_pilot' '" + pilot + "' >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "pty_bench: cannot make a sample pilot with %s/make_pilot\n",
                     build.c_str());
        return 1;
    }
    const std::vector<std::string> items = {"1",          "Status",     "2",      "Rank", "3",
                                            "Experience", "4",          "Medals", "5",    "Proving",
                                            "6",          "Historical", "7",      "Tour"};
    std::vector<Program> programs = {
        {"vantorel", {build + "/vantorel"}, "DEMO\r", true},
        {"floor", {build + "/bench/idle_floor"}, "", true},
    };
    for (const char *peer : {"dialog", "whiptail"}) {
        std::vector<std::string> args = {peer, "--menu", "Main Menu", "16", "40", "7"};
        args.insert(args.end(), items.begin(), items.end());
        if (std::system((std::string("command -v ") + peer + " >/dev/null").c_str()) == 0)
            programs.push_back({peer, args, "", false});
    }

    std::vector<Figures> figures(programs.size());
    for (int run = 0; run < runs; ++run) {
        // The floor idles beside the editor; the others each on their own.
        measure(programs[0], dir, idle, figures[0], &programs[1], &figures[1]);
        for (std::size_t p = 2; p < programs.size(); ++p)
            measure(programs[p], dir, idle, figures[p]);
        // The editor's idle CPU, private memory and start-up over the
        // floor's of the same round.
        for (const char *figure : {IDLE_CPU, PRIVATE, STARTUP}) {
            if (figures[0][figure].empty() || figures[1][figure].empty()) continue;
            const double editor = figures[0][figure].back(), floor = figures[1][figure].back();
            if (floor > 0)
                figures[0][std::string(figure) + ", times the floor"].push_back(editor / floor);
        }
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());

    std::printf("%d runs, %.0f s idle each; median (min-max)\n\n| figure |", runs, idle);
    for (const Program &p : programs) std::printf(" %s |", p.name.c_str());
    std::printf("\n|---|");
    for (std::size_t p = 0; p < programs.size(); ++p) std::printf("---|");
    std::printf("\n");
    for (const auto &[name, values] : figures[0]) {
        std::printf("| %s |", name.c_str());
        for (const Figures &f : figures) {
            const auto it = f.find(name);
            std::printf(" %s |", it == f.end() ? "-" : summary(it->second).c_str());
        }
        std::printf("\n");
    }
    return 0;
}
