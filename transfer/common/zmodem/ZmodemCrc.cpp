#include "ZmodemCrc.h"

#include <array>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARO_CRC32_CLMUL 1
#endif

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

namespace {
DWORD Crc32Tables(DWORD crc, const BYTE* p, std::size_t n) {
    const auto& t = kCrc32Tables;
    for (; n >= 8; n -= 8, p += 8) {
        const DWORD lo = crc ^ (DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

#ifdef VARO_CRC32_CLMUL
// Folding with carry-less multiplication: four 128-bit lanes take 64 bytes a step, each
// lane multiplied forward by x^(512 +- 32) mod P; the lanes fold into one, the 128 bits
// into 32, and a Barrett reduction gives the register. The constants are x^k mod P (and
// x^64 div P) for the reflected polynomial, bit-reversed and shifted left by one.
constexpr std::uint64_t kFold512Low = 0x154442bd4, kFold512High = 0x1c6e41596;  // x^544, x^480
constexpr std::uint64_t kFold128Low = 0x1751997d0, kFold128High = 0xccaa009e;   // x^160, x^96
constexpr std::uint64_t kFold64 = 0x163cd6124;                                   // x^64
constexpr std::uint64_t kPolynomial = 0x1db710641, kBarrett = 0x1f7011641;

__attribute__((target("pclmul,sse2"))) __m128i Fold(__m128i lane, __m128i by, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, by, 0x00), _mm_clmulepi64_si128(lane, by, 0x11)),
                         next);
}

// n at least 64 and a multiple of 16.
__attribute__((target("pclmul,sse2"))) DWORD Crc32Clmul(DWORD crc, const BYTE* p, std::size_t n) {
    auto load = [](const BYTE* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    n -= 64;
    const __m128i by512 = _mm_set_epi64x(std::int64_t(kFold512High), std::int64_t(kFold512Low));
    for (; n >= 64; n -= 64, p += 64) {
        x1 = Fold(x1, by512, load(p));
        x2 = Fold(x2, by512, load(p + 16));
        x3 = Fold(x3, by512, load(p + 32));
        x4 = Fold(x4, by512, load(p + 48));
    }
    const __m128i by128 = _mm_set_epi64x(std::int64_t(kFold128High), std::int64_t(kFold128Low));
    x1 = Fold(x1, by128, x2);
    x1 = Fold(x1, by128, x3);
    x1 = Fold(x1, by128, x4);
    for (; n >= 16; n -= 16, p += 16) x1 = Fold(x1, by128, load(p));

    // 128 bits to 64, then to 32 with x^64, then the Barrett reduction.
    const __m128i low32 = _mm_set_epi32(0, -1, 0, -1);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by128, 0x10));
    const __m128i by64 = _mm_set_epi64x(0, std::int64_t(kFold64));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), by64, 0x00));
    const __m128i barrett = _mm_set_epi64x(std::int64_t(kBarrett), std::int64_t(kPolynomial));
    __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
    return DWORD(_mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(x1, q), 4)));
}

bool HasClmul() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return has;
}
#endif
}  // namespace

DWORD UpdateCrc32Block(DWORD crc, const BYTE* p, std::size_t n) {
#ifdef VARO_CRC32_CLMUL
    if (n >= 64 && HasClmul()) {
        const std::size_t whole = n & ~std::size_t(15);
        crc = Crc32Clmul(crc, p, whole);
        p += whole;
        n -= whole;
    }
#endif
    return Crc32Tables(crc, p, n);
}
