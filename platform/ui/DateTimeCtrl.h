#pragma once
// Date or time picker (a time picker with DTS_TIMEFORMAT).
#include "UiWnd.h"

inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;

struct SYSTEMTIME {
    WORD wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};

class CDateTimeCtrl : public CUiWnd {
public:
    // FALSE, the picker unchanged, for a date that is no date or lies outside its range.
    BOOL SetTime(const SYSTEMTIME* time);
    DWORD GetTime(SYSTEMTIME* time) const;  // 0 when valid
    // The dates the picker offers, both ends included (the time of day is not bounded);
    // a null end stays as it was. FALSE when an end is no date or the ends are reversed.
    BOOL SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime);
};
