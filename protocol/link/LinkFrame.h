#pragma once
// The link frame every link of Sabrel carries, in both directions:
// BA EC, address (1 or 2 bytes), control byte, payload, check byte, BC.
#include <vector>

#include "core/WinTypes.h"

namespace LinkFrame {
inline constexpr BYTE kStart1 = 0xBA;
inline constexpr BYTE kStart2 = 0xEC;
inline constexpr BYTE kEnd = 0xBC;
inline constexpr int kMaxPayload = 63;
inline constexpr int kMinFrame = 6;
inline constexpr int kMaxFrame = 70;
inline constexpr WORD kMaxAddress = 0x7FFF;
// Sabrel sends to 64; the system answers from 64 or 31.
inline constexpr WORD kHostAddress = 64;
inline constexpr WORD kSystemAddress = 31;

// The control byte of a payload length 0..63: the length in bits 0-5, bit 6 the
// complement of bit 0, bit 7 the complement of bit 5.
BYTE ControlByte(int length);
bool IsValidControlByte(BYTE control);

// Builds a whole frame; false (and out untouched) for an address above 0x7FFF or
// a payload of more than 63 bytes.
bool Build(WORD address, const BYTE* payload, int length, std::vector<BYTE>& out);
}  // namespace LinkFrame

// start XOR the frame bytes at indexes 2 .. count-1.
BYTE ComputeFrameCheck(const BYTE* frame, BYTE count, BYTE start);
