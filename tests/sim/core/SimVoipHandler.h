#pragma once
// Command group 0x2D as the system answers it: the network settings of each VoIP board
// (VOIB), kept in the system's keyed store (SimItemStore) and answered from the table in
// SimVoipHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimVoipHandler {
inline constexpr WORD kNetSetting = 0x2D01;
// The four addresses, and from 2.0Ba the codec, the gain and the three TOS choices.
size_t NetSettingBytes(const SimSystem& system);

std::span<const SimStoredItem> Items();
}  // namespace SimVoipHandler
