#pragma once
// What the hotel pages of category 8 (PGM 300 to 308) share: besides the sheet's gate,
// each handler that starts a read checks the system category itself.
#include "core/MessageBox.h"
#include "shell/ConnectedSystem.h"
#include "shell/LogonState.h"

inline constexpr const char* kOfficeSystemRefusal = "This is not available in office system!!";

// True on a hotel system; on an office system the operator is told, and nothing is read.
inline bool CheckHotelSystem(const CLogonState& logon) {
    if (IsHotelSystem(logon.GetSystemCategory())) return true;
    AfxMessageBox(kOfficeSystemRefusal);
    return false;
}
