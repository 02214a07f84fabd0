#pragma once
// Command group 0x27 as the system answers it: the three tables of system timers (PGM
// 180 to 182), kept in the system's keyed store (SimItemStore) and answered from the
// table in SimSysTimerHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimSysTimerHandler {
// The timers of PGM 181 (request 0x2703) at the system's MPB version: 13; 14 from 2.2Ah,
// 15 from 2.2Ba, 16 from 2.2Fb.
inline constexpr WORD kTimers2 = 0x2703;
size_t Timers2Count(const SimSystem& system);

std::span<const SimStoredItem> Items();
}  // namespace SimSysTimerHandler
