// make_pilot: writes a pilot file for trying the editor out and for tests.
//
//     make_pilot FILE [--blank] [--pattern] [--size N] [FIELD=VALUE ...]
//
// Without options the file holds a sample career of our own: a captain in
// the middle of the second tour, some medals and training, a few historical
// missions flown. --blank starts from an all-zero record instead, --pattern
// fills every byte with a pattern first (so a test can see which bytes a
// save changed), --size writes N bytes (shorter or longer than the 1,706 of
// a record; bytes past the record repeat the pattern or are zero). Each
// FIELD=VALUE sets one field by its name in the record, with indices in
// brackets: pilot_rank=5, proving_level[0]=8, historical_score[1][3]=4200,
// historical_patch[3][6]=2, tour_ops_done[2]=14, byte[900]=255.
#include "app/pilot_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void sample_career(PilotRecord &r) {
    pilot_status.set(r, 0);
    pilot_rank.set(r, 3);
    experience.set(r, 36500);
    const std::uint8_t awarded[6] = {1, 1, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) medal_flags[i].set(r, awarded[i]);
    const std::int8_t levels[4] = {6, 5, 4, 3};
    const std::int32_t scores[4] = {184250, 97310, 65020, 41800};
    for (std::size_t c = 0; c < 4; ++c) {
        proving_level[c].set(r, levels[c]);
        proving_score[c].set(r, scores[c]);
    }
    const std::int32_t flown[4][6] = {{12040, 15870, 9930, 21400, 18250, 30120},
                                      {8450, 11200, 0, 0, 0, 0},
                                      {25300, 0, 0, 0, 0, 0},
                                      {0, 0, 0, 0, 0, 0}};
    for (int c = 0; c < 4; ++c)
        for (int m = 1; m <= 6; ++m) {
            historical_score(c, m).set(r, flown[c][m - 1]);
            historical_patch(c, m).set(r, flown[c][m - 1] > 15000 ? 1 : 0);
        }
    tour_current.set(r, 1);
    tour_operation.set(r, 4);
    tour_score.set(r, 1250400);
    const std::int8_t done[5] = {12, 4, 0, 0, 0};
    for (std::size_t t = 0; t < 5; ++t) {
        const bool complete = done[t] == tour_maximum[t];
        tour_ops_done[t].set(r, done[t]);
        tour_state[t].set(r, complete ? 3 : 1);
        tour_op_index[t].set(r, static_cast<std::uint8_t>(complete ? done[t] - 1 : done[t]));
    }
}

std::uint8_t pattern_byte(std::size_t offset) {
    return static_cast<std::uint8_t>(offset * 7 + 3);
}

[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "make_pilot: %s\n", message.c_str());
    std::exit(2);
}

// Splits "name[a][b]" into the name and up to two indices.
std::string parse_name(const std::string &text, std::vector<long> &index) {
    const std::size_t bracket = text.find('[');
    std::string name = text.substr(0, bracket);
    for (std::size_t at = bracket; at != std::string::npos; at = text.find('[', at + 1)) {
        char *end = nullptr;
        index.push_back(std::strtol(text.c_str() + at + 1, &end, 10));
        if (*end != ']') fail("bad index in " + text);
    }
    return name;
}

bool in_range(const std::vector<long> &index, std::size_t want, long low, long high) {
    if (index.size() != want) return false;
    for (long i : index)
        if (i < low || i > high) return false;
    return true;
}

void set_field(PilotRecord &r, const std::string &assignment) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) fail("expected FIELD=VALUE, got " + assignment);
    std::vector<long> ix;
    const std::string name = parse_name(assignment.substr(0, equals), ix);
    const long v = std::strtol(assignment.c_str() + equals + 1, nullptr, 0);
    auto need = [&](bool ok) {
        if (!ok) fail("bad index or name in " + assignment);
    };

    struct Plain {
        const char *name;
        std::size_t offset;
        int width;
    };
    const Plain plain[] = {
        {"pilot_status", pilot_status.offset, 1},
        {"pilot_rank", pilot_rank.offset, 1},
        {"tour_score", tour_score.offset, 4},
        {"experience", experience.offset, 2},
        {"tour_current", tour_current.offset, 1},
        {"tour_operation", tour_operation.offset, 1},
        {"medal_corellian_cross", medal_corellian_cross.offset, 1},
        {"medal_mantooine_medallion", medal_mantooine_medallion.offset, 1},
        {"medal_star_of_alderaan", medal_star_of_alderaan.offset, 1},
        {"medal_talons_of_hoth", medal_talons_of_hoth.offset, 1},
        {"medal_shield_of_yavin", medal_shield_of_yavin.offset, 1},
        {"medal_kalidor_crescent", medal_kalidor_crescent.offset, 1},
    };
    for (const Plain &p : plain)
        if (name == p.name) {
            need(ix.empty());
            for (int i = 0; i < p.width; ++i)
                r.bytes[p.offset + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(static_cast<unsigned long>(v) >> (8 * i));
            return;
        }
    if (name == "proving_score") {
        need(in_range(ix, 1, 0, 3));
        proving_score[static_cast<std::size_t>(ix[0])].set(r, static_cast<std::int32_t>(v));
    } else if (name == "proving_level") {
        need(in_range(ix, 1, 0, 3));
        proving_level[static_cast<std::size_t>(ix[0])].set(r, static_cast<std::int8_t>(v));
    } else if (name == "historical_score") {
        need(in_range(ix, 2, 0, 6) && ix[0] <= 3 && ix[1] >= 1);
        historical_score(static_cast<int>(ix[0]), static_cast<int>(ix[1]))
            .set(r, static_cast<std::int32_t>(v));
    } else if (name == "historical_patch") {
        need(in_range(ix, 2, 0, 6) && ix[0] <= 3 && ix[1] >= 1);
        historical_patch(static_cast<int>(ix[0]), static_cast<int>(ix[1]))
            .set(r, static_cast<std::uint8_t>(v));
    } else if (name == "tour_state") {
        need(in_range(ix, 1, 0, 4));
        tour_state[static_cast<std::size_t>(ix[0])].set(r, static_cast<std::uint8_t>(v));
    } else if (name == "tour_op_index") {
        need(in_range(ix, 1, 0, 4));
        tour_op_index[static_cast<std::size_t>(ix[0])].set(r, static_cast<std::uint8_t>(v));
    } else if (name == "tour_ops_done") {
        need(in_range(ix, 1, 0, 4));
        tour_ops_done[static_cast<std::size_t>(ix[0])].set(r, static_cast<std::int8_t>(v));
    } else if (name == "byte") {
        need(in_range(ix, 1, 0, PILOT_RECORD_SIZE - 1));
        r.bytes[ix[0]] = static_cast<std::uint8_t>(v);
    } else
        fail("no field named " + name);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs("usage: make_pilot FILE [--blank] [--pattern] [--size N] [FIELD=VALUE ...]\n",
                   stderr);
        return 2;
    }
    PilotRecord record{};
    bool blank = false, pattern = false;
    long size = PILOT_RECORD_SIZE;
    std::vector<std::string> assignments;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--blank")
            blank = true;
        else if (arg == "--pattern")
            pattern = true;
        else if (arg == "--size" && i + 1 < argc)
            size = std::strtol(argv[++i], nullptr, 10);
        else
            assignments.push_back(arg);
    }
    if (size < 0 || size > 1 << 20) fail("size out of range");
    if (pattern)
        for (std::size_t i = 0; i < PILOT_RECORD_SIZE; ++i) record.bytes[i] = pattern_byte(i);
    if (!blank && !pattern) sample_career(record);
    for (const std::string &a : assignments) set_field(record, a);

    std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = i < PILOT_RECORD_SIZE ? record.bytes[i] : (pattern ? pattern_byte(i) : 0);
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0)
        fail(std::string("cannot write ") + argv[1]);
    return 0;
}
