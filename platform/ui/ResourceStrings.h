#pragma once
// The string table: texts by numeric id, registered by each program.
#include "core/CString.h"
#include "UiTypes.h"

namespace platform {
void RegisterResourceString(UINT id, const char* text);
// Empty when the id is unknown.
CString LoadResourceString(UINT id);
}  // namespace platform

// The system's way of reading a string resource.
inline CString AfxLoadString(UINT id) { return platform::LoadResourceString(id); }
