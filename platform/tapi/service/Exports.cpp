// The functions programs look up by name; each checks nothing itself and hands over
// to the line service.
#include <type_traits>

#include "LineService.h"

// C linkage keeps the plain function name that a lookup by exact name needs, and default
// visibility keeps the symbol exported even when the library is built with hidden symbols.
#define TAPI_EXPORT extern "C" __attribute__((visibility("default")))

// The instance handle and the application name are accepted for the signature's sake and ignored.
TAPI_EXPORT LONG lineInitialize(HLINEAPP* lphLineApp, void*, LINECALLBACK lpfnCallback, const char*,
                                DWORD* lpdwNumDevs) {
    return LineService::Instance().Initialize(lphLineApp, lpfnCallback, lpdwNumDevs);
}

TAPI_EXPORT LONG lineShutdown(HLINEAPP hLineApp) { return LineService::Instance().Shutdown(hLineApp); }

// Programs call this for each device number below the count from lineInitialize, to settle the
// version they pass to lineGetDevCapsA and lineOpenA.
TAPI_EXPORT LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                                         DWORD dwAPIHighVersion, DWORD* lpdwAPIVersion,
                                         LINEEXTENSIONID* lpExtensionID) {
    return LineService::Instance().NegotiateAPIVersion(hLineApp, dwDeviceID, dwAPILowVersion, dwAPIHighVersion,
                                                       lpdwAPIVersion, lpExtensionID);
}

// The extension version is ignored; negotiation reports an all-zero extension identifier.
TAPI_EXPORT LONG lineGetDevCapsA(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD,
                                 LINEDEVCAPS* lpLineDevCaps) {
    return LineService::Instance().GetDevCaps(hLineApp, dwDeviceID, dwAPIVersion, lpLineDevCaps);
}

// The extension version, media modes and call parameters are ignored here. Privileges are passed
// on, because the service accepts just one value.
TAPI_EXPORT LONG lineOpenA(HLINEAPP hLineApp, DWORD dwDeviceID, HLINE* lphLine, DWORD dwAPIVersion, DWORD,
                           DWORD_PTR dwCallbackInstance, DWORD dwPrivileges, DWORD, const LINECALLPARAMS*) {
    return LineService::Instance().Open(hLineApp, dwDeviceID, lphLine, dwAPIVersion, dwCallbackInstance,
                                        dwPrivileges);
}

TAPI_EXPORT LONG lineClose(HLINE hLine) { return LineService::Instance().Close(hLine); }

// The country code is ignored, so the number must already hold whatever prefix the modem has to
// dial.
TAPI_EXPORT LONG lineMakeCallA(HLINE hLine, HCALL* lphCall, const char* lpszDestAddress, DWORD,
                               const LINECALLPARAMS* lpCallParams) {
    return LineService::Instance().MakeCall(hLine, lphCall, lpszDestAddress, lpCallParams);
}

// The address identifier is ignored, since each line has a single address. The service takes the
// selector before the call handle, the reverse of the order here.
TAPI_EXPORT LONG lineGetIDA(HLINE hLine, DWORD, HCALL hCall, DWORD dwSelect, VARSTRING* lpDeviceID,
                            const char* lpszDeviceClass) {
    return LineService::Instance().GetID(hLine, dwSelect, hCall, lpDeviceID, lpszDeviceClass);
}

TAPI_EXPORT LONG lineGetStatusMessages(HLINE hLine, DWORD* lpdwLineStates, DWORD* lpdwAddressStates) {
    return LineService::Instance().GetStatusMessages(hLine, lpdwLineStates, lpdwAddressStates);
}

TAPI_EXPORT LONG lineSetStatusMessages(HLINE hLine, DWORD dwLineStates, DWORD dwAddressStates) {
    return LineService::Instance().SetStatusMessages(hLine, dwLineStates, dwAddressStates);
}

// The user information and its size are ignored.
TAPI_EXPORT LONG lineDrop(HCALL hCall, const char*, DWORD) { return LineService::Instance().Drop(hCall); }

TAPI_EXPORT LONG lineDeallocateCall(HCALL hCall) { return LineService::Instance().DeallocateCall(hCall); }

// The device class is ignored: there is one dialog whatever class is named. No application handle
// is needed, so this works before lineInitialize.
TAPI_EXPORT LONG lineConfigDialogA(DWORD dwDeviceID, HWND hwndOwner, const char*) {
    return LineService::Instance().ConfigDialog(dwDeviceID, hwndOwner);
}

// The function types of Tapi.h must match what is exported here.
static_assert(std::is_same_v<decltype(&lineInitialize), LineInitializeFn>);
// Callers convert the untyped pointer from the lookup to these types, which the compiler cannot
// check at their end. A signature changed on one side only must therefore fail to build here.
static_assert(std::is_same_v<decltype(&lineShutdown), LineShutdownFn>);
static_assert(std::is_same_v<decltype(&lineNegotiateAPIVersion), LineNegotiateAPIVersionFn>);
static_assert(std::is_same_v<decltype(&lineGetDevCapsA), LineGetDevCapsFn>);
static_assert(std::is_same_v<decltype(&lineOpenA), LineOpenFn>);
static_assert(std::is_same_v<decltype(&lineClose), LineCloseFn>);
static_assert(std::is_same_v<decltype(&lineMakeCallA), LineMakeCallFn>);
static_assert(std::is_same_v<decltype(&lineGetIDA), LineGetIDFn>);
static_assert(std::is_same_v<decltype(&lineGetStatusMessages), LineGetStatusMessagesFn>);
static_assert(std::is_same_v<decltype(&lineSetStatusMessages), LineSetStatusMessagesFn>);
static_assert(std::is_same_v<decltype(&lineDrop), LineDropFn>);
static_assert(std::is_same_v<decltype(&lineDeallocateCall), LineDeallocateCallFn>);
static_assert(std::is_same_v<decltype(&lineConfigDialogA), LineConfigDialogFn>);
