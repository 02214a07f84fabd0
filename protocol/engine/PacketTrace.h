#pragma once
// The lines of the packet trace: a header naming the request or reply, then the
// bytes as hexadecimal, 15 to a line.
#include <vector>

#include "core/Collections.h"
#include "core/CString.h"

// Where the trace lines go: the packet trace window's queue, which the engine puts
// here. Such a function never waits for the window: it queues a copy of the line, in
// order, for the window's thread. Null (the start) drops the lines.
using TraceLineSink = void (*)(CString line);
void SetTraceLineSink(TraceLineSink sink);

// Adds one line to the packet trace window when it exists.
void SendTraceLine(CString line);
// Whether trace lines go anywhere: without a sink there is no text to make.
bool HasTraceLineSink();

// The bytes of an access secret show as "**" (link/FrameSecrets.h).
// "[PROGRAM Number label]==>" and the request's bytes; no trailing empty line.
std::vector<CString> FormatRequestTrace(const CString& label, const CByteArray& bytes);
// "[PROGRAM Number label]<<" and the whole payload; the last line is written even
// when empty.
std::vector<CString> FormatReplyTrace(const CString& label, const CByteArray& payload);

// Two lower-case hexadecimal digits, as the trace and the monitor's copy show a byte;
// without a format call, as a long reply has many.
void AppendHexByte(CString& text, BYTE b);

void TraceRequest(const CString& label, const CByteArray& bytes);
void TraceReplyLines(const CString& label, const CByteArray& payload);
