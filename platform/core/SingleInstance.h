#pragma once
// Named events, as far as the programs use them: to run a single instance.
#include "CString.h"

namespace platform {
// Creates the named event for this process. False when another live process already
// holds it; the event goes with the process that created it.
bool CreateNamedEvent(const char* name);
// Lets go of an event this process created, so it can be created again.
void CloseNamedEvent(const char* name);
}  // namespace platform
