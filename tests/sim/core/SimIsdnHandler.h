#pragma once
// Command group 0x26 as the system answers it: the ISDN attributes, the COLP table and
// the MSN table, kept in the system's keyed store (SimItemStore) and answered from the
// table in SimIsdnHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimIsdnHandler {
inline constexpr WORD kAttributes = 0x2601;
inline constexpr WORD kColpTable = 0x2603;
inline constexpr WORD kMsnTable = 0x2605;
inline constexpr int kColpEntries = 50;
inline constexpr int kMsnEntries = 250;

// The data bytes of the ISDN attributes at the system's MPB version: 22 below 2.2Ah,
// 19 from it, 21 from 2.2Cb.
size_t AttributeBytes(const SimSystem& system);
// Whether a read of the MSN table answers only the entries with something assigned (a
// CO line, a DID index or digits) rather than all 250; all until a test says otherwise.
void AnswerAssignedMsnOnly(SimSystem& system, bool only);
// A read of that COLP entry is refused (status 3), as if its answer had been lost; -1 none.
void RefuseColpRead(SimSystem& system, int entry);

std::span<const SimStoredItem> Items();
}  // namespace SimIsdnHandler
