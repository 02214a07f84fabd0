#include "ZmodemCrc.h"

#include <array>

namespace {
constexpr std::array<WORD, 256> kCrc16Table = [] {
    std::array<WORD, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        t[i] = WORD(crc);
    }
    return t;
}();

constexpr std::array<DWORD, 256> kCrc32Table = [] {
    std::array<DWORD, 256> t{};
    for (DWORD i = 0; i < 256; ++i) {
        DWORD crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        t[i] = crc;
    }
    return t;
}();
}  // namespace

WORD UpdateCrc16(WORD crc, BYTE b) { return WORD((crc << 8) ^ kCrc16Table[((crc >> 8) ^ b) & 0xFF]); }

DWORD UpdateCrc32(DWORD crc, BYTE b) { return kCrc32Table[(crc ^ b) & 0xFF] ^ (crc >> 8); }
