#include "SimTblHandler.h"

#include <algorithm>

#include "core/SimNumbering.h"
#include "core/SimVersion.h"

namespace SimTblHandler {
namespace {
using Bytes = std::vector<BYTE>;

constexpr size_t kAuthDigits = 5;
constexpr size_t kDidRecord = 5;
constexpr BYTE kStationKind = 1;
constexpr BYTE kLastKind = 9;
constexpr WORD kRemoved = 0xFFFF;
constexpr size_t kMaxNetDigits = 16;

SimItemStore& Store(SimSystem& system) { return system.GroupStore<SimItemStore>(); }
bool OneEntryARecord(const SimSystem& system) { return SimVersionAtLeast(system, "2.2Ca"); }
WORD WordAt(const Bytes& bytes, size_t at) { return at + 1 < bytes.size() ? WORD(bytes[at] << 8 | bytes[at + 1]) : 0; }

bool HasAuthCode(const SimModel& model, WORD code) { return code >= 1 && code <= AuthCodesOf(model); }

// The DID digit conversion went to PGM 146 at 2.2Aa.
bool HasDidDigits(const SimModel&, std::string_view version) { return !SimVersionAtLeast(version, "2.2Aa"); }

// Digit count 4 and "1234" to start with.
Bytes DidDefault(const SimModel&, const SimItemKey&) { return {4, 1, 2, 3, 4}; }

// Table 1 routes entry 1 to station 201 and entry 2 to system speed bin 2000 to start
// with; every other entry is empty (kind 0).
Bytes CcrDefault(const SimModel&, const SimItemKey& key) {
    if (key.item == 1 && key.key == 1) return {kStationKind, 0x00, 0xC9};
    if (key.item == 1 && key.key == 2) return {5, 0x07, 0xD0};
    return {0, 0, 0};
}

// Pair 1 is 201 and 202 to start with, the others empty.
Bytes PairDefault(const SimModel&, const SimItemKey& key) {
    if (key.item == 1) return {0x00, 0xC9, 0x00, 0xCA};
    return {0, 0, 0, 0};
}

// An entry as the system shows it: the kind, then a Net Number's count and digits, or
// the 16-bit value, a station's as packed decimal.
Bytes CcrShown(const Bytes& stored) {
    Bytes shown = stored;
    if (shown.size() >= 3 && shown[0] == kStationKind) {
        const WORD packed = SimPackDecimal(WordAt(shown, 1));
        shown[1] = HIBYTE(packed);
        shown[2] = LOBYTE(packed);
    }
    return shown;
}

// Rule of its own: the table is the item (1 to 70). A read answers the ten entries, from
// 2.2Ca one record each (entry, kind, then the count and the digits of a Net Number or
// the value), below it in one record of four bytes an entry (a Net Number as its first
// two digits). A write is the entry, the kind and its value (two bytes, a station's
// binary) or a Net Number's count and digits (from 2.2Ca only); the length byte is not read.
void AnswerCcr(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kCcrTables + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kCcrTables, r.op);
    const bool known = r.item >= 1 && r.item <= kCcrTableCount;
    const bool perEntry = OneEntryARecord(ctx.system);
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        Bytes all;
        for (BYTE entry = 1; entry <= kCcrEntries; ++entry) {
            const Bytes shown = CcrShown(store.Get({kCcrTables, r.item, entry}));
            Bytes record{entry};
            record.insert(record.end(), shown.begin(), shown.end());
            if (perEntry) {
                answer.Data(r.item, record);
            } else {
                record.resize(4, 0);
                all.insert(all.end(), record.begin(), record.end());
            }
        }
        if (!perEntry) answer.Data(r.item, all);
    } else if (r.op == kSimWrite) {
        const Bytes& d = r.data;
        bool valid = !refused && known && d.size() >= 2 && d[0] >= 1 && d[0] <= kCcrEntries && d[1] <= kLastKind;
        if (valid && d[1] == kNetNumberKind)
            valid = perEntry && d.size() >= 3 && d[2] <= kMaxNetDigits && d.size() == 3u + d[2];
        else if (valid)
            valid = d.size() == 4;
        if (valid) store.Set({kCcrTables, r.item, d[0]}, Bytes(d.begin() + 1, d.end()));
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

// Rule of its own: the pair is the item (1 to the model's pairs). A read carries two
// values 0 and answers both stations as packed decimal; a write carries them binary, and
// 0xFFFF, 0xFFFF removes the pair (both then read 0).
void AnswerPairs(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kExecSecPairs + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kExecSecPairs, r.op);
    const bool known = r.item >= 1 && r.item <= PairsOf(ctx.system.Model());
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        const Bytes stored = store.Get({kExecSecPairs, r.item, 0});
        const WORD executive = SimPackDecimal(WordAt(stored, 0)), secretary = SimPackDecimal(WordAt(stored, 2));
        answer.Data(r.item, {HIBYTE(executive), LOBYTE(executive), HIBYTE(secretary), LOBYTE(secretary)});
    } else if (r.op == kSimWrite) {
        const bool valid = !refused && known && r.data.size() == 4;
        if (valid) {
            const bool removed = WordAt(r.data, 0) == kRemoved && WordAt(r.data, 2) == kRemoved;
            store.Set({kExecSecPairs, r.item, 0}, removed ? Bytes{0, 0, 0, 0} : r.data);
        }
        answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
    }
}

// Weekly time table 0 starts day service at 9:00 and night service at 18:00 from Monday
// to Friday and weekend service at 0:00 on Saturday and Sunday; every other start time
// is none (0xFFFF).
constexpr BYTE kSaturday = 6;
Bytes WeekTimeDefault(const SimModel&, const SimItemKey& key) {
    if (key.item != 0) return Bytes(6, 0xFF);
    if (key.key >= kSaturday) return {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    return {0x03, 0x84, 0x07, 0x08, 0xFF, 0xFF};
}
bool IsWeekday(const SimModel&, WORD day) { return day >= 1 && day <= 7; }

// Voice-mail dialing table 1 has the prefix "*8" and the suffix "#" to start with.
Bytes VoiceMailDefault(const SimModel&, const SimItemKey& key) {
    if (key.item != 1) return {};
    return key.key == 0 ? Bytes{11, 8} : Bytes{12};
}
bool IsPrefixOrSuffix(const SimModel&, WORD part) { return part <= 1; }
// Digit codes only (0 ends the digits: twelve zeros empty the part).
bool AreDigitCodes(const SimModel&, BYTE, const Bytes& codes) {
    return std::ranges::all_of(codes, [](BYTE code) { return code <= 15; });
}
void UpToFirstZero(Bytes& stored) { stored.erase(std::ranges::find(stored, 0), stored.end()); }

// Tie routing table 1 routes over CO lines 1 and 2 to start with; an unused place is 0xFFFF.
Bytes TieRoutingDefault(const SimModel&, const SimItemKey& key) {
    Bytes lines(2 * kTieRoutingLines, 0xFF);
    if (key.item == 1) std::ranges::copy(Bytes{0x00, 0x01, 0x00, 0x02}, lines.begin());
    return lines;
}
// Each place a CO line of the model, 0 or 0xFFFF for none.
bool AreCoLines(const SimModel& model, BYTE, const Bytes& lines) {
    for (size_t at = 0; at + 1 < lines.size(); at += 2) {
        const int line = WordAt(lines, at);
        if (line != 0 && line != kRemoved && line > SimCoLinesOf(model)) return false;
    }
    return true;
}

constexpr SimStoredItem kItems[] = {
    // The code number (two key bytes, 1 to the model's count), then five digit codes, or
    // four zeros, which empty the code.
    {.requestCode = kAuthCodes, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .keyBytes = 2,
     .maxBytes = kAuthDigits, .minBytes = 4, .hasKey = HasAuthCode},
    {.requestCode = kCcrTables, .form = SimForm::LaidOut, .firstItem = 1, .lastItem = kCcrTableCount,
     .defaults = CcrDefault, .own = AnswerCcr},
    {.requestCode = kExecSecPairs, .form = SimForm::Counted, .firstItem = 1, .lastItem = 36, .defaults = PairDefault,
     .own = AnswerPairs},
    // The digit count and four digit codes; a read carries the count byte 0.
    {.requestCode = kDidDigits, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .maxBytes = kDidRecord,
     .defaults = DidDefault, .minBytes = kDidRecord, .has = HasDidDigits},
    // The table (0 to 15) and the weekday (1 to 7, the key); the day, night and weekend
    // start times, two bytes each. A read carries six zeros.
    {.requestCode = kWeekTimes, .form = SimForm::Counted, .firstItem = 0, .lastItem = kWeekTimeTables - 1,
     .keyBytes = 1, .maxBytes = 6, .defaults = WeekTimeDefault, .minBytes = 6, .hasKey = IsWeekday},
    // The table (1 to 9) and the part (0 prefix, 1 suffix, the key); up to twelve digit codes.
    {.requestCode = kVoiceMailDigits, .form = SimForm::Counted, .firstItem = 1, .lastItem = kVoiceMailTables,
     .keyBytes = 1, .maxBytes = kVoiceMailDigitsMax, .defaults = VoiceMailDefault, .hasKey = IsPrefixOrSuffix,
     .accepts = AreDigitCodes, .kept = UpToFirstZero},
    // The table (1 to 30); six CO lines, two bytes each.
    {.requestCode = kTieRouting, .form = SimForm::Counted, .firstItem = 1, .lastItem = kTieRoutingTables,
     .maxBytes = 2 * kTieRoutingLines, .defaults = TieRoutingDefault, .minBytes = 2 * kTieRoutingLines,
     .accepts = AreCoLines},
};
}  // namespace

int AuthCodesOf(const SimModel& model) {
    switch (model.categoryCode) {
        case 32: return 164;
        case 48: return 300;
        case 64: return 128;
        case 96:
        case 112: return 1000;
        default: return 600;
    }
}

int PairsOf(const SimModel& model) {
    switch (model.categoryCode) {
        case 32: return 12;
        case 48: return 18;
        case 64: return 6;
        case 112: return 24;
        default: return 36;
    }
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimTblHandler
