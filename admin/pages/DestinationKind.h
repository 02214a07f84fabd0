#pragma once
// DestinationKind: where a call is routed, as the tables of category 7 code it (PGM 228,
// and the flexible DID table after it): its one-byte code, the text the pages show, and
// how an entered value is checked, with the ranges that depend on the raw system
// category code.
#include <array>
#include <cstddef>

// How a value of the kind is checked before it is written.
enum class DestinationCheck {
    None,          // (empty, or a Net Number: its digits only)
    Station,       // a station of the station number table
    StationGroup,  // a station group number
    Range,         // low to high
    SpeedBin,      // a system speed bin of the model
    PageZone,      // 1 to the model's internal page zones
};

struct DestinationKind {
    int code;
    const char* text;
    DestinationCheck check;
    int low = 0, high = 0;  // Range
};

inline constexpr int kNetNumberKind = 9;

// By code, 0 (the entry is empty) to 9; "Net Number" from MPB 2.2Ca only.
inline constexpr std::array<DestinationKind, 10> kDestinationKinds{{
    {0, "", DestinationCheck::None},
    {1, "Station", DestinationCheck::Station},
    {2, "Hunt", DestinationCheck::StationGroup},
    {3, "VMIB  Annc", DestinationCheck::Range, 1, 70},
    {4, "VMIB Annc#", DestinationCheck::Range, 1, 70},
    {5, "System Speed", DestinationCheck::SpeedBin},
    {6, "Internal Page", DestinationCheck::PageZone},
    {7, "External Page", DestinationCheck::Range, 1, 3},
    {8, "All Call Page", DestinationCheck::Range, 1, 3},
    {9, "Net Number", DestinationCheck::None},
}};

// The kind's text; empty for a code outside the table.
constexpr const char* DestinationText(int code) {
    return code >= 0 && code < int(kDestinationKinds.size()) ? kDestinationKinds[std::size_t(code)].text : "";
}

struct DestinationRange {
    int low, high;
};

// The system speed bins by the raw system category code.
constexpr DestinationRange SystemSpeedBins(int rawCategory) {
    switch (rawCategory) {
        case 32: return {2000, 3499};  // VARO-S office
        case 64: return {200, 299};    // VARO-S hotel
        case 48:                       // VARO-M hotel
        case 112: return {200, 799};   // VARO-L hotel
        case 96: return {2000, 6999};  // VARO-L office
        default: return {2000, 4999};  // VARO-M office and any other
    }
}

// The internal page zones by the raw system category code.
constexpr int InternalPageZones(int rawCategory) { return rawCategory == 32 || rawCategory == 64 ? 10 : 30; }
