#include "PacketTrace.h"

#include <atomic>

#include "link/FrameSecrets.h"

namespace {
constexpr int kBytesPerLine = 15;

// Read by every thread that traces; written when an engine is made.
std::atomic<TraceLineSink> g_sink{nullptr};

std::vector<CString> Format(CString header, const RecordedBytes& bytes, bool emptyLastLine) {
    std::vector<CString> lines;
    lines.reserve(bytes.size() / kBytesPerLine + 2);
    lines.push_back(std::move(header));
    CString line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i]) AppendHexByte(line, *bytes[i]);
        else line += "**";
        line += "  ";
        if ((i + 1) % kBytesPerLine == 0) {
            lines.push_back(line);
            line.Empty();
        }
    }
    if (!line.IsEmpty() || emptyLastLine) lines.push_back(line);
    return lines;
}
}  // namespace

void AppendHexByte(CString& text, BYTE b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
}

void SetTraceLineSink(TraceLineSink sink) { g_sink = sink; }

void SendTraceLine(CString line) {
    if (TraceLineSink sink = g_sink.load()) sink(std::move(line));
}

bool HasTraceLineSink() { return g_sink.load() != nullptr; }

std::vector<CString> FormatRequestTrace(const CString& label, const CByteArray& bytes) {
    return Format(CString::Formatted("[PROGRAM Number %s]==>", label.c_str()),
                  RecordedRequest(bytes.GetData(), bytes.GetSize()), false);
}

std::vector<CString> FormatReplyTrace(const CString& label, const CByteArray& payload) {
    return Format(CString::Formatted("[PROGRAM Number %s]<<", label.c_str()),
                  RecordedReplies(payload.GetData(), payload.GetSize()), true);
}

// Without a sink nobody reads the lines, so they are not made.
void TraceRequest(const CString& label, const CByteArray& bytes) {
    if (!HasTraceLineSink()) return;
    for (auto& line : FormatRequestTrace(label, bytes)) SendTraceLine(line);
}

void TraceReplyLines(const CString& label, const CByteArray& payload) {
    if (!HasTraceLineSink()) return;
    for (auto& line : FormatReplyTrace(label, payload)) SendTraceLine(line);
}
