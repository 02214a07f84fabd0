#pragma once
// The modems of the telephony stand-in: its line devices, in order, kept in
// <config dir>/varotapi.ini as sections "Modem 0", "Modem 1", ... up to the first
// without a device.
#include <vector>

#include "core/CString.h"
#include "core/WinTypes.h"

namespace platform {
struct TapiModem {
    CString name;    // the line name programs list
    CString device;  // a device path, or "COMn"
    CString init;    // sent before each dial and answered with OK; empty sends nothing
    DWORD baudRate = 57600;
    int dialTimeoutS = 60;  // without a result by then, the call counts as unanswered
};

CString TapiSettingsPath();
std::vector<TapiModem> LoadTapiModems();
bool SaveTapiModems(const std::vector<TapiModem>& modems);
}  // namespace platform
