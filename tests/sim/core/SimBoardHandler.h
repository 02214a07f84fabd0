#pragma once
// Command group 0x31 as the system answers it: the attribute bytes of the board in
// each rack slot (the R2 CRC check of a DCOB board), kept in the keyed store per slot
// (31 01, the slot as the entry) and answered from the table in SimBoardHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimBoardHandler {
inline constexpr WORD kAttributes = 0x3101;
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read of a slot the rack does not have.
inline constexpr BYTE kStatusNoSuchSlot = 3;

std::span<const SimStoredItem> Items();
}  // namespace SimBoardHandler
