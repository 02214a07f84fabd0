/*
 * Packs a payload into one link frame and supplies the two checks, control byte and XOR check,
 * that the receive parser applies to the same bytes.
 */
#include "LinkFrame.h"

namespace LinkFrame {

BYTE ControlByte(int length) {
    BYTE c = BYTE(length & 0x3F);
    // Length 5 (0x05) has bit 0 set and bit 5 clear, so only 0x80 is added: 0x85. Length 0 gives
    // 0xC0.
    if (!(c & 0x01)) c |= 0x40;
    if (!(c & 0x20)) c |= 0x80;
    return c;
}

bool IsValidControlByte(BYTE control) {
    bool bit5 = control & 0x20, bit7 = control & 0x80;
    bool bit0 = control & 0x01, bit6 = control & 0x40;
    return bit5 != bit7 && bit0 != bit6;
}

bool Build(WORD address, const BYTE* payload, int length, std::vector<BYTE>& out) {
    if (address > kMaxAddress || length < 0 || length > kMaxPayload || (length > 0 && !payload)) return false;
    std::vector<BYTE> frame;
    frame.reserve(size_t(kMaxFrame));
    frame.push_back(kStart1);
    frame.push_back(kStart2);
    // The top bit marks a one-byte address, so 64 goes out as 0xC0. 127 would become 0xFF, which
    // the parser rejects, so it takes two bytes.
    if (address <= 126) {
        frame.push_back(BYTE(address | 0x80));
    } else {
        frame.push_back(HIBYTE(address));
        frame.push_back(LOBYTE(address));
    }
    frame.push_back(ControlByte(length));
    frame.insert(frame.end(), payload, payload + length);
    // Starting from 0xFF makes the parser's XOR from 0, check byte included, come out as 0xFF.
    frame.push_back(ComputeFrameCheck(frame.data(), BYTE(frame.size()), 0xFF));
    frame.push_back(kEnd);
    out = std::move(frame);
    return true;
}
}  // namespace LinkFrame

BYTE ComputeFrameCheck(const BYTE* frame, BYTE count, BYTE start) {
    BYTE check = start;
    for (int i = 2; i < int(count); ++i) check ^= frame[i];
    return check;
}
