#pragma once
// Command group 0x24 as the system answers it: the system items, kept in the system's
// keyed store (SimItemStore) and answered from the table in SimSysHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimSysHandler {
// The data bytes of the system attributes I (request 0x2401) and II (0x2403) at the
// system's MPB version.
size_t Attribute1Bytes(const SimSystem& system);
size_t Attribute2Bytes(const SimSystem& system);

std::span<const SimStoredItem> Items();
}  // namespace SimSysHandler
