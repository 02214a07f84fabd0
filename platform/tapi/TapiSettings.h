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

// The library's modem configuration dialog (lineConfigDialogA): its template and fields.
namespace TapiModemDialog {
inline constexpr UINT kTemplate = 30001;
inline constexpr int kName = 1001;
inline constexpr int kDevice = 1002;
inline constexpr int kInit = 1003;
inline constexpr int kBaud = 1004;
inline constexpr int kDialTimeout = 1005;
}  // namespace TapiModemDialog

CString TapiSettingsPath();
std::vector<TapiModem> LoadTapiModems();
bool SaveTapiModems(const std::vector<TapiModem>& modems);
}  // namespace platform
