#pragma once
// What the shell derives from the description of the connected system that the
// log-on stores: the MPB version gate, the system category with the per-model
// capacities that follow from it, and the checks made on the raw category code.
#include <array>

#include "core/CString.h"

namespace SystemCategory {
inline constexpr int VaroMOffice = 16;
inline constexpr int VaroSOffice = 32;
inline constexpr int VaroMHotel = 48;
inline constexpr int VaroSHotel = 64;
inline constexpr int VaroLOffice = 96;
inline constexpr int VaroLHotel = 112;
}  // namespace SystemCategory

// mpbVersion is Caldra's copy of the version text (without the reply's three
// leading characters). A text too short to hold a version reaches no version.
int IsMpbVersionAtLeast(const CString& mpbVersion, const char* required);
int GetSystemCategory(const CString& mpbVersion);
bool IsHotelSystem(int systemCategory);

struct ModelCapacity {
    int stationCapacity;
    int flexPlanReplies;
    int rackSlotReplies;
    int linkStationPairReplies;
    int highestCoLine;
    // Conference page zones are numbered on from the internal page zones.
    int pageZoneOffset;
};
const ModelCapacity& GetModelCapacity(int systemCategory);

// Filled by the station speed zone page and the button view dialog.
inline constexpr int kStationListSize = 600;
extern std::array<int, kStationListSize> g_stationList;

// These two go by the raw code from the version reply, which may hold values
// that no SystemCategory has.
int IsValidStationGroup(int number, int firstStationGroup, int systemCategoryCode);
// The station groups the system has: 48, 24 on VARO-M and VARO-L hotel systems, 15 on
// VARO-S, 10 on its hotel system.
int StationGroupCount(int systemCategoryCode);
int IsKnownStation(int number, int systemCategoryCode);
