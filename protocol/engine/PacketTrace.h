#pragma once
// The lines of the packet trace: a header naming the request or reply, then the
// bytes as hexadecimal, 15 to a line.
#include <vector>

#include "core/Collections.h"
#include "core/CString.h"

// Adds one line to the packet trace window when it exists. Never waits for the
// window: the line is queued as a copy, in order, and added on the window's thread.
void SendTraceLine(CString line);

// "[PROGRAM Number label]==>" and the request's bytes; no trailing empty line.
std::vector<CString> FormatRequestTrace(const CString& label, const CByteArray& bytes);
// "[PROGRAM Number label]<<" and the whole payload; the last line is written even
// when empty.
std::vector<CString> FormatReplyTrace(const CString& label, const CByteArray& payload);

void TraceRequest(const CString& label, const CByteArray& bytes);
void TraceReplyLines(const CString& label, const CByteArray& payload);
