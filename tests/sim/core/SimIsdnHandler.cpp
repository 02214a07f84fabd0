#include "SimIsdnHandler.h"

#include <algorithm>
#include <atomic>

#include "core/SimVersion.h"

namespace SimIsdnHandler {
namespace {
using Bytes = std::vector<BYTE>;

// From 2.2Ah an MSN entry holds the same-MSN flag after its three 16-bit values; the
// store keeps every entry in that layout.
constexpr size_t kMsnFlagAt = 6;
constexpr size_t kMsnDigits = 20;
constexpr size_t kColpDigits = 10;

// What the table reads answer; per system, back to every entry when the stores are reset.
struct TableSettings {
    explicit TableSettings(const SimModel&) {}
    std::atomic<bool> msnAssignedOnly{false};
    std::atomic<int> refusedColpEntry{-1};
};

SimItemStore& Store(SimSystem& system) { return system.GroupStore<SimItemStore>(); }
bool HasSameMsnFlag(const SimSystem& system) { return SimVersionAtLeast(system, "2.2Ah"); }

// The record of the latest layout; a system below 2.2Ah reads it as its own (the
// advice-of-charge mode, the CO attendant code, five switches and three dial codes), one
// from it as its own (the same mode and code, CLI print, three dial codes, the DID name,
// the PC application station's index 1).
Bytes AttributeDefault(const SimModel&, const SimItemKey&) {
    return {1, 1, 2, 1, 0, 1, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 5, 1, 0, 1, 0};
}
size_t AttributesAt(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Cb")) return 21;
    return SimVersionAtLeast(version, "2.2Ah") ? 19 : 22;
}

// Entry 0 holds "12#"; the others are empty.
Bytes ColpDefault(const SimModel&, const SimItemKey& key) { return key.item == 0 ? Bytes{1, 2, 12} : Bytes{}; }
// Ten bytes 0xFF clear the entry.
void KeepColp(Bytes& stored) {
    if (!stored.empty() && std::ranges::all_of(stored, [](BYTE b) { return b == 0xFF; })) stored.clear();
}

// Rule of its own only for a test: the read of one entry may be refused, as if its
// answer had been lost. Otherwise one entry per item, up to ten digits replacing it.
void AnswerColpTable(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kColpTable + 1, SimForm::Counted);
    const bool known = r.item < kColpEntries;
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (SimRefuses(ctx.system, kColpTable, r.op) || ctx.system.GroupStore<TableSettings>().refusedColpEntry == r.item)
            return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        answer.Data(r.item, store.Get({kColpTable, r.item, 0}));
    } else if (r.op == kSimWrite) {
        const bool valid = !SimRefuses(ctx.system, kColpTable, r.op) && known && r.data.size() <= kColpDigits;
        if (valid) {
            Bytes stored = r.data;
            KeepColp(stored);
            store.Set({kColpTable, r.item, 0}, stored);
        }
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

// CO line, DID index, sub number (16 bits each), the same-MSN flag, the digits. Entries
// 0 and 1 are assigned; the others hold nothing (0xFFFF, and 255 for the sub number).
Bytes MsnDefault(const SimModel&, const SimItemKey& key) {
    switch (key.item) {
    case 0: return {0, 1, 0, 10, 0, 0, 0, 5, 5, 5, 1, 10, 10, 10};
    case 1: return {0, 2, 0, 11, 0, 1, 1, 5, 5, 5, 1, 10, 10, 1};
    default: return {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0};
    }
}
bool Assigned(const Bytes& entry) {
    const auto word = [&](size_t at) { return entry.size() > at + 1 ? entry[at] << 8 | entry[at + 1] : 0xFFFF; };
    const bool digits = std::any_of(entry.begin() + long(std::min(entry.size(), kMsnFlagAt + 1)), entry.end(),
                                    [](BYTE b) { return b != 0; });
    return word(0) != 0xFFFF || word(2) != 0xFFFF || digits;
}

// Rule of its own: one read (item 0) is answered entry by entry, the entry's index as
// the item; a write names its entry in the item and carries the three values, the flag
// from 2.2Ah, and up to 20 digits.
void AnswerMsnTable(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kMsnTable + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kMsnTable, r.op);
    const bool flag = HasSameMsnFlag(ctx.system);
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        const bool assignedOnly = ctx.system.GroupStore<TableSettings>().msnAssignedOnly;
        for (int entry = 0; entry < kMsnEntries; ++entry) {
            Bytes shown = store.Get({kMsnTable, BYTE(entry), 0});
            if (assignedOnly && !Assigned(shown)) continue;
            if (!flag && shown.size() > kMsnFlagAt) shown.erase(shown.begin() + long(kMsnFlagAt));
            answer.Data(BYTE(entry), shown);
        }
    } else if (r.op == kSimWrite) {
        const size_t head = flag ? kMsnFlagAt + 1 : kMsnFlagAt;
        const bool valid = !refused && r.item < kMsnEntries && r.data.size() >= head && r.data.size() <= head + kMsnDigits;
        if (valid) {
            Bytes stored = r.data;
            if (!flag) stored.insert(stored.begin() + long(kMsnFlagAt), 0);
            store.Set({kMsnTable, r.item, 0}, stored);
        }
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

constexpr SimStoredItem kItems[] = {
    {.requestCode = kAttributes, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = AttributeDefault, .bytesAt = AttributesAt, .writes = SimWrites::Exactly},
    {.requestCode = kColpTable, .form = SimForm::Counted, .firstItem = 0, .lastItem = kColpEntries - 1,
     .maxBytes = kColpDigits, .defaults = ColpDefault, .own = AnswerColpTable},
    {.requestCode = kMsnTable, .form = SimForm::Counted, .firstItem = 0, .lastItem = kMsnEntries - 1,
     .defaults = MsnDefault, .own = AnswerMsnTable},
};
}  // namespace

size_t AttributeBytes(const SimSystem& system) {
    return AttributesAt(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

void AnswerAssignedMsnOnly(SimSystem& system, bool only) { system.GroupStore<TableSettings>().msnAssignedOnly = only; }

void RefuseColpRead(SimSystem& system, int entry) { system.GroupStore<TableSettings>().refusedColpEntry = entry; }

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimIsdnHandler
