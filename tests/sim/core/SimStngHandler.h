#pragma once
// Command group 0x25 as the system answers it: the state of every station group and
// each group's general setting (type, pick-up attribute, members or a net number),
// kept in the system's keyed store (SimItemStore) and answered from the table in
// SimStngHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimStngHandler {
inline constexpr WORD kGroupState = 0x2501;
inline constexpr WORD kGeneral = 0x2503;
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

std::span<const SimStoredItem> Items();
}  // namespace SimStngHandler
