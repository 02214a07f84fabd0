#include "SimLcrHandler.h"

#include "core/SimVersion.h"

namespace SimLcrHandler {
namespace {
using Bytes = std::vector<BYTE>;

constexpr BYTE kNone = 255;
constexpr BYTE kHighestAccessMode = 5;
// Seven weekday flags and six hours, per day zone.
constexpr size_t kDayZoneBytes = 13;
constexpr size_t kAssignmentBytes = 3 * kDayZoneBytes;
constexpr size_t kLdtDigits = 12;
constexpr size_t kDmtDigits = 25;
constexpr BYTE kDayZoneItems = 3, kCoGroupItem = 4, kAlternativeItem = 5, kAllItem = 6;

SimItemStore& Store(SimSystem& system) { return system.GroupStore<SimItemStore>(); }
bool HasPasswordFlag(const SimSystem& system) { return SimVersionAtLeast(system, "2.2Ah"); }

// The access mode first, then the record: Monday to Friday in day zone 1, Saturday in
// 2, Sunday in 3, each with three time zones of its own.
Bytes AssignmentDefault(const SimModel&, const SimItemKey&) {
    return {1,
            1, 1, 1, 1, 1, 0, 0, 8, 12, 13, 18, 19, 23,
            0, 0, 0, 0, 0, 1, 0, 9, 12, 13, 15, 16, 17,
            0, 0, 0, 0, 0, 0, 1, 0, 24, 1, 2, 3, 4};
}

// Entry 0 is "COL" with its day zones' DMT indexes, the password checked and the
// digits "90"; the others "INT" with no DMT and no digits.
Bytes LdtDefault(const SimModel&, const SimItemKey& key) {
    if (key.item == 0) return {2, kNone, 0, 1, 2, 3, 4, 5, 6, 7, 1, 9, 10};
    return {1, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0};
}

// Entry 0 removes two digits from the first, adds "12" at the third and routes over CO
// group 4; the others change nothing.
Bytes DmtDefault(const SimModel&, const SimItemKey& key) {
    if (key.item == 0) return {1, 2, 3, 4, kNone, 1, 2};
    return {1, 0, 1, 0, kNone};
}

// Rule of its own: the access mode travels as the item. A read (item 0) answers the
// mode as its item and the 39 bytes; a write of a mode 0 to 5 with the 39 bytes keeps both.
void AnswerAssignment(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kAssignment + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kAssignment, r.op);
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        const Bytes stored = store.Get({kAssignment, 0, 0});
        answer.Data(stored.front(), Bytes(stored.begin() + 1, stored.end()));
    } else if (r.op == kSimWrite) {
        const bool valid = !refused && r.item <= kHighestAccessMode && r.data.size() == kAssignmentBytes;
        if (valid) {
            Bytes stored{r.item};
            stored.insert(stored.end(), r.data.begin(), r.data.end());
            store.Set({kAssignment, 0, 0}, stored);
        }
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

// Rule of its own: a read carries one data byte and answers the entry, without the
// password flag below 2.2Ah; a write carries the entry as the version has it, with up to
// twelve digits.
void AnswerLeadDigits(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kLeadDigits + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kLeadDigits, r.op);
    const bool flag = HasPasswordFlag(ctx.system);
    const bool known = r.item < kLdtEntries;
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        Bytes shown = store.Get({kLeadDigits, r.item, 0});
        if (!flag) shown.erase(shown.begin() + long(kLdtPasswordAt));
        answer.Data(r.item, shown);
    } else if (r.op == kSimWrite) {
        const size_t head = flag ? kLdtHead : kLdtHead - 1;
        const bool valid = !refused && known && r.data.size() >= head && r.data.size() <= head + kLdtDigits;
        if (valid) {
            Bytes stored = r.data;
            if (!flag) stored.insert(stored.begin() + long(kLdtPasswordAt), 0);
            store.Set({kLeadDigits, r.item, 0}, stored);
        }
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

// The five bytes and up to 25 digits; a read carries five data bytes.
void AnswerDigitMods(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kDigitMods + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kDigitMods, r.op);
    const bool known = r.item < kDmtEntries;
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        answer.Data(r.item, store.Get({kDigitMods, r.item, 0}));
    } else if (r.op == kSimWrite) {
        const bool valid = !refused && known && r.data.size() >= kDmtHead && r.data.size() <= kDmtHead + kDmtDigits;
        if (valid) store.Set({kDigitMods, r.item, 0}, r.data);
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

// Our reading of the initialise commands, written only: items 1 to 3 set the three DMT
// indexes of that day zone in every LDT entry; 4 sets the CO group and 5 the alternative
// DMT index of every DMT entry; 6 puts both tables back as the model makes them.
void Initialise(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kInitialise + 1, SimForm::Counted);
    if (r.op != kSimWrite) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
    SimItemStore& store = Store(ctx.system);
    const SimModel& model = ctx.system.Model();
    bool valid = !SimRefuses(ctx.system, kInitialise, r.op);
    if (valid && r.item >= 1 && r.item <= kDayZoneItems && r.data.size() == 3) {
        for (int entry = 0; entry < kLdtEntries; ++entry) {
            Bytes stored = store.Get({kLeadDigits, BYTE(entry), 0});
            std::copy(r.data.begin(), r.data.end(), stored.begin() + 1 + 3 * (r.item - 1));
            store.Set({kLeadDigits, BYTE(entry), 0}, stored);
        }
    } else if (valid && (r.item == kCoGroupItem || r.item == kAlternativeItem) && r.data.size() == 1) {
        const size_t at = r.item == kCoGroupItem ? kDmtCoGroupAt : kDmtAlternativeAt;
        for (int entry = 0; entry < kDmtEntries; ++entry) {
            Bytes stored = store.Get({kDigitMods, BYTE(entry), 0});
            stored[at] = r.data[0];
            store.Set({kDigitMods, BYTE(entry), 0}, stored);
        }
    } else if (valid && r.item == kAllItem && r.data.empty()) {
        for (int entry = 0; entry < kLdtEntries; ++entry)
            store.Set({kLeadDigits, BYTE(entry), 0}, LdtDefault(model, {kLeadDigits, BYTE(entry), 0}));
        for (int entry = 0; entry < kDmtEntries; ++entry)
            store.Set({kDigitMods, BYTE(entry), 0}, DmtDefault(model, {kDigitMods, BYTE(entry), 0}));
    } else {
        valid = false;
    }
    answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
}

constexpr SimStoredItem kItems[] = {
    {.requestCode = kAssignment, .form = SimForm::Counted, .firstItem = 0, .lastItem = kHighestAccessMode,
     .defaults = AssignmentDefault, .own = AnswerAssignment},
    {.requestCode = kLeadDigits, .form = SimForm::Counted, .firstItem = 0, .lastItem = kLdtEntries - 1,
     .defaults = LdtDefault, .own = AnswerLeadDigits},
    {.requestCode = kDigitMods, .form = SimForm::Counted, .firstItem = 0, .lastItem = kDmtEntries - 1,
     .defaults = DmtDefault, .own = AnswerDigitMods},
    {.requestCode = kInitialise, .form = SimForm::Counted, .firstItem = 1, .lastItem = kAllItem, .own = Initialise},
};
}  // namespace

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimLcrHandler
