// The pilot record: the 1,706-byte image of a pilot file, and its fields at
// their byte offsets. Numbers are little-endian whatever the host; signed
// fields are two's complement. Bytes that no field names are carried from
// the file to the file unchanged.
//
// A field is named once, below, with its offset and type:
//     pilot_rank.get(pilot)             proving_score[2].set(pilot, 5000)
//     historical_patch(1, 6).get(pilot) tour_ops_done[0].set(pilot, 12)
// Craft are indexed 0 X-Wing, 1 Y-Wing, 2 A-Wing, 3 B-Wing; tours 0 to 4
// stand for tours 1 to 5; missions count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr std::size_t PILOT_RECORD_SIZE = 1706;

// The record in memory: the file image and one more byte that stays 0.
struct PilotRecord {
    std::uint8_t bytes[PILOT_RECORD_SIZE + 1];
};

// The record being edited. Read when a pilot file is opened, written to the
// file only after the save question is answered Y. Only the pilot screens
// touch it.
extern PilotRecord pilot;

// One number of width sizeof(T) at a byte offset.
template <typename T> struct PilotField {
    static_assert(std::is_integral_v<T>);
    std::size_t offset;

    constexpr T get(const PilotRecord &record) const {
        using U = std::make_unsigned_t<T>;
        U value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<U>(value | static_cast<U>(record.bytes[offset + i]) << (8 * i));
        return static_cast<T>(value);
    }

    constexpr void set(PilotRecord &record, T value) const {
        using U = std::make_unsigned_t<T>;
        const auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            record.bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
};

// Numbers of one type a fixed distance apart.
template <typename T> struct PilotFieldArray {
    std::size_t offset;
    std::size_t count;

    constexpr PilotField<T> operator[](std::size_t i) const { return {offset + i * sizeof(T)}; }
};

inline constexpr PilotField<std::int8_t> pilot_status{0x002}; // 0 Active, 1 Captured, 2 Killed
inline constexpr PilotField<std::int8_t> pilot_rank{0x003};   // 0 Flt. Cadet .. 5 General
inline constexpr PilotField<std::int32_t> tour_score{0x004};  // Tour Of Duty score
inline constexpr PilotField<std::uint16_t> experience{0x008}; // points; see experience_thresholds

// Medal flags: a byte that is not 0 means awarded.
inline constexpr PilotField<std::uint8_t> medal_corellian_cross{0x00A};
inline constexpr PilotField<std::uint8_t> medal_mantooine_medallion{0x00B};
inline constexpr PilotField<std::uint8_t> medal_star_of_alderaan{0x00C};
inline constexpr PilotField<std::uint8_t> medal_talons_of_hoth{0x00D};
inline constexpr PilotField<std::uint8_t> medal_shield_of_yavin{0x00E};
inline constexpr PilotField<std::uint8_t> medal_kalidor_crescent{0x011};

inline constexpr PilotFieldArray<std::int32_t> proving_score{0x026, 4}; // by craft
inline constexpr PilotFieldArray<std::int8_t> proving_level{0x086, 4};  // by craft, 0 to 8

// Score and patch mark of mission 1-6 of a craft: four blocks, one a craft,
// of which each uses its first six entries.
constexpr PilotField<std::int32_t> historical_score(int craft, int mission) {
    return {0x0A0 + 64 * static_cast<std::size_t>(craft) +
            4 * static_cast<std::size_t>(mission - 1)};
}
constexpr PilotField<std::uint8_t> historical_patch(int craft, int mission) {
    return {0x220 + 16 * static_cast<std::size_t>(craft) + static_cast<std::size_t>(mission - 1)};
}

inline constexpr PilotField<std::int8_t> tour_current{0x280};           // tour shown minus 1
inline constexpr PilotField<std::int8_t> tour_operation{0x287};         // operation shown minus 1
inline constexpr PilotFieldArray<std::uint8_t> tour_state{0x2E0, 5};    // 3 complete, else 1
inline constexpr PilotFieldArray<std::uint8_t> tour_op_index{0x2E8, 5}; // derived from ops done
inline constexpr PilotFieldArray<std::int8_t> tour_ops_done{0x2F0, 5};  // operations completed

// Operations in each of the five tours: the most a tour's count may be, and
// the count that marks it complete.
inline constexpr std::int16_t tour_maximum[5] = {12, 12, 14, 20, 20};

// Experience points at which the levels Officer, Veteran, Ace and Top Ace
// begin; below the first is Rookie.
inline constexpr std::uint16_t experience_thresholds[4] = {20000, 35000, 50000, 65535};

// The level of an experience value: 1 Rookie, 2 Officer, 3 Veteran, 4 Ace,
// 5 Top Ace (one more than the number of thresholds it reaches).
std::int16_t experience_level(std::uint16_t points);

// The six medal flags in the order the Medals Awarded screen shows them.
inline constexpr PilotField<std::uint8_t> medal_flags[6] = {
    medal_corellian_cross, medal_mantooine_medallion, medal_star_of_alderaan,
    medal_talons_of_hoth,  medal_shield_of_yavin,     medal_kalidor_crescent,
};

// Names of the craft in record order.
inline constexpr const char *craft_names[4] = {"X-Wing", "Y-Wing", "A-Wing", "B-Wing"};
