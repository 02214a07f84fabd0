/*
 * Offers the telephony functions under their own names while loading the library only at run time.
 * Each wrapper asks Bound for its entry; the first request loads the library and looks up the
 * name, and the address or the failure is kept for later calls. If the library or the function is
 * absent, the wrapper returns LINEERR_OPERATIONUNAVAIL, so callers treat it like other line
 * errors.
 */
#include "TapiBinding.h"

#include "tapi/LibraryLoader.h"

namespace {
// Indexes g_bindings, so both must keep the same order. A new function goes to the same place in
// each, before kEntryCount; a shifted slot would call a function through the wrong signature.
enum Entry {
    kLineClose,
    kLineConfigDialog,
    kLineDeallocateCall,
    kLineDrop,
    kLineGetDevCaps,
    kLineGetID,
    kLineGetStatusMessages,
    kLineInitialize,
    kLineMakeCall,
    kLineNegotiateAPIVersion,
    kLineOpen,
    kLineSetStatusMessages,
    kLineShutdown,
    kEntryCount
};

// With neither address nor missing set, the entry has not been looked up yet. Afterwards exactly
// one of them is set, until a reset.
struct Binding {
    const char* name;
    void* address = nullptr;
    bool missing = false;
};

// Export names as the library spells them; a final A marks the narrow-character variant.
Binding g_bindings[kEntryCount] = {
    {"lineClose"},         {"lineConfigDialogA"},     {"lineDeallocateCall"}, {"lineDrop"},
    {"lineGetDevCapsA"},   {"lineGetIDA"},            {"lineGetStatusMessages"}, {"lineInitialize"},
    {"lineMakeCallA"},     {"lineNegotiateAPIVersion"}, {"lineOpenA"},       {"lineSetStatusMessages"},
    {"lineShutdown"},
};

CString g_libraryName = kTapiLibraryName;
HMODULE g_module = nullptr;
// Remembers a failed load, so that later calls fail at once instead of searching for the library
// again.
bool g_loadFailed = false;

// Fn must be the signature of the function that entry names; the cast cannot check it.
template <typename Fn>
Fn Bound(Entry entry) {
    Binding& b = g_bindings[entry];
    if (b.missing) return nullptr;
    if (!b.address && LoadTapi(b.name, &b.address) != 0) {
        b.missing = true;
        return nullptr;
    }
    return reinterpret_cast<Fn>(b.address);
}
}  // namespace

// Clears the result first, so a failure never leaves an old address in it. A failed library load
// is remembered here for all names, a missing name only by Bound.
long LoadTapi(const char* name, void** out) {
    *out = nullptr;
    if (g_loadFailed) return LINEERR_OPERATIONUNAVAIL;
    if (!g_module) {
        g_module = LoadLibrary(g_libraryName);
        if (!g_module) {
            g_loadFailed = true;
            return LINEERR_OPERATIONUNAVAIL;
        }
    }
    *out = GetProcAddress(g_module, name);
    return *out ? 0 : LINEERR_OPERATIONUNAVAIL;
}

// Forgets addresses and failures, so the next call loads the library named here; null brings back
// the usual name. Handles obtained earlier must not be used afterwards, as calls would go to the
// newly loaded library.
void ResetTapiBindingForTesting(const char* libraryName) {
    for (auto& b : g_bindings) {
        b.address = nullptr;
        b.missing = false;
    }
    // The library stays loaded: its threads and windows may outlive a test.
    g_module = nullptr;
    g_loadFailed = false;
    g_libraryName = libraryName ? libraryName : kTapiLibraryName;
}

LONG lineClose(HLINE hLine) {
    auto fn = Bound<LineCloseFn>(kLineClose);
    return fn ? fn(hLine) : LINEERR_OPERATIONUNAVAIL;
}

LONG lineConfigDialogA(DWORD dwDeviceID, HWND hwndOwner, const char* lpszDeviceClass) {
    auto fn = Bound<LineConfigDialogFn>(kLineConfigDialog);
    return fn ? fn(dwDeviceID, hwndOwner, lpszDeviceClass) : LINEERR_OPERATIONUNAVAIL;
}

LONG lineDeallocateCall(HCALL hCall) {
    auto fn = Bound<LineDeallocateCallFn>(kLineDeallocateCall);
    return fn ? fn(hCall) : LINEERR_OPERATIONUNAVAIL;
}

// Asynchronous: a positive result is a request number and the outcome follows in LINE_REPLY, so
// callers test for a value below zero.
LONG lineDrop(HCALL hCall, const char* lpsUserUserInfo, DWORD dwSize) {
    auto fn = Bound<LineDropFn>(kLineDrop);
    return fn ? fn(hCall, lpsUserUserInfo, dwSize) : LINEERR_OPERATIONUNAVAIL;
}

// The block has a variable size: the caller sets its dwTotalSize beforehand, and dwNeededSize
// tells what a full answer takes. The same holds for lpDeviceID of lineGetIDA.
LONG lineGetDevCapsA(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                     LINEDEVCAPS* lpLineDevCaps) {
    auto fn = Bound<LineGetDevCapsFn>(kLineGetDevCaps);
    return fn ? fn(hLineApp, dwDeviceID, dwAPIVersion, dwExtVersion, lpLineDevCaps) : LINEERR_OPERATIONUNAVAIL;
}

LONG lineGetIDA(HLINE hLine, DWORD dwAddressID, HCALL hCall, DWORD dwSelect, VARSTRING* lpDeviceID,
                const char* lpszDeviceClass) {
    auto fn = Bound<LineGetIDFn>(kLineGetID);
    return fn ? fn(hLine, dwAddressID, hCall, dwSelect, lpDeviceID, lpszDeviceClass) : LINEERR_OPERATIONUNAVAIL;
}

LONG lineGetStatusMessages(HLINE hLine, DWORD* lpdwLineStates, DWORD* lpdwAddressStates) {
    auto fn = Bound<LineGetStatusMessagesFn>(kLineGetStatusMessages);
    return fn ? fn(hLine, lpdwLineStates, lpdwAddressStates) : LINEERR_OPERATIONUNAVAIL;
}

// The first library call in CModem::Open, so an absent library shows here: the error is neither 0
// nor LINEERR_REINIT, and Open returns -1.
LONG lineInitialize(HLINEAPP* lphLineApp, void* hInstance, LINECALLBACK lpfnCallback, const char* lpszAppName,
                    DWORD* lpdwNumDevs) {
    auto fn = Bound<LineInitializeFn>(kLineInitialize);
    return fn ? fn(lphLineApp, hInstance, lpfnCallback, lpszAppName, lpdwNumDevs) : LINEERR_OPERATIONUNAVAIL;
}

// Asynchronous like lineDrop; lphCall must stay valid until the reply has come.
LONG lineMakeCallA(HLINE hLine, HCALL* lphCall, const char* lpszDestAddress, DWORD dwCountryCode,
                   const LINECALLPARAMS* lpCallParams) {
    auto fn = Bound<LineMakeCallFn>(kLineMakeCall);
    return fn ? fn(hLine, lphCall, lpszDestAddress, dwCountryCode, lpCallParams) : LINEERR_OPERATIONUNAVAIL;
}

// The version agreed here is the one to pass to lineGetDevCapsA and lineOpenA for the same device.
LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion, DWORD dwAPIHighVersion,
                             DWORD* lpdwAPIVersion, LINEEXTENSIONID* lpExtensionID) {
    auto fn = Bound<LineNegotiateAPIVersionFn>(kLineNegotiateAPIVersion);
    return fn ? fn(hLineApp, dwDeviceID, dwAPILowVersion, dwAPIHighVersion, lpdwAPIVersion, lpExtensionID)
              : LINEERR_OPERATIONUNAVAIL;
}

// The library hands dwCallbackInstance back to the callback; LineCallback ignores it and uses the
// current CModem.
LONG lineOpenA(HLINEAPP hLineApp, DWORD dwDeviceID, HLINE* lphLine, DWORD dwAPIVersion, DWORD dwExtVersion,
               DWORD_PTR dwCallbackInstance, DWORD dwPrivileges, DWORD dwMediaModes,
               const LINECALLPARAMS* lpCallParams) {
    auto fn = Bound<LineOpenFn>(kLineOpen);
    return fn ? fn(hLineApp, dwDeviceID, lphLine, dwAPIVersion, dwExtVersion, dwCallbackInstance, dwPrivileges,
                   dwMediaModes, lpCallParams)
              : LINEERR_OPERATIONUNAVAIL;
}

LONG lineSetStatusMessages(HLINE hLine, DWORD dwLineStates, DWORD dwAddressStates) {
    auto fn = Bound<LineSetStatusMessagesFn>(kLineSetStatusMessages);
    return fn ? fn(hLine, dwLineStates, dwAddressStates) : LINEERR_OPERATIONUNAVAIL;
}

// Ends the whole session, including lines still open, which is why a hang-up calls it after
// lineDrop and lineClose.
LONG lineShutdown(HLINEAPP hLineApp) {
    auto fn = Bound<LineShutdownFn>(kLineShutdown);
    return fn ? fn(hLineApp) : LINEERR_OPERATIONUNAVAIL;
}
