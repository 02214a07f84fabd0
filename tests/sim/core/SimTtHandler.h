#pragma once
// Command group 0x29 as the system answers it: the toll restriction code tables, kept in
// the keyed store per table (the item) and entry (the first data byte) and answered from
// the table in SimTtHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimTtHandler {
inline constexpr WORD kExceptTables = 0x2901;
inline constexpr WORD kCannedTables = 0x2903;
inline constexpr WORD kEmergencyCodes = 0x2905;
inline constexpr int kExceptEntries = 30, kCannedEntries = 20, kEmergencyEntries = 10;
inline constexpr BYTE kExceptTableCount = 4, kCannedTableCount = 2;
// The most digit codes an entry holds.
inline constexpr size_t kDigits = 14;

std::span<const SimStoredItem> Items();
}  // namespace SimTtHandler
