#pragma once
// The telephony functions, bound at run time: the first call of any of them loads the
// telephony library by name, and each looks its function up by exact name at its own
// first call. A missing library or function is remembered, and the function then
// answers LINEERR_OPERATIONUNAVAIL without calling anything. For the user-interface
// thread only.
#include "core/CString.h"
#include "tapi/Tapi.h"

// 0 and the function's address, or LINEERR_OPERATIONUNAVAIL.
long LoadTapi(const char* name, void** out);

LONG lineClose(HLINE hLine);
LONG lineConfigDialogA(DWORD dwDeviceID, HWND hwndOwner, const char* lpszDeviceClass);
LONG lineDeallocateCall(HCALL hCall);
LONG lineDrop(HCALL hCall, const char* lpsUserUserInfo, DWORD dwSize);
LONG lineGetDevCapsA(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                     LINEDEVCAPS* lpLineDevCaps);
LONG lineGetIDA(HLINE hLine, DWORD dwAddressID, HCALL hCall, DWORD dwSelect, VARSTRING* lpDeviceID,
                const char* lpszDeviceClass);
LONG lineGetStatusMessages(HLINE hLine, DWORD* lpdwLineStates, DWORD* lpdwAddressStates);
LONG lineInitialize(HLINEAPP* lphLineApp, void* hInstance, LINECALLBACK lpfnCallback, const char* lpszAppName,
                    DWORD* lpdwNumDevs);
LONG lineMakeCallA(HLINE hLine, HCALL* lphCall, const char* lpszDestAddress, DWORD dwCountryCode,
                   const LINECALLPARAMS* lpCallParams);
LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion, DWORD dwAPIHighVersion,
                             DWORD* lpdwAPIVersion, LINEEXTENSIONID* lpExtensionID);
LONG lineOpenA(HLINEAPP hLineApp, DWORD dwDeviceID, HLINE* lphLine, DWORD dwAPIVersion, DWORD dwExtVersion,
               DWORD_PTR dwCallbackInstance, DWORD dwPrivileges, DWORD dwMediaModes,
               const LINECALLPARAMS* lpCallParams);
LONG lineSetStatusMessages(HLINE hLine, DWORD dwLineStates, DWORD dwAddressStates);
LONG lineShutdown(HLINEAPP hLineApp);

// Forgets the library and every function looked up, and loads libraryName from now on.
void ResetTapiBindingForTesting(const char* libraryName);
