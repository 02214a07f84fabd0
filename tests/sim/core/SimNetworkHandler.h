#pragma once
// Command group 0x2C as the system answers it: the networking items of an office system,
// kept in the system's keyed store (SimItemStore) and answered from the table in
// SimNetworkHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimNetworkHandler {
inline constexpr WORD kBasicAttributes = 0x2C01;
inline constexpr WORD kSupplementaryAttributes = 0x2C03;
inline constexpr WORD kCoLineAttributes = 0x2C05;
inline constexpr WORD kAttendantAssignment = 0x2C07;

// Whether the model is a hotel system, which has no networking items.
bool IsHotel(const SimModel& model);

std::span<const SimStoredItem> Items();
}  // namespace SimNetworkHandler
