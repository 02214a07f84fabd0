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

// Table k holds the register's change for a byte followed by k zero bytes.
constexpr std::array<std::array<DWORD, 256>, 8> kCrc32Tables = [] {
    std::array<std::array<DWORD, 256>, 8> t{};
    for (DWORD i = 0; i < 256; ++i) {
        DWORD crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        t[0][i] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}();
constexpr const std::array<DWORD, 256>& kCrc32Table = kCrc32Tables[0];
}  // namespace

WORD UpdateCrc16(WORD crc, BYTE b) { return WORD((crc << 8) ^ kCrc16Table[((crc >> 8) ^ b) & 0xFF]); }

DWORD UpdateCrc32(DWORD crc, BYTE b) { return kCrc32Table[(crc ^ b) & 0xFF] ^ (crc >> 8); }

DWORD UpdateCrc32Block(DWORD crc, const BYTE* p, std::size_t n) {
    const auto& t = kCrc32Tables;
    for (; n >= 8; n -= 8, p += 8) {
        const DWORD lo = crc ^ (DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}
