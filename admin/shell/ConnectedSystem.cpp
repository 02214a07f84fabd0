/*
 * Answers questions about the connected system from two inputs, the MPB version text and a numeric
 * category code. The text is cut to start at its first digit, after which characters at fixed
 * positions give the model and the version. Codes are looked up in small constant tables, with a
 * fallback for a code that is not listed. IsKnownStation also depends on g_stationList having been
 * filled beforehand.
 */
#include "ConnectedSystem.h"

#include <algorithm>

std::array<int, kStationListSize> g_stationList{};

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text from its first decimal digit on, where the model code starts; empty when there is none.
CString FromFirstDigit(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (IsDigit(text[i])) return text.Mid(i);
    }
    return CString();
}

struct ModelRow {
    int categories[2];
    ModelCapacity capacity;
};
constexpr ModelRow kModels[] = {
    {{SystemCategory::VaroSOffice, SystemCategory::VaroSHotel}, {128, 128, 12, 128, 40, 10}},
    {{SystemCategory::VaroLOffice, SystemCategory::VaroLHotel}, {600, 600, 54, 600, 400, 30}},
};
constexpr ModelCapacity kVaroM = {300, 300, 27, 300, 200, 30};

struct RawCodeRow {
    int code;
    int stationGroupSpan;
    int knownStations;
    int stationGroups;
};
constexpr RawCodeRow kRawCodes[] = {
    {16, 47, 300, 48}, {32, 14, 128, 15}, {48, 23, 300, 24}, {64, 9, 128, 10}, {96, 47, 600, 48}, {112, 23, 600, 24},
};
constexpr RawCodeRow kOtherRawCode = {0, 48, 600, 48};

const RawCodeRow& RowOfRawCode(int code) {
    for (const RawCodeRow& row : kRawCodes) {
        if (row.code == code) return row;
    }
    return kOtherRawCode;
}
}  // namespace

int IsMpbVersionAtLeast(const CString& mpbVersion, const char* required) {
    const CString v = FromFirstDigit(mpbVersion);
    // The compared characters stand at indexes 4, 6, 7 and 8, so nine are needed; those at 3 and 5
    // are skipped. The required text has the five-character form 2.100.
    if (v.GetLength() < 9) return 0;
    const CString wanted(required);
    unsigned char stored[4] = {BYTE(v[4]), BYTE(v[6]), BYTE(v[7]), BYTE(v[8])};
    // A major version past 9 is written as a letter: 'A' counts as '1'.
    if (stored[0] >= 'A' && stored[0] <= 'Z') stored[0] -= 16;
    const unsigned char given[4] = {BYTE(wanted[0]), BYTE(wanted[2]), BYTE(wanted[3]), BYTE(wanted[4])};
    // The first difference decides: 300-2.150 against 2.100 stops at 5 over 0 and returns 1. Equal
    // versions return 1 too.
    for (int i = 0; i < 4; ++i) {
        if (stored[i] != given[i]) return stored[i] > given[i] ? 1 : 0;
    }
    return 1;
}

int GetSystemCategory(const CString& mpbVersion) {
    struct ModelCode {
        char first, second;
        int category;
    };
    static constexpr ModelCode kModelCodes[] = {
        {'3', '0', SystemCategory::VaroMOffice}, {'9', '0', SystemCategory::VaroSOffice},
        {'8', '0', SystemCategory::VaroMHotel},  {'9', '2', SystemCategory::VaroSHotel},
        {'6', '0', SystemCategory::VaroLOffice}, {'6', '2', SystemCategory::VaroLHotel},
    };
    const CString model = FromFirstDigit(mpbVersion);
    for (const ModelCode& code : kModelCodes) {
        // The first two digits pick the category: a text starting with 92 gives VaroSHotel.
        if (model[0] == code.first && model[1] == code.second) return code.category;
    }
    return SystemCategory::VaroMOffice;
}

bool IsHotelSystem(int systemCategory) {
    return systemCategory == SystemCategory::VaroMHotel || systemCategory == SystemCategory::VaroSHotel ||
           systemCategory == SystemCategory::VaroLHotel;
}

const ModelCapacity& GetModelCapacity(int systemCategory) {
    for (const ModelRow& row : kModels) {
        if (std::ranges::find(row.categories, systemCategory) != std::end(row.categories)) return row.capacity;
    }
    // A category in neither row, the VARO-M ones included, gets the VARO-M figures.
    return kVaroM;
}

int IsValidStationGroup(int number, int firstStationGroup, int systemCategoryCode) {
    const int span = RowOfRawCode(systemCategoryCode).stationGroupSpan;
    // Both ends count: code 32 has a span of 14, so from a first group of 500 the numbers 500 to
    // 514 pass.
    return number >= firstStationGroup && number <= firstStationGroup + span ? 1 : 0;
}

int StationGroupCount(int systemCategoryCode) { return RowOfRawCode(systemCategoryCode).stationGroups; }

int IsKnownStation(int number, int systemCategoryCode) {
    const int known = RowOfRawCode(systemCategoryCode).knownStations;
    // Only the model's share of the list is searched, 128 entries for code 32. No row may exceed
    // kStationListSize, or the search would run past the array.
    return std::find(g_stationList.begin(), g_stationList.begin() + known, number) != g_stationList.begin() + known
               ? 1
               : 0;
}
