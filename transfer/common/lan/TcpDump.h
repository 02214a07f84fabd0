#pragma once
// The LAN link's hex dumps: a header, then each byte as a blank and two lower-case hex
// digits, cut to one log line.
#include "core/CString.h"
#include "core/WinTypes.h"

inline CString TcpHexDump(const CString& header, const BYTE* bytes, int count) {
    constexpr int kLineLimit = 255;
    CString line(header);
    for (int i = 0; i < count && line.GetLength() + 3 <= kLineLimit; ++i) line += CString::Formatted(" %02x", bytes[i]);
    return line;
}
