#pragma once
// Command group 0x25 as the system answers it: the state of every station group and
// each group's general setting (type, pick-up attribute, members or a net number),
// and the attribute item of each group type (hunt, UCD with its members' priorities,
// ring, pick-up, voice mail), kept in the system's keyed store (SimItemStore) and
// answered from the table in SimStngHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimStngHandler {
inline constexpr WORD kGroupState = 0x2501;
inline constexpr WORD kGeneral = 0x2503;
// The attribute items, each kept per group under (code, 0, index): 16-bit values (the
// pick-up item two bytes), a station destination in packed decimal as it is answered.
inline constexpr WORD kCircularTerminal = 0x2505;
inline constexpr WORD kUcd = 0x2507;
inline constexpr WORD kRing = 0x2509;
inline constexpr WORD kPickup = 0x250B;
inline constexpr WORD kVoiceMail = 0x250D;
// The UCD members' priorities: (station, priority) triples, the station binary.
inline constexpr WORD kUcdPriority = 0x250F;
inline constexpr BYTE kNetVoiceMail = 7;
inline constexpr size_t kNetNumberBytes = 16;
// A read answer of more members comes in parts of this many.
inline constexpr size_t kMembersPerPart = 25;

// The station groups of the model: 48 on VARO-M and VARO-L, 24 on their hotel systems,
// 15 on VARO-S, 10 on its hotel system.
int GroupCount(const SimModel& model);
// What the system keeps of group index (from 1): type, pick-up attribute, then the
// members as 16-bit binary numbers or, for type 7, the net number's 16 bytes; empty
// for a free group.
std::vector<BYTE> General(SimSystem& system, int index);
void SetGeneral(SimSystem& system, int index, std::vector<BYTE> general);
// The members of a stored general setting, binary.
std::vector<WORD> Members(const std::vector<BYTE>& general);
// The 16-bit values an attribute item keeps for group index, as they are answered (the
// pick-up item's two bytes are read and set in the store itself).
std::vector<WORD> Attributes(SimSystem& system, WORD code, int index);
void SetAttributes(SimSystem& system, WORD code, int index, const std::vector<WORD>& values);

std::span<const SimStoredItem> Items();
}  // namespace SimStngHandler
