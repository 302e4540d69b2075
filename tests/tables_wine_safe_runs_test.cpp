// The writes that wine's console shows in the right colours, checked on a
// model of its translation: a cell whose attribute differs from the one
// sent last sends the foreground where that differs (ESC [ m for 7, which
// puts the terminal's own colours back, both of them) and the background
// where that differs from the one sent last, except for 07h. The host test
// (tests/host_windows_wine_colours_test.cpp) shows real wine doing so.
#include "platform/windows/tables/wine_safe_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using vantorel::WineWrite;
using Attributes = std::vector<std::uint8_t>;

// Wine's console in a terminal: what it sent last, the colours the
// terminal shows now, and what each cell of one row span shows.
struct WineModel {
    std::uint8_t sent;
    std::uint8_t colours;
    Attributes shown;

    WineModel(std::uint8_t last, std::size_t cells) : sent(last), colours(last), shown(cells) {}

    void cell(std::size_t x, std::uint8_t attribute) {
        if ((attribute & 0x0F) != (sent & 0x0F))
            colours = (attribute & 0x0F) == 7 ? 0x07 : (colours & 0xF0) | (attribute & 0x0F);
        if ((attribute & 0xF0) != (sent & 0xF0) && attribute != 0x07)
            colours = (colours & 0x0F) | (attribute & 0xF0);
        sent = attribute;
        shown.at(x) = colours;
    }

    // One call: cells [start, start + length) of the span, or the primer.
    void write(const WineWrite &w, const Attributes &span) {
        ASSERT_GE(w.start, 0);
        ASSERT_LE(w.start + w.length, static_cast<int>(span.size()));
        ASSERT_TRUE(!w.primer || w.length == 1) << "a primer is one cell";
        for (int x = w.start; x < w.start + w.length; ++x) cell(x, w.primer ? *w.primer : span[x]);
    }
};

std::string hex(const Attributes &attributes) {
    std::string out;
    for (std::uint8_t a : attributes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", a);
        out += two;
    }
    return out;
}

// What the span shows through wine_safe_writes, from last sent; the writes
// too, for the messages.
struct Shown {
    Attributes cells;
    std::vector<WineWrite> writes;
};

Shown through_safe_writes(const Attributes &span, std::uint8_t last) {
    Shown out{{}, vantorel::wine_safe_writes(span, last)};
    WineModel wine(last, span.size());
    for (const WineWrite &w : out.writes) wine.write(w, span);
    out.cells = wine.shown;
    return out;
}

std::string described(const std::vector<WineWrite> &writes) {
    std::string out;
    for (const WineWrite &w : writes) {
        char one[32];
        if (w.primer)
            std::snprintf(one, sizeof one, "%d:%02X ", w.start, *w.primer);
        else
            std::snprintf(one, sizeof one, "%d+%d ", w.start, w.length);
        out += one;
    }
    return out;
}

// The model against what wine showed in tmux: the span in one call.
TEST(WineModel, ShowsWhatWineShowedOfOneCall) {
    struct Case {
        std::uint8_t last;
        Attributes span;
        const char *shown;
    };
    const Case cases[] = {
        {0x08, {0x1F, 0x17, 0x17, 0x17, 0x17, 0x17, 0x1F}, "1F 07 07 07 07 07 0F "},
        {0x08, {0x17, 0x07, 0x07, 0x07, 0x17}, "17 17 17 17 17 "},
        {0x08, {0x07, 0x17, 0x17, 0x17, 0x07}, "07 17 17 17 17 "},
        {0x08, {0x70, 0x07, 0x07, 0x07, 0x70}, "70 07 07 07 70 "},
        {0x08, {0x17, 0x1F, 0x1F, 0x1F, 0x17}, "17 1F 1F 1F 07 "},
        {0x08, {0x9F, 0x97, 0x97, 0x97, 0x9F}, "9F 07 07 07 0F "},
        {0x08, {0x27, 0x17, 0x17, 0x17, 0x27}, "27 17 17 17 27 "},
    };
    for (const Case &c : cases) {
        WineModel wine(c.last, c.span.size());
        wine.write({0, static_cast<int>(c.span.size()), std::nullopt}, c.span);
        EXPECT_EQ(hex(wine.shown), c.shown) << hex(c.span);
    }
}

TEST(WineSafeWrites, SplitsAtEachChangeWineShowsWrongWithAPrimerCell) {
    struct Case {
        std::uint8_t last;
        Attributes span;
        const char *writes; // start+length, or start:primer
    };
    const Case cases[] = {
        {0x07, {}, ""},
        {0x07, {0x1F, 0x17, 0x17, 0x1F}, "0+1 1:07 1+3 "}, // foreground to 7
        {0x07, {0x17, 0x07, 0x07, 0x17}, "0+1 1:08 1+3 "}, // 07h after 17h
        {0x17, {0x07, 0x70}, "0:08 0+2 "},                 // the first cell too
        {0x1F, {0x17}, "0:07 0+1 "},                       // and alone
        {0x07, {0x70, 0x07, 0x17, 0x70}, "0+4 "},          // nothing goes wrong
        {0x07, {0x1F, 0x1F, 0x0F, 0x07, 0x4F}, "0+5 "},    // nor here
        {0x07, {0x1F, 0x17, 0x07, 0x1F}, "0+1 1:07 1+1 2:08 2+2 "},
        {0x4F, {0x47, 0x47, 0x40}, "0:07 0+3 "},
        {0x0F, {0x0F, 0x07}, "0+2 "},
    };
    for (const Case &c : cases) {
        const Shown got = through_safe_writes(c.span, c.last);
        EXPECT_EQ(described(got.writes), c.writes) << hex(c.span) << "from " << int{c.last};
        EXPECT_EQ(hex(got.cells), hex(c.span)) << described(got.writes);
    }
}

// Every pair of attributes, after every attribute wine may have sent
// last: a cell alone, and two runs and back in one span. Where one call
// would have shown the span right, it stays one call; wine_misshows says
// which single cells one call shows wrong.
TEST(WineSafeWrites, EveryPairOfAttributesShowsRight) {
    int wrong = 0; // failures reported, a few at most
    for (int first = 0; first < 256 && wrong < 5; ++first) {
        for (int second = 0; second < 256 && wrong < 5; ++second) {
            const auto a = static_cast<std::uint8_t>(first);
            const auto b = static_cast<std::uint8_t>(second);
            WineModel alone(a, 1);
            alone.cell(0, b);
            if (vantorel::wine_misshows(a, b) != (alone.shown[0] != b)) {
                ADD_FAILURE() << "wine_misshows from " << hex({a}) << "to " << hex({b});
                ++wrong;
            }
            const Attributes spans[] = {{b}, {a, b, b, a}};
            for (const Attributes &span : spans) {
                const Shown got = through_safe_writes(span, a);
                WineModel one_call(a, span.size());
                one_call.write({0, static_cast<int>(span.size()), std::nullopt}, span);
                const bool needless = one_call.shown == span && got.writes.size() != 1;
                if (got.cells != span || needless) {
                    ADD_FAILURE() << "from " << hex({a}) << "span " << hex(span) << "shows "
                                  << hex(got.cells) << "by " << described(got.writes);
                    ++wrong;
                }
            }
        }
    }
}

} // namespace
