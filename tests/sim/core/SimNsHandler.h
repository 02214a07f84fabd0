#pragma once
// Command group 0x2E as the system answers it: the nation-specific gains, tone and ring
// frequencies and the ACNR tone cadence, kept in the system's keyed store
// (SimItemStore) and answered from the table in SimNsHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimNsHandler {
// The other gain table (request 0x2E25): 12 bytes, 14 from MPB 2.2Bc.
inline constexpr WORD kOtherGain = 0x2E25;
size_t OtherGainBytes(const SimSystem& system);

std::span<const SimStoredItem> Items();
}  // namespace SimNsHandler
