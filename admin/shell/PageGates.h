#pragma once
// Which pages the connected system may load or apply: hotel pages only on hotel
// systems, networking pages only on office systems, and a few pages only from or
// below an MPB version. Kept apart from the sheet so the rules can be checked alone.
#include "core/CString.h"

// The message that refuses loading the page, or null when it may be loaded.
const char* PageActivationRefusal(int pgm, int systemCategory, const CString& mpbVersion);

// What Apply on the page does: refused with a message, or sent, possibly followed by
// a notice about the version.
struct PageApplyVerdict {
    const char* refusal = nullptr;
    const char* notice = nullptr;
};
PageApplyVerdict PageApplyGate(int pgm, int systemCategory, const CString& mpbVersion);
