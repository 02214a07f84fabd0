#include "PacketTrace.h"

#include <atomic>

namespace {
constexpr int kBytesPerLine = 15;

// Read by every thread that traces; written when an engine is made.
std::atomic<TraceLineSink> g_sink{nullptr};

std::vector<CString> Format(CString header, const CByteArray& bytes, bool emptyLastLine) {
    std::vector<CString> lines{std::move(header)};
    CString line;
    for (int i = 0; i < bytes.GetSize(); ++i) {
        line.AppendFormat("%02x  ", bytes[i]);
        if ((i + 1) % kBytesPerLine == 0) {
            lines.push_back(line);
            line.Empty();
        }
    }
    if (!line.IsEmpty() || emptyLastLine) lines.push_back(line);
    return lines;
}
}  // namespace

void SetTraceLineSink(TraceLineSink sink) { g_sink = sink; }

void SendTraceLine(CString line) {
    if (TraceLineSink sink = g_sink.load()) sink(std::move(line));
}

std::vector<CString> FormatRequestTrace(const CString& label, const CByteArray& bytes) {
    return Format(CString::Formatted("[PROGRAM Number %s]==>", label.c_str()), bytes, false);
}

std::vector<CString> FormatReplyTrace(const CString& label, const CByteArray& payload) {
    return Format(CString::Formatted("[PROGRAM Number %s]<<", label.c_str()), payload, true);
}

void TraceRequest(const CString& label, const CByteArray& bytes) {
    for (auto& line : FormatRequestTrace(label, bytes)) SendTraceLine(line);
}

void TraceReplyLines(const CString& label, const CByteArray& payload) {
    for (auto& line : FormatReplyTrace(label, payload)) SendTraceLine(line);
}
