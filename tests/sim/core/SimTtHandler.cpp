#include "SimTtHandler.h"

#include <algorithm>

namespace SimTtHandler {
namespace {
using Bytes = std::vector<BYTE>;

// A few entries hold digits to start with: "1800" in exception table 1, "900" in 4;
// "411" and "976" in the canned tables; "911" and "112" as emergency codes.
Bytes ExceptDefault(const SimModel&, const SimItemKey& key) {
    if (key.key != 1) return {};
    return key.item == 1 ? Bytes{1, 8, 10, 10} : key.item == 4 ? Bytes{9, 10, 10} : Bytes{};
}
Bytes CannedDefault(const SimModel&, const SimItemKey& key) {
    if (key.key != 1) return {};
    return key.item == 1 ? Bytes{4, 1, 1} : key.item == 2 ? Bytes{9, 7, 6} : Bytes{};
}
Bytes EmergencyDefault(const SimModel&, const SimItemKey& key) {
    return key.key == 1 ? Bytes{9, 1, 1} : key.key == 2 ? Bytes{1, 1, 2} : Bytes{};
}

bool ExceptEntry(const SimModel&, WORD entry) { return entry >= 1 && entry <= kExceptEntries; }
bool CannedEntry(const SimModel&, WORD entry) { return entry >= 1 && entry <= kCannedEntries; }
bool EmergencyEntry(const SimModel&, WORD entry) { return entry >= 1 && entry <= kEmergencyEntries; }

// The digits end at the first 0: a write of 14 zeros empties the entry.
void UpToFirstZero(Bytes& stored) { stored.erase(std::find(stored.begin(), stored.end(), 0), stored.end()); }

// 29 01, 29 03, 29 05: length, table, op, entry, up to 14 digit codes; answered with the
// entry and its digits, or the entry and the 16-bit result of a write. An entry outside
// the table is refused with status 2.
constexpr SimStoredItem kItems[] = {
    {.requestCode = kExceptTables, .form = SimForm::Counted, .firstItem = 1, .lastItem = kExceptTableCount,
     .keyBytes = 1, .maxBytes = kDigits, .defaults = ExceptDefault, .hasKey = ExceptEntry, .kept = UpToFirstZero},
    {.requestCode = kCannedTables, .form = SimForm::Counted, .firstItem = 1, .lastItem = kCannedTableCount,
     .keyBytes = 1, .maxBytes = kDigits, .defaults = CannedDefault, .hasKey = CannedEntry, .kept = UpToFirstZero},
    {.requestCode = kEmergencyCodes, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .keyBytes = 1,
     .maxBytes = kDigits, .defaults = EmergencyDefault, .hasKey = EmergencyEntry, .kept = UpToFirstZero},
};
}  // namespace

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimTtHandler
