#pragma once
// Which pages the connected system may load or apply: hotel pages only on hotel
// systems, networking pages only on office systems, and a few pages only from or
// below an MPB version. Kept apart from the sheet so the rules can be checked alone.
#include "core/CString.h"

// The message that refuses loading the page, or null when it may be loaded.
const char* PageActivationRefusal(int pgm, int systemCategory, const CString& mpbVersion);

// The message that refuses Apply before the page is asked, or null when its ApplyData runs.
const char* PageApplyRefusal(int pgm, int systemCategory, const CString& mpbVersion);

// The message shown once the page's ApplyData has run, on the versions that keep the
// page from loading; null for none, and when Apply is refused before the page runs.
const char* PageApplyNotice(int pgm, int systemCategory, const CString& mpbVersion);
