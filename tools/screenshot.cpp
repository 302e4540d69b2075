// screenshot: runs the editor on the headless console with a key script and
// writes the screen as an SVG picture, for the pictures of the README.
//
//     screenshot PILOT ITEM...
//
// PILOT is copied into a scratch directory, which becomes the current
// directory while the editor runs, so the script opens the copy by its name
// (type:DEMO Enter for DEMO.plt) and a save never reaches the file given. The
// items are taken in order whenever the editor looks for a key:
//
//     Enter Esc Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del
//     Ctrl+Home Ctrl+End F1 ... F10     that key
//     X                                 a single character types itself
//     type:TEXT                         types each character of TEXT
//     wait:N                            N empty keyboard checks; the clock
//                                       moves 0.11 s between its readings,
//                                       so the credit line scrolls N steps
//     shot:FILE                         writes the screen as it is then,
//                                       cursor included, to FILE as SVG
//
// The run ends when the script is used up (the editor is then left where
// it waits) or when the editor ends. Exit status 0 when every picture was
// written, 1 when one was not, 2 for a wrong command line.
#include "app/editor.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "console/pc_keys.h"
#include "screen/keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
namespace headless = vantorel::headless;

namespace {

// The picture's cell, in pixels: the 9x16 character box of VGA text mode.
constexpr int cell_w = 9;
constexpr int cell_h = 16;
// The baseline, from the top of a cell. Each row is clipped to its cells;
// at this font size a line or shade glyph then fills its cell from top to
// bottom, so rows join without gaps or overlaps.
constexpr const char *baseline = "12.5";
constexpr int scan_lines = 8; // cursor shapes count 8 lines per cell in colour modes

// The PC's sixteen colours, by attribute nibble.
constexpr const char *palette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// Key names of the script. Columns: name, key code.
struct KeyName {
    const char *name;
    int code;
};
constexpr KeyName key_names[] = {
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESC},
    {"Tab", 9},
    {"Backspace", KEY_BACKSPACE},
    {"Up", KEY_UP},
    {"Down", KEY_DOWN},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"Home", KEY_HOME},
    {"End", KEY_END},
    {"PgUp", KEY_PGUP},
    {"PgDn", KEY_PGDN},
    {"Ins", -SCAN_INSERT},
    {"Del", KEY_DEL},
    {"Ctrl+Home", KEY_CTRL_HOME},
    {"Ctrl+End", KEY_CTRL_END},
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int fg_of(std::uint8_t attr) {
    return attr & 0x0F;
}
int bg_of(std::uint8_t attr) {
    return (attr >> 4) & 0x07;
}
bool blinks(std::uint8_t attr) {
    return (attr & 0x80) != 0;
}
bool blank(std::uint8_t ch) {
    return ch == 0x00 || ch == 0x20 || ch == 0xFF;
}

void append_escaped(std::string &out, std::uint8_t ch) {
    switch (ch) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default:
        for (char byte : cp437_to_utf8[ch]) {
            if (byte == '\0') break;
            out += byte;
        }
    }
}

// A filled rectangle in cells: column x, row y (0-based), w by h cells.
struct Block {
    int x, y, w, h, colour;
};

// The background as rectangles: runs of one colour along each row, and a
// run right under an equal run of the row above makes that one taller.
// Cells of the colour `base` (drawn once under everything) are left out.
std::vector<Block> background_blocks(const Cell *cells, int base) {
    std::vector<Block> done, open; // open: blocks that reach the row above
    for (int row = 0; row < CON_ROWS; ++row) {
        std::vector<Block> reaching;
        for (int col = 0; col < CON_COLUMNS;) {
            const int colour = bg_of(cells[row * CON_COLUMNS + col].attr);
            int end = col + 1;
            while (end < CON_COLUMNS && bg_of(cells[row * CON_COLUMNS + end].attr) == colour) ++end;
            if (colour != base) {
                Block block{col, row, end - col, 1, colour};
                for (auto it = open.begin(); it != open.end(); ++it)
                    if (it->x == col && it->w == block.w && it->colour == colour) {
                        block = *it;
                        ++block.h;
                        open.erase(it);
                        break;
                    }
                reaching.push_back(block);
            }
            col = end;
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(reaching);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

int most_common_background(const Cell *cells) {
    int count[8] = {};
    for (int i = 0; i < CON_CELLS; ++i) ++count[bg_of(cells[i].attr)];
    int best = 0;
    for (int c = 1; c < 8; ++c)
        if (count[c] > count[best]) best = c;
    return best;
}

// The characters of one row as text elements in a viewport of the row's
// cells: a run of one foreground (blanks join any run, since they draw
// nothing) is one element, stretched to exactly its cells so that the
// columns line up in any monospace font. Each element keeps its blanks
// itself: not every renderer passes that on from a group. A row of blanks
// gives nothing.
void append_row_text(std::string &out, const Cell *row, int y) {
    std::string texts;
    for (int col = 0; col < CON_COLUMNS;) {
        if (blank(row[col].ch)) {
            ++col;
            continue;
        }
        const std::uint8_t attr = row[col].attr;
        int end = col + 1;
        for (int c = end; c < CON_COLUMNS; ++c) {
            if (blank(row[c].ch)) continue;
            if (fg_of(row[c].attr) != fg_of(attr) || blinks(row[c].attr) != blinks(attr)) break;
            end = c + 1;
        }
        std::string glyphs;
        for (int c = col; c < end; ++c) append_escaped(glyphs, blank(row[c].ch) ? ' ' : row[c].ch);
        texts += "<text xml:space=\"preserve\" x=\"" + std::to_string(col * cell_w) + "\" y=\"" +
                 baseline + "\" textLength=\"" + std::to_string((end - col) * cell_w) +
                 "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + palette[fg_of(attr)] + "\"" +
                 (blinks(attr) ? " class=\"b\"" : "") + ">" + glyphs + "</text>\n";
        col = end;
    }
    if (texts.empty()) return;
    out += "<svg y=\"" + std::to_string(y * cell_h) + "\" width=\"" +
           std::to_string(CON_COLUMNS * cell_w) + "\" height=\"" + std::to_string(cell_h) +
           "\">\n" + texts + "</svg>\n";
}

// The cursor as the PC draws it: scan lines start to end of its cell, in the
// cell's foreground colour; nothing when its shape hides it.
void append_cursor(std::string &out, const Cell *cells) {
    const std::uint16_t shape = con_cursor_shape();
    const int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
    if ((shape & 0x2000) || start > end || start >= scan_lines) return;
    std::int16_t x = 0, y = 0;
    con_cursor_position(&x, &y);
    const std::uint8_t attr = cells[(y - 1) * CON_COLUMNS + (x - 1)].attr;
    const int px = cell_h / scan_lines;
    const int last = end < scan_lines ? end : scan_lines - 1;
    out += "<rect x=\"" + std::to_string((x - 1) * cell_w) + "\" y=\"" +
           std::to_string((y - 1) * cell_h + start * px) + "\" width=\"" + std::to_string(cell_w) +
           "\" height=\"" + std::to_string((last - start + 1) * px) + "\" fill=\"" +
           palette[fg_of(attr)] + "\"/>\n";
}

std::string screen_svg() {
    const Cell *cells = con_video(CON_SEGMENT_COLOUR);
    const int width = CON_COLUMNS * cell_w, height = CON_ROWS * cell_h;
    const int base = most_common_background(cells);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\">\n";
    bool any_blink = false;
    for (int i = 0; i < CON_CELLS; ++i) any_blink |= !blank(cells[i].ch) && blinks(cells[i].attr);
    if (any_blink)
        out += "<style>.b{animation:b 1s steps(1) infinite}@keyframes b{50%{opacity:0}}</style>\n";
    out += "<g shape-rendering=\"crispEdges\">\n<rect width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"" + palette[base] + "\"/>\n";
    for (const Block &b : background_blocks(cells, base))
        out += "<rect x=\"" + std::to_string(b.x * cell_w) + "\" y=\"" +
               std::to_string(b.y * cell_h) + "\" width=\"" + std::to_string(b.w * cell_w) +
               "\" height=\"" + std::to_string(b.h * cell_h) + "\" fill=\"" + palette[b.colour] +
               "\"/>\n";
    out += "</g>\n<g font-family=\"'DejaVu Sans Mono','Menlo','Liberation Mono','Courier New',"
           "monospace\" font-size=\"14.95\">\n";
    for (int row = 0; row < CON_ROWS; ++row) append_row_text(out, cells + row * CON_COLUMNS, row);
    out += "</g>\n";
    append_cursor(out, cells);
    out += "</svg>\n";
    return out;
}

void write_shot(const fs::path &path) {
    std::ofstream file(path, std::ios::binary);
    const std::string svg = screen_svg();
    file.write(svg.data(), static_cast<std::streamsize>(svg.size()));
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

int number_after(std::string_view item, std::string_view prefix) {
    const std::string digits(item.substr(prefix.size()));
    char *end = nullptr;
    const long n = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || n < 1 || n > 100000)
        throw UsageError("bad count in " + std::string(item));
    return static_cast<int>(n);
}

int key_code(std::string_view item) {
    for (const KeyName &k : key_names)
        if (item == k.name) return k.code;
    if (item.size() == 1) return static_cast<unsigned char>(item[0]);
    if (item == "F10") return -SCAN_F10;
    if (item.size() == 2 && item[0] == 'F' && item[1] >= '1' && item[1] <= '9')
        return -(SCAN_F1 + (item[1] - '1'));
    throw UsageError("unknown key " + std::string(item));
}

// Puts one command-line item into the headless script; counts the shots.
void script_item(std::string_view item, int *shots, int *written) {
    if (item.starts_with("type:")) {
        headless::type(std::string(item.substr(5)).c_str());
    } else if (item.starts_with("wait:")) {
        headless::idle(number_after(item, "wait:"));
    } else if (item.starts_with("shot:") && item.size() > 5) {
        const fs::path path = fs::absolute(fs::path(item.substr(5)));
        ++*shots;
        headless::checkpoint([path, written] {
            write_shot(path);
            ++*written;
        });
    } else {
        headless::key(key_code(item));
    }
}

// A directory of our own under the temporary directory, removed with
// everything in it when the run ends.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "vantorel-shot-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const fs::path &path() const { return path_; }

  private:
    fs::path path_;
};

int run(int argc, char **argv) {
    if (argc < 3) throw UsageError("usage: screenshot PILOT ITEM...");
    int shots = 0, written = 0;
    headless::start();
    headless::set_clock_step(11); // every clock reading is a marquee step
    for (int i = 2; i < argc; ++i) script_item(argv[i], &shots, &written);
    if (shots == 0) throw UsageError("no shot:FILE in the script");

    const fs::path pilot = fs::absolute(argv[1]);
    ScratchDir scratch;
    fs::copy_file(pilot, scratch.path() / pilot.filename());
    const fs::path home = fs::current_path();
    fs::current_path(scratch.path());
    try {
        editor_main();
    } catch (const headless::ScriptExhausted &) {
        // The script is done; the editor is simply left where it waits.
    }
    fs::current_path(home);
    headless::stop();
    if (written < shots) {
        std::fprintf(stderr, "screenshot: the editor ended before %d of the %d shots\n",
                     shots - written, shots);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    try {
        return run(argc, argv);
    } catch (const UsageError &e) {
        std::fprintf(stderr, "screenshot: %s\n", e.what());
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "screenshot: %s\n", e.what());
        return 1;
    }
}
