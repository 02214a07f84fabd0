#pragma once
// The 176-byte header at the start of a *.USR database file; numbers most significant
// byte first. The database image follows it exactly as it lies in the MPB's memory.
#include "core/WinTypes.h"

namespace DbFileHeader {

struct Field {
    int offset;
    int size;
};

inline constexpr int SIZE = 176;
inline constexpr Field CREATOR_TEXT{0, 16};
inline constexpr Field VERSION_TEXT{16, 16};
inline constexpr Field MAGIC{32, 4};
inline constexpr Field DB_ADDRESS{36, 4};
inline constexpr Field DB_SIZE{40, 4};
inline constexpr Field FLAG1{44, 1};
inline constexpr Field FLAG2{45, 1};
inline constexpr Field RESERVED{46, 130};

inline constexpr BYTE MAGIC_BYTES[4] = {0xDE, 0xAD, 0xC0, 0xDE};

// Who made the header: a serial or modem download, or a LAN or ISDN download.
inline constexpr const char* CREATOR_SERIAL = "WQMUD-B.0Bd";
inline constexpr const char* CREATOR_NETWORK = "WQMUD-1.0Ah";

// Flag1 completion bits of the ranges.
inline constexpr BYTE FLAG1_WHOLE = 0xE0;
inline constexpr BYTE FLAG1_LCR = 0x40;
inline constexpr BYTE FLAG1_SPD = 0x20;

}  // namespace DbFileHeader
