/*
 * Writes trace text to a session's file and adds readable texts for the result codes of CAPI
 * messages. Open takes over the stream that OpenSessionFile produced, Write appends and flushes,
 * and Close or destruction releases it. A null stream is the closed state, in which writing does
 * nothing.
 */
#include "CapiProtocolFile.h"

#include <capi20.h>
#include <cstdio>
#include <vector>

#include "CapiApplication.h"
#include "CapiCoding.h"

platform::FileToWrite OpenSessionFile(const char* path, bool ownerOnly) {
    // A file found keeps its mode through the emptying unless it is given one.
    return platform::OpenFileToWrite(path, platform::WriteMode::Empty, ownerOnly ? 0600 : 0666, ownerOnly);
}

platform::FileOpening CCapiProtocolFile::Open(const CString& path, bool ownerOnly) {
    platform::FileToWrite opened = OpenSessionFile(path, ownerOnly);
    // Replaces the stream of an earlier Open even when this one failed, so a failure leaves the
    // file closed.
    m_file.reset(opened.TakeStream("w"));
    if (opened.outcome == platform::FileOpening::Refused)
        std::fprintf(stderr, "ISDN protocol file not used, nothing is written to it: %s\n", opened.problem.c_str());
    if (opened.outcome == platform::FileOpening::Opened && !m_file) return platform::FileOpening::Failed;
    return opened.outcome;
}

void CCapiProtocolFile::Close() { m_file.reset(); }

void CCapiProtocolFile::Write(const char* text, int kind, const BYTE* message) {
    if (!m_file) return;
    if (text) std::fputs(text, m_file.get());
    if (kind == CAPI_TRACE_MESSAGE && message) {
        _cmsg decoded;
        // decoded points into this buffer, which each thread keeps so that later decodes can reuse
        // it.
        thread_local std::vector<BYTE> buffer;
        std::size_t copied = 0;
        if (DecodeCapiMessage(message, decoded, buffer, copied)) {
            const struct {
                const char* format;
                WORD value;
            } values[] = {{"  Info 0x%04X: %s\n", decoded.Info},
                          {"  Reason 0x%04X: %s\n", decoded.Reason},
                          {"  Reason_B3 0x%04X: %s\n", decoded.Reason_B3}};
            // DecodeCapiMessage zeroes decoded first, so a value the message does not carry stays
            // 0 and prints nothing.
            for (const auto& v : values)
                if (v.value) std::fprintf(m_file.get(), v.format, unsigned(v.value), capi_info2str(v.value));
        }
    }
    std::fflush(m_file.get());
}

// Bytes 0A FF with "%02x " give "0a ff ". One formatted byte may take 7 characters; a length of 0
// or less gives an empty text.
std::string EachByteText(const BYTE* bytes, int length, const char* format) {
    std::string text;
    char item[8];
    for (int i = 0; i < length; ++i) {
        std::snprintf(item, sizeof item, format, bytes[i]);
        text += item;
    }
    return text;
}
