#pragma once
// What the database maintenance pages (PGM 450 and 451) share: pages of buttons that
// act at once, reading nothing when shown, with Apply doing nothing.
#include "shell/ConnectedSystem.h"
#include "shell/LogonState.h"
#include "core/MessageBox.h"

inline constexpr const char* kMaintenanceCaption = "VARO Caldra";
inline constexpr const char* kNotForHotelMessage = "This is not available for HOTEL system!";

// Whether a button of office systems acts: a hotel system is told it does not; a system
// of no known category is told nothing.
inline bool MaintenanceOnOfficeSystem(const CLogonState& logon) {
    switch (logon.GetSystemCategory()) {
    case SystemCategory::VaroMOffice:
    case SystemCategory::VaroSOffice:
    case SystemCategory::VaroLOffice: return true;
    case SystemCategory::VaroMHotel:
    case SystemCategory::VaroSHotel:
    case SystemCategory::VaroLHotel: AfxMessageBox(kNotForHotelMessage); return false;
    default: return false;
    }
}
