/*
 * Formats printf-style lines and hands them to one of two replaceable sinks, log or trace, and
 * builds hex dumps of frames. The sinks are atomic pointers, so they can be exchanged while
 * another thread writes.
 */
#include "ControlLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "ControlFrame.h"

namespace {
std::atomic<ControlLogSink> g_log{nullptr};
std::atomic<ControlLogSink> g_trace{nullptr};

void Emit(ControlLogSink sink, const char* format, va_list args) {
    if (!sink) return;
    // Log lines are cut to 255 characters by the session log anyway.
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    // The text lives on this stack frame, so a sink must copy whatever it keeps.
    sink(text);
}
}  // namespace

void SetControlLogSinks(ControlLogSink log, ControlLogSink trace) {
    g_log = log;
    g_trace = trace;
}

void ControlLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(g_log.load(), format, args);
    va_end(args);
}

void ControlTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(g_trace.load(), format, args);
    va_end(args);
}

CString ControlHexLine(const CString& head, const BYTE* bytes, int count) {
    constexpr int kLineLimit = 255;
    CString line(head);
    // Each byte adds three characters, so a line stops before one that would not fit whole: with
    // an empty head, 85 bytes fill exactly 255.
    for (int i = 0; i < count && line.GetLength() + 3 <= kLineLimit; ++i)
        line += ControlFrame::IsPasswordByte(bytes, count, i) ? CString(" **") : CString::Formatted(" %02x", bytes[i]);
    return line;
}
