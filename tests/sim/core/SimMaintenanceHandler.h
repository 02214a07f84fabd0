#pragma once
// Command groups 0x2F and 0x30 as the system answers them: the initialisation of a part
// of the database (2F 01), which forgets what was written to that part's items in the
// keyed store, or restarts the system; and the fifteen print requests (30 01 to 30 1D),
// each answered at once with a short acknowledgement (the printing itself goes to the
// system's printer, which nobody reads here).
#include <span>

#include "core/SimItemStore.h"

namespace SimMaintenanceHandler {
inline constexpr WORD kInitialise = 0x2F01;
// The initialisation code of the software reset, and that of "all".
inline constexpr BYTE kReset = 15;
inline constexpr BYTE kAll = 14;
inline constexpr WORD kFirstPrint = 0x3001, kLastPrint = 0x301D;

// Whether the initialisation code names what request code holds.
bool InitialisationNames(BYTE code, WORD requestCode);

std::span<const SimStoredItem> InitItems();
std::span<const SimStoredItem> PrintItems();
}  // namespace SimMaintenanceHandler
