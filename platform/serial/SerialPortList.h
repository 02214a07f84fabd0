#pragma once
// Serial port names: the devices present, and the Windows port names mapped to devices.
#include <vector>

#include "core/CString.h"

namespace platform {
// "COMn" (any case) names the n-th standard port, /dev/ttyS<n-1>; any other text is a path.
CString SerialDevicePath(const char* portName);
// The serial devices present (/dev/ttyS* with a UART behind it, USB and ACM adapters,
// and any other tty with a device behind it), in natural order, then each extra name
// (a stored or typed path) that is not among them.
std::vector<CString> ListSerialPorts(const std::vector<CString>& extra = {});
}  // namespace platform
