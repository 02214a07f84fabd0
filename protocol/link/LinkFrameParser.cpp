/*
 * Rebuilds link frames from a byte stream, storing each byte and moving m_state through start
 * bytes (0, 1), address (2, 3), control byte (4), payload (5), check (6) and end byte (7). The
 * state outlives each Feed, so a frame may be split over several reads. A finished frame goes to
 * the handler from within ParseFrameByte.
 */
#include "LinkFrameParser.h"

#include <algorithm>

void CLinkFrameParser::ResetReceiveState() {
    m_state = 0;
    m_address = 0;
    m_length = 0;
    m_taken = 0;
    m_count = 0;
}

bool CLinkFrameParser::SameState(const CLinkFrameParser& other) const {
    return m_state == other.m_state && m_address == other.m_address && m_length == other.m_length &&
           m_taken == other.m_taken && m_count == other.m_count &&
           std::equal(m_buffer, m_buffer + m_count, other.m_buffer);
}

void CLinkFrameParser::Resync(BYTE breakingByte) {
    ResetReceiveState();
    // The reset leaves state 0 and an empty buffer, so this nested call just stores the byte. In
    // BA BA EC the second BA starts the frame.
    if (breakingByte == LinkFrame::kStart1) ParseFrameByte(breakingByte);
}

void CLinkFrameParser::Feed(const BYTE* bytes, int count) {
    for (int i = 0; i < count; ++i) ParseFrameByte(bytes[i]);
}

void CLinkFrameParser::ParseFrameByte(BYTE b) {
    // The states cannot take more than a largest frame; the guard keeps it so.
    if (m_count >= LinkFrame::kMaxFrame) {
        Resync(b);
        return;
    }
    m_buffer[m_count++] = b;
    switch (m_state) {
    case 0:
        if (b == LinkFrame::kStart1) m_state = 1;
        else Resync(b);
        break;
    case 1:
        if (b == LinkFrame::kStart2) m_state = 2;
        else Resync(b);
        break;
    case 2:
        if (b & 0x80) {
            m_address = WORD(b & 0x7F);
            if (m_address == 127) Resync(b);
            else m_state = 4;
        } else {
            m_address = WORD(b << 8);
            m_state = 3;
        }
        break;
    case 3:
        // The high byte is already shifted: 01 then 2C gives 0x012C, 300.
        m_address = WORD(m_address + b);
        m_state = 4;
        break;
    case 4:
        if (!LinkFrame::IsValidControlByte(b)) {
            Resync(b);
            break;
        }
        m_length = BYTE(b & 0x3F);
        m_taken = 0;
        // An empty payload must skip state 5, which counts a byte before it compares.
        m_state = m_length == 0 ? 6 : 5;
        break;
    case 5:
        if (++m_taken == m_length) m_state = 6;
        break;
    case 6:
        if (ComputeFrameCheck(m_buffer, m_count, 0) == 0xFF) m_state = 7;
        else Resync(b);
        break;
    case 7:
        if (b != LinkFrame::kEnd) {
            Resync(b);
            break;
        }
        {
            // Payload: between the control byte and the check byte.
            int payloadStart = m_count - 2 - m_length;
            // With a one-byte address and 5 payload bytes m_count is 11, so the payload starts at
            // index 4. The reset follows the call because the handler reads from m_buffer.
            if (m_onFrame) m_onFrame(m_address, m_buffer + payloadStart, m_length);
        }
        ResetReceiveState();
        break;
    default:
        ResetReceiveState();
        break;
    }
}
