#pragma once
// The receive state machine of the link frame, fed one byte at a time. A frame that
// breaks anywhere is dropped and parsing resumes at the next 0xBA; the buffer holds
// exactly one largest frame and is never written past.
#include <functional>
#include <span>

#include "core/WinTypes.h"
#include "link/LinkFrame.h"

class CLinkFrameParser {
public:
    // Called for each complete frame; payload points into the parser's buffer and is
    // valid for the duration of the call.
    using FrameHandler = std::function<void(WORD address, const BYTE* payload, int length)>;

    explicit CLinkFrameParser(FrameHandler onFrame = {}) : m_onFrame(std::move(onFrame)) {}

    void SetFrameHandler(FrameHandler onFrame) { m_onFrame = std::move(onFrame); }
    void ParseFrameByte(BYTE b);
    void Feed(const BYTE* bytes, int count);
    void ResetReceiveState();
    // Abandons the frame in progress; a breaking 0xBA starts the next frame.
    void Resync(BYTE breakingByte);

    int State() const { return m_state; }
    int BufferedCount() const { return m_count; }
    // Whether the next byte is taken as a payload byte; the payload's announced length, and
    // what has arrived of it (read while it arrives and right after its last byte).
    bool InPayload() const { return m_state == 5; }
    int PayloadLength() const { return m_length; }
    std::span<const BYTE> PayloadSoFar() const { return {m_buffer + m_count - m_taken, m_taken}; }
    // Whether the next bytes are parsed alike (the frame handler aside).
    bool SameState(const CLinkFrameParser& other) const;

private:
    FrameHandler m_onFrame;
    int m_state = 0;
    WORD m_address = 0;
    BYTE m_length = 0;
    BYTE m_taken = 0;
    BYTE m_buffer[LinkFrame::kMaxFrame] = {};
    BYTE m_count = 0;
};
