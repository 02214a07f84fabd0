#pragma once
// Command group 0x21 as the system answers it: the system set-up items (location,
// rack slots, WTIB ports, logical slot groups, numbering plan type, station numbers,
// flexible numbering plans A, B and C, network settings), kept in the keyed store per
// model. Most are rows of the table in SimPpiHandler.cpp; the rack slots, the plan type
// and the station numbers answer by rules of their own.
#include <span>

#include "core/SimItemStore.h"

namespace SimPpiHandler {
// Results of a write the system refuses (any non-zero result is a refusal).
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read of an item the system does not have.
inline constexpr BYTE kStatusNoSuchItem = 2;

// Where each item is kept: its request code.
inline constexpr WORD kLocation = 0x2101, kRackSlots = 0x2103, kWtibPorts = 0x2105, kLogicalSlots = 0x2107,
                      kPlanType = 0x2109, kPlanA = 0x210D, kPlanB = 0x210F, kNetwork = 0x2111, kPlanC = 0x2113;

std::span<const SimStoredItem> Items();

// What a rack slot holds: the board type (0 an empty slot) and its logical port.
struct Slot {
    BYTE boardType = 0;
    BYTE port = 0;
};
Slot RackSlot(SimSystem& system, int slot);
void SetRackSlot(SimSystem& system, int slot, Slot held);
BYTE PlanType(SimSystem& system);
}  // namespace SimPpiHandler
