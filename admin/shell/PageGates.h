#pragma once
// Which pages the connected system may load or apply: hotel pages only on hotel
// systems, networking pages only on office systems, and a few pages only from or
// below an MPB version. Kept apart from the sheet so the rules can be checked alone.
#include "core/CString.h"

// The message that refuses loading the page, or null when it may be loaded.
const char* PageActivationRefusal(int pgm, int systemCategory, const CString& mpbVersion);

// The message that refuses Apply on the page, or null when it may be written. A page
// that may not be loaded may not be written either.
const char* PageApplyRefusal(int pgm, int systemCategory, const CString& mpbVersion);
