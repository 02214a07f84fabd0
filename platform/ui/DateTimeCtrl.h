#pragma once
// Date or time picker (a time picker with DTS_TIMEFORMAT).
#include "UiWnd.h"

inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;

struct SYSTEMTIME {
    WORD wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

class CDateTimeCtrl : public CUiWnd {
public:
    BOOL SetTime(const SYSTEMTIME* time);
    DWORD GetTime(SYSTEMTIME* time) const;  // 0 when valid
};
