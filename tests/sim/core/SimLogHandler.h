#pragma once
// Command group 0x20 as the system answers it: log-on with the administration
// password, log-off, log-on state, MPB version, special command.
#include "core/SimSystem.h"

namespace SimLogHandler {
// Reasons the system gives when it refuses a log-on (reply 0x2005).
inline constexpr BYTE kReasonWrongPassword = 1;
inline constexpr BYTE kReasonMalformed = 2;

void Handle(SimRequestContext& ctx);
}  // namespace SimLogHandler
