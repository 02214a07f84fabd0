#pragma once
// The two checks of ZMODEM: CRC-16/XMODEM and the CRC-32 of IEEE 802.3.
#include "core/WinTypes.h"

inline constexpr DWORD kCrc32Residue = 0xDEBB20E3;

WORD UpdateCrc16(WORD crc, BYTE b);
// The register before the final complement: start with 0xFFFFFFFF.
DWORD UpdateCrc32(DWORD crc, BYTE b);
