#include "SimNsHandler.h"

#include "core/SimVersion.h"

namespace SimNsHandler {
namespace {
using Bytes = std::vector<BYTE>;

// Each item holds its values as the system's own 16-bit words; a read answers all of
// them and a write must carry exactly as many.
template <size_t Words>
size_t WordBytesAt(const SimModel&, std::string_view, BYTE) {
    return 2 * Words;
}

// Gains 0 to 63, each table starting at a value of its own, so that neighbours differ.
template <size_t Words, int First>
Bytes GainDefault(const SimModel&, const SimItemKey&) {
    Bytes bytes;
    for (size_t i = 0; i < Words; ++i) bytes.insert(bytes.end(), {0, BYTE((First + 5 * int(i)) % 64)});
    return bytes;
}

// Frequencies by their position in the page's value tables (each holds at least 12), T1
// then T2 of each tone or ring pattern; cadences in steps of 10 ms up to 255.
Bytes ToneDefault(const SimModel&, const SimItemKey&) { return {0, 2, 0, 4, 0, 3, 0, 5, 0, 3, 0, 6, 0, 1, 0, 7, 0, 2, 0, 4}; }
Bytes DiffRingDefault(const SimModel&, const SimItemKey&) { return {0, 1, 0, 8, 0, 2, 0, 9, 0, 3, 0, 10, 0, 4, 0, 11}; }
Bytes DistRingDefault(const SimModel&, const SimItemKey&) { return {0, 5, 0, 6, 0, 6, 0, 7, 0, 7, 0, 8, 0, 8, 0, 9}; }
Bytes CadenceDefault(const SimModel&, const SimItemKey&) { return {0, 100, 0, 200, 0, 50, 0, 50, 0, 25, 0, 25, 0, 10, 0, 255}; }

// The other gain table: PGM 412 to 416 in 12 bytes, PGM 417's two from 2.2Bc.
Bytes OtherGainDefault(const SimModel&, const SimItemKey&) { return {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}; }
size_t OtherGainAt(const SimModel&, std::string_view version, BYTE) {
    return SimVersionAtLeast(version, "2.2Bc") ? 14 : 12;
}

constexpr SimStoredItem Words(WORD code, SimItemStore::Defaults defaults,
                              size_t (*bytesAt)(const SimModel&, std::string_view, BYTE)) {
    return {.requestCode = code, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = defaults,
            .bytesAt = bytesAt, .writes = SimWrites::Exactly};
}

constexpr SimStoredItem kItems[] = {
    Words(0x2E01, GainDefault<13, 10>, WordBytesAt<13>),  // PGM 400, DTIB
    Words(0x2E03, GainDefault<13, 11>, WordBytesAt<13>),  // 401, SLIB
    Words(0x2E05, GainDefault<13, 12>, WordBytesAt<13>),  // 402, SLIB 12
    Words(0x2E07, GainDefault<13, 13>, WordBytesAt<13>),  // 403, WTIB
    Words(0x2E09, GainDefault<14, 14>, WordBytesAt<14>),  // 404, ACOB
    Words(0x2E0B, GainDefault<14, 15>, WordBytesAt<14>),  // 405, CTR ACO
    Words(0x2E0D, GainDefault<14, 16>, WordBytesAt<14>),  // 406, DCOB
    Words(0x2E0F, GainDefault<9, 17>, WordBytesAt<9>),    // 407, VMIB
    Words(0x2E11, GainDefault<5, 18>, WordBytesAt<5>),    // 408, DTMF receivers
    Words(0x2E13, GainDefault<11, 19>, WordBytesAt<11>),  // 409, external pager
    Words(0x2E15, GainDefault<3, 20>, WordBytesAt<3>),    // 410, CPT
    Words(0x2E17, GainDefault<3, 21>, WordBytesAt<3>),    // 411, modem
    Words(0x2E19, GainDefault<3, 22>, WordBytesAt<3>),    // 418, PTRP receive
    Words(0x2E1B, GainDefault<3, 23>, WordBytesAt<3>),    // 419, PTRP transmit
    Words(0x2E1D, ToneDefault, WordBytesAt<10>),          // 420, five tones
    Words(0x2E1F, DiffRingDefault, WordBytesAt<8>),       // 421, four ring patterns
    Words(0x2E21, DistRingDefault, WordBytesAt<8>),       // 422, four ring patterns
    Words(0x2E23, CadenceDefault, WordBytesAt<8>),        // 423, four cadences
    {.requestCode = kOtherGain, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = OtherGainDefault,
     .bytesAt = OtherGainAt, .writes = SimWrites::Exactly},
};
}  // namespace

size_t OtherGainBytes(const SimSystem& system) {
    return OtherGainAt(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimNsHandler
