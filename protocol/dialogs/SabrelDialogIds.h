#pragma once
// Template ids of Sabrel's dialogs (the originals were named templates). Sabrel's
// dialogs take ids from 20001 on; the next free one is noted at the end.
#include "core/WinTypes.h"

inline constexpr UINT IDD_SABREL_TRACE = 20001;        // "Dialog For Data Trace"
inline constexpr UINT IDD_SABREL_LAN_SETTING = 20002;  // "Dialog for Lan Setting"
inline constexpr UINT IDD_SABREL_CONNECT_TYPE = 20003;  // "Dialog for ConnctionType Setting"
inline constexpr UINT IDD_SABREL_ISDN_SETTING = 20004;  // "Dialog For ISDN Setting"
inline constexpr UINT IDD_SABREL_COM_SETTING = 20010;   // "Dialog for Comport Setting"
inline constexpr UINT IDD_SABREL_MODEM_CONFIG = 20011;  // "Modem Configuration"
// Next free: 20005.
