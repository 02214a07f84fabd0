#pragma once
// The telephony line interface of our stand-in library (libvarotapi.so): data modems
// that speak Hayes AT commands on serial devices. Programs load the library by name
// at run time (LibraryLoader.h) and look each function up by its exact name; this
// header gives the types, values and function types they need to call them.
//
// Handles are numbers. Variable-size blocks (VARSTRING, LINEDEVCAPS) start with their
// total size, which the caller sets; the library fills at most that much, reports the
// size it needed, and fails with LINEERR_STRUCTURETOOSMALL only when even the fixed
// part does not fit.
#include <cstdint>

#include "core/WinTypes.h"

using DWORD_PTR = std::uintptr_t;
using HLINEAPP = DWORD;
using HLINE = DWORD;
using HCALL = DWORD;

// The file name the programs load.
inline constexpr const char* kTapiLibraryName = "libvarotapi.so";

// Line callback: runs on the thread that called lineInitialize, while that thread
// handles its messages (its event loop or a nested message loop).
using LINECALLBACK = void (*)(DWORD hDevice, DWORD dwMessage, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                              DWORD_PTR dwParam2, DWORD_PTR dwParam3);

// Results. A function returns 0 or a negative error; lineMakeCallA and lineDrop
// return a positive request identifier whose outcome comes later as LINE_REPLY.
inline constexpr LONG LINEERR_ALLOCATED = LONG(0x80000001);
inline constexpr LONG LINEERR_BADDEVICEID = LONG(0x80000002);
inline constexpr LONG LINEERR_CALLUNAVAIL = LONG(0x80000005);
inline constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = LONG(0x8000000C);
inline constexpr LONG LINEERR_INVALAPPHANDLE = LONG(0x80000015);
inline constexpr LONG LINEERR_INVALCALLHANDLE = LONG(0x80000018);
inline constexpr LONG LINEERR_INVALCALLSTATE = LONG(0x8000001C);
inline constexpr LONG LINEERR_INVALDEVICECLASS = LONG(0x80000023);
inline constexpr LONG LINEERR_INVALLINEHANDLE = LONG(0x8000002B);
inline constexpr LONG LINEERR_INVALPARAM = LONG(0x80000032);
inline constexpr LONG LINEERR_INVALPOINTER = LONG(0x80000035);
inline constexpr LONG LINEERR_INVALPRIVSELECT = LONG(0x80000036);
inline constexpr LONG LINEERR_NOMEM = LONG(0x80000044);
inline constexpr LONG LINEERR_OPERATIONFAILED = LONG(0x80000048);
inline constexpr LONG LINEERR_OPERATIONUNAVAIL = LONG(0x80000049);
inline constexpr LONG LINEERR_RESOURCEUNAVAIL = LONG(0x8000004B);
inline constexpr LONG LINEERR_STRUCTURETOOSMALL = LONG(0x8000004D);
inline constexpr LONG LINEERR_REINIT = LONG(0x80000052);

// API versions the library speaks.
inline constexpr DWORD kTapiLowestVersion = 0x00010003;
inline constexpr DWORD kTapiHighestVersion = 0x00020001;

// Callback messages.
inline constexpr DWORD LINE_CALLSTATE = 2;    // hDevice call, param1 state, param2 detail (disconnect mode)
inline constexpr DWORD LINE_CLOSE = 3;        // hDevice line: the library closed the line
inline constexpr DWORD LINE_LINEDEVSTATE = 8; // hDevice line, param1 device state
inline constexpr DWORD LINE_REPLY = 12;       // param1 request identifier, param2 result

// Call states.
inline constexpr DWORD LINECALLSTATE_IDLE = 0x00000001;
inline constexpr DWORD LINECALLSTATE_OFFERING = 0x00000002;
inline constexpr DWORD LINECALLSTATE_ACCEPTED = 0x00000004;
inline constexpr DWORD LINECALLSTATE_DIALTONE = 0x00000008;
inline constexpr DWORD LINECALLSTATE_DIALING = 0x00000010;
inline constexpr DWORD LINECALLSTATE_RINGBACK = 0x00000020;
inline constexpr DWORD LINECALLSTATE_BUSY = 0x00000040;
inline constexpr DWORD LINECALLSTATE_CONNECTED = 0x00000100;
inline constexpr DWORD LINECALLSTATE_PROCEEDING = 0x00000200;
inline constexpr DWORD LINECALLSTATE_DISCONNECTED = 0x00004000;

// Why a call was disconnected (param2 of LINECALLSTATE_DISCONNECTED).
inline constexpr DWORD LINEDISCONNECTMODE_NORMAL = 0x00000001;
inline constexpr DWORD LINEDISCONNECTMODE_UNKNOWN = 0x00000002;
inline constexpr DWORD LINEDISCONNECTMODE_BUSY = 0x00000020;
inline constexpr DWORD LINEDISCONNECTMODE_NOANSWER = 0x00000040;
inline constexpr DWORD LINEDISCONNECTMODE_UNAVAIL = 0x00000800;
inline constexpr DWORD LINEDISCONNECTMODE_NODIALTONE = 0x00001000;

// Line device states (LINE_LINEDEVSTATE, lineSetStatusMessages).
inline constexpr DWORD LINEDEVSTATE_DISCONNECTED = 0x00000008;
inline constexpr DWORD LINEDEVSTATE_OUTOFSERVICE = 0x00000080;
inline constexpr DWORD LINEDEVSTATE_REINIT = 0x00040000;
inline constexpr DWORD LINEDEVSTATE_CLOSE = 0x00000400;
inline constexpr DWORD LINEDEVSTATE_REMOVED = 0x01000000;

inline constexpr DWORD LINEMEDIAMODE_DATAMODEM = 0x00000010;
inline constexpr DWORD LINECALLPRIVILEGE_NONE = 0x00000001;
inline constexpr DWORD LINECALLSELECT_LINE = 0x00000001;
inline constexpr DWORD LINECALLSELECT_ADDRESS = 0x00000002;
inline constexpr DWORD LINECALLSELECT_CALL = 0x00000004;
inline constexpr DWORD STRINGFORMAT_ASCII = 0x00000001;
inline constexpr DWORD STRINGFORMAT_BINARY = 0x00000004;

// The device class whose identifier is a connected call's serial device.
inline constexpr const char* kTapiDataModemClass = "comm/datamodem";

// A variable-size text or binary result. For "comm/datamodem" the data is the device's
// file descriptor (an int, TapiCommHandle), which the caller owns and closes, followed
// by the device path and a NUL.
struct VARSTRING {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwStringFormat;
    DWORD dwStringSize;
    DWORD dwStringOffset;
};
static_assert(sizeof(VARSTRING) == 24);
using TapiCommHandle = int;

// What a line device is; the line name follows the fixed part.
struct LINEDEVCAPS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwPermanentLineID;
    DWORD dwStringFormat;
    DWORD dwLineNameSize;  // with its NUL
    DWORD dwLineNameOffset;
    DWORD dwNumAddresses;
    DWORD dwMaxRate;
    DWORD dwMediaModes;
    DWORD dwBearerModes;
};

// The parameters of an outgoing call; a caller may pass a larger zeroed block whose
// dwTotalSize covers it.
struct LINECALLPARAMS {
    DWORD dwTotalSize;
    DWORD dwBearerMode;
    DWORD dwMinRate;
    DWORD dwMaxRate;
    DWORD dwMediaMode;
    DWORD dwCallParamFlags;
    DWORD dwAddressMode;
    DWORD dwAddressID;
};

struct LINEEXTENSIONID {
    DWORD dwExtensionID0;
    DWORD dwExtensionID1;
    DWORD dwExtensionID2;
    DWORD dwExtensionID3;
};

// The library's functions, by the names they are looked up with.
using LineInitializeFn = LONG (*)(HLINEAPP* lphLineApp, void* hInstance, LINECALLBACK lpfnCallback,
                                  const char* lpszAppName, DWORD* lpdwNumDevs);
using LineShutdownFn = LONG (*)(HLINEAPP hLineApp);
using LineNegotiateAPIVersionFn = LONG (*)(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                                           DWORD dwAPIHighVersion, DWORD* lpdwAPIVersion,
                                           LINEEXTENSIONID* lpExtensionID);
using LineGetDevCapsFn = LONG (*)(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                                  LINEDEVCAPS* lpLineDevCaps);
using LineOpenFn = LONG (*)(HLINEAPP hLineApp, DWORD dwDeviceID, HLINE* lphLine, DWORD dwAPIVersion,
                            DWORD dwExtVersion, DWORD_PTR dwCallbackInstance, DWORD dwPrivileges, DWORD dwMediaModes,
                            const LINECALLPARAMS* lpCallParams);
using LineMakeCallFn = LONG (*)(HLINE hLine, HCALL* lphCall, const char* lpszDestAddress, DWORD dwCountryCode,
                                const LINECALLPARAMS* lpCallParams);
using LineGetIDFn = LONG (*)(HLINE hLine, DWORD dwAddressID, HCALL hCall, DWORD dwSelect, VARSTRING* lpDeviceID,
                             const char* lpszDeviceClass);
using LineGetStatusMessagesFn = LONG (*)(HLINE hLine, DWORD* lpdwLineStates, DWORD* lpdwAddressStates);
using LineSetStatusMessagesFn = LONG (*)(HLINE hLine, DWORD dwLineStates, DWORD dwAddressStates);
using LineDeallocateCallFn = LONG (*)(HCALL hCall);
using LineConfigDialogFn = LONG (*)(DWORD dwDeviceID, HWND hwndOwner, const char* lpszDeviceClass);
using LineDropFn = LONG (*)(HCALL hCall, const char* lpsUserUserInfo, DWORD dwSize);
using LineCloseFn = LONG (*)(HLINE hLine);
