#pragma once
// The two checks of ZMODEM: CRC-16/XMODEM and the CRC-32 of IEEE 802.3.
#include <cstddef>

#include "core/WinTypes.h"

inline constexpr DWORD kCrc32Residue = 0xDEBB20E3;

WORD UpdateCrc16(WORD crc, BYTE b);
// The register before the final complement: start with 0xFFFFFFFF.
DWORD UpdateCrc32(DWORD crc, BYTE b);
// The same register over a block, eight bytes a step.
DWORD UpdateCrc32Block(DWORD crc, const BYTE* data, std::size_t count);
