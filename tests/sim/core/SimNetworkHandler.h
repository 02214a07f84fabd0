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
inline constexpr WORD kNumberingPlan = 0x2C09;
inline constexpr WORD kRoutingTable = 0x2C0B;
inline constexpr int kNumberingPlanBins = 72;
// The bytes of a numbering plan bin before its address part, at the system's version:
// 24 (net CO group, alternate dial bin, system usage, destination address, code), 25
// from 2.1Aa (the digit repeat), 26 from 2.2Ba (the net CO type).
size_t NumberingPlanBytes(const SimSystem& system);

// Whether the model is a hotel system, which has no networking items.
bool IsHotel(const SimModel& model);

std::span<const SimStoredItem> Items();
}  // namespace SimNetworkHandler
