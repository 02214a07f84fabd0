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

// ---- the flexible DID table ----

constexpr size_t kDestination = 9;  // kind and 8 bytes
constexpr size_t kNameBytes = 12;
constexpr size_t kOldNameBytes = 11;
constexpr WORD kWholeTableDeleted = 0xFFFF, kWholeTableInitialised = 0xFFEE;
bool FlexDidLayout(const SimSystem& system) { return SimVersionAtLeast(system, "2.0Ba"); }

// Entry 1 to start with: the day to station 201, the night to voice-mail 5, named "MAIN";
// every other entry not assigned and unnamed.
Bytes FlexDidDefault(const SimModel&, const SimItemKey& key) {
    if (key.item == 1 && key.key == 1) {
        Bytes half(kFlexDidFirstHalf, 0);
        half[0] = kStationKind;
        half[2] = 0xC9;
        half[kDestination] = 3;
        half[kDestination + 2] = 5;
        return half;
    }
    if (key.item == 2 && key.key == 1) {
        Bytes half(kFlexDidSecondHalf, 0);
        for (size_t i = 0; i < 4; ++i) half[kDestination + i] = BYTE("MAIN"[i]);
        return half;
    }
    return Bytes(key.item == 1 ? kFlexDidFirstHalf : kFlexDidSecondHalf, 0);
}

// The destinations of a half as the system shows them: a station's value as packed decimal.
Bytes FlexDidShown(Bytes half, size_t destinations) {
    for (size_t d = 0; d < destinations; ++d) {
        const size_t at = d * kDestination;
        if (half[at] != kStationKind) continue;
        const WORD packed = SimPackDecimal(WordAt(half, at + 1));
        half[at + 1] = HIBYTE(packed);
        half[at + 2] = LOBYTE(packed);
    }
    return half;
}

// Every destination's kind is one the version has.
bool FlexDidKindsValid(const Bytes& half, size_t destinations, BYTE lastKind) {
    for (size_t d = 0; d < destinations; ++d)
        if (half[d * kDestination] > lastKind) return false;
    return true;
}

// A table-wide write of one half: initialised (back to the entries' defaults) or deleted
// (every entry not assigned and unnamed).
void FlexDidWholeTable(SimSystem& system, BYTE item, bool initialise) {
    SimItemStore& store = Store(system);
    for (int entry = 0; entry < kFlexDidEntries; ++entry) {
        const SimItemKey key{kFlexDid, item, WORD(entry)};
        store.Set(key, initialise ? FlexDidDefault(system.Model(), key)
                                  : Bytes(item == 1 ? kFlexDidFirstHalf : kFlexDidSecondHalf, 0));
    }
}

// Rule of its own, the layout by MPB version. From 2.0Ba a read (item 0, the index) is
// answered with two records, item 1 (the index, the day, night and weekend destinations)
// and item 2 (the index, the reroute destination and the 12-byte name); a write is one
// half, item 1 of 29 bytes or item 2 of 23. Below 2.0Ba an entry is one record, item 0:
// the index, the kind and value of each destination as 16-bit values and an 11-byte name,
// read with the values zero. The index 0xFFFF deletes the whole table, 0xFFEE initialises
// it (the initialisation's second half is 11 bytes). A station is kept binary and answered
// as packed decimal; a Net Number (kind 9) only from 2.0Ba.
void AnswerFlexDid(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kFlexDid + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kFlexDid, r.op);
    const bool halves = FlexDidLayout(ctx.system);
    const WORD index = WordAt(r.data, 0);
    const Bytes indexBytes{HIBYTE(index), LOBYTE(index)};
    const bool known = r.data.size() >= 2 && index < kFlexDidEntries;
    SimItemStore& store = Store(ctx.system);
    const auto half = [&](BYTE item) {
        Bytes kept = store.Get({kFlexDid, item, index});
        kept.resize(item == 1 ? kFlexDidFirstHalf : kFlexDidSecondHalf, 0);
        return kept;
    };
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused, indexBytes);
        if (!known || r.item != 0) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem, indexBytes);
        if (halves) {
            for (BYTE item : {BYTE(1), BYTE(2)}) {
                Bytes data = indexBytes;
                const Bytes shown = FlexDidShown(half(item), item == 1 ? 3 : 1);
                data.insert(data.end(), shown.begin(), shown.end());
                answer.Data(item, data);
            }
            return;
        }
        Bytes destinations = FlexDidShown(half(1), 3);
        const Bytes second = FlexDidShown(half(2), 1);
        destinations.insert(destinations.end(), second.begin(), second.begin() + long(kDestination));
        Bytes data = indexBytes;
        for (size_t d = 0; d < 4; ++d) {
            const size_t at = d * kDestination;
            data.insert(data.end(), {0, destinations[at], destinations[at + 1], destinations[at + 2]});
        }
        data.insert(data.end(), second.begin() + long(kDestination), second.begin() + long(kDestination + kOldNameBytes));
        answer.Data(0, data);
        return;
    }
    if (r.op != kSimWrite) return;
    const Bytes& d = r.data;
    const bool wholeTable = index == kWholeTableDeleted || index == kWholeTableInitialised;
    const bool initialise = index == kWholeTableInitialised;
    bool valid = !refused && d.size() >= 2 && (wholeTable || index < kFlexDidEntries);
    if (halves) {
        const size_t size = r.item == 1 ? 2 + 3 * kDestination : 2 + kDestination + kNameBytes;
        valid = valid && (r.item == 1 || r.item == 2) &&
                (d.size() == size || (initialise && r.item == 2 && d.size() == 11));
        const Bytes value = d.size() >= 2 ? Bytes(d.begin() + 2, d.end()) : Bytes();
        valid = valid && (wholeTable || FlexDidKindsValid(value, r.item == 1 ? 3 : 1, kNetNumberKind));
        if (valid && wholeTable) FlexDidWholeTable(ctx.system, r.item, initialise);
        else if (valid) store.Set({kFlexDid, r.item, index}, value);
    } else {
        valid = valid && r.item == 0 && d.size() == 2 + 16 + kOldNameBytes;
        // The values as the halves keep them: a kind byte and the 16-bit value, then zeros.
        Bytes first(kFlexDidFirstHalf, 0), second(kFlexDidSecondHalf, 0);
        for (size_t n = 0; valid && n < 4; ++n) {
            const size_t at = 2 + 4 * n;
            Bytes& to = n < 3 ? first : second;
            const size_t put = n < 3 ? n * kDestination : 0;
            valid = d[at] == 0 && d[at + 1] < kNetNumberKind;
            to[put] = d[at + 1];
            to[put + 1] = d[at + 2];
            to[put + 2] = d[at + 3];
        }
        if (valid && wholeTable) {
            FlexDidWholeTable(ctx.system, 1, initialise);
            FlexDidWholeTable(ctx.system, 2, initialise);
        } else if (valid) {
            std::copy(d.begin() + 18, d.end(), second.begin() + long(kDestination));
            store.Set({kFlexDid, 1, index}, first);
            store.Set({kFlexDid, 2, index}, second);
        }
    }
    answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused, indexBytes);
}

// ---- The system speed zones ----

// How a zone record travels at an MPB version: the station range below 2.2Bh, toll
// checking third (then two zeros) to 2.2Cb, fifth after two zeros from it, and from
// 2.2Da the auth check after it.
enum class ZoneLayout { StationRange, TollThird, TollFifth, WithAuth };
ZoneLayout ZoneLayoutOf(const SimSystem& system) {
    if (!SimVersionAtLeast(system, "2.2Bh")) return ZoneLayout::StationRange;
    if (!SimVersionAtLeast(system, "2.2Cb")) return ZoneLayout::TollThird;
    if (!SimVersionAtLeast(system, "2.2Da")) return ZoneLayout::TollFifth;
    return ZoneLayout::WithAuth;
}

// A zone as kept: first and last bin, first and last station (binary, 16 bits each),
// toll checking, auth check.
constexpr size_t kZoneBytes = 10;
constexpr size_t kZoneToll = 8, kZoneAuth = 9;
// What the record answers below 2.2Da in place of the auth check ("Not Used").
constexpr BYTE kAuthNotUsed = 2;

void AddWord(Bytes& to, WORD value) {
    to.push_back(HIBYTE(value));
    to.push_back(LOBYTE(value));
}

bool IsHotel(const SimModel& model) {
    return model.categoryCode == 48 || model.categoryCode == 64 || model.categoryCode == 112;
}

// Zone 1 covers the first hundred bins from 2200 (200 on a hotel system) with toll
// checking to start with; the other zones are empty.
Bytes ZoneDefault(const SimModel& model, const SimItemKey& key) {
    if (key.item != 1) return Bytes(kZoneBytes, 0);
    const WORD low = IsHotel(model) ? 200 : 2200;
    Bytes zone;
    AddWord(zone, low);
    AddWord(zone, WORD(low + 99));
    zone.insert(zone.end(), {0, 0, 0, 0, 1, 0});
    return zone;
}

// Rule of its own: the zone is the item (1 to 10). A read (five values 0) answers the
// zone in the version's layout, its stations as packed decimal; a write carries it in the
// version's layout (stations binary), anything else gets result 1.
void AnswerSpeedZone(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kSpeedZones + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kSpeedZones, r.op);
    const bool known = r.item >= 1 && r.item <= kSpeedZoneCount;
    const ZoneLayout layout = ZoneLayoutOf(ctx.system);
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        Bytes zone = store.Get({kSpeedZones, r.item, 0});
        zone.resize(kZoneBytes, 0);
        Bytes data(zone.begin(), zone.begin() + 4);
        if (layout == ZoneLayout::StationRange) {
            AddWord(data, SimPackDecimal(WordAt(zone, 4)));
            AddWord(data, SimPackDecimal(WordAt(zone, 6)));
        }
        AddWord(data, zone[kZoneToll]);
        if (layout == ZoneLayout::TollFifth) AddWord(data, kAuthNotUsed);
        if (layout == ZoneLayout::WithAuth) AddWord(data, zone[kZoneAuth]);
        return answer.Data(r.item, data);
    }
    if (r.op != kSimWrite) return;
    const Bytes& d = r.data;
    const size_t values = layout == ZoneLayout::WithAuth ? 6 : 5;
    bool valid = !refused && known && d.size() == 2 * values;
    Bytes zone = store.Get({kSpeedZones, r.item, 0});
    zone.resize(kZoneBytes, 0);
    if (valid) {
        std::copy(d.begin(), d.begin() + 4, zone.begin());
        const WORD toll = WordAt(d, layout == ZoneLayout::TollThird ? 4 : 8);
        valid = toll <= 1;
        zone[kZoneToll] = BYTE(toll);
        if (layout == ZoneLayout::StationRange) {
            for (size_t at : {4u, 6u}) {
                const WORD station = WordAt(d, at);
                valid = valid && (station == 0 || SimIsStation(ctx.system, station));
                zone[at] = d[at];
                zone[at + 1] = d[at + 1];
            }
        }
        if (layout == ZoneLayout::WithAuth) {
            valid = valid && WordAt(d, 10) <= 1;
            zone[kZoneAuth] = BYTE(WordAt(d, 10));
        }
    }
    if (valid) store.Set({kSpeedZones, r.item, 0}, zone);
    answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused);
}

// Kept as the place of a split write one of whose parts was refused: its later parts
// are refused too, so that they never pass for a write of their own.
constexpr size_t kSplitWriteRefused = size_t(-1);

std::vector<WORD> AccessList(SimItemStore& store, BYTE zone) {
    const Bytes held = store.Get({kSpeedAccessZones, zone, 0});
    std::vector<WORD> stations;
    for (size_t at = 0; at + 1 < held.size(); at += 2) stations.push_back(WordAt(held, at));
    return stations;
}

// Rule of its own, from MPB 2.2Cb (below it every zone is unknown): the zone is the item
// (1 to 10), the data its stations. A read answers them as packed decimal, more than 25
// in parts (status 1, the last 0x0F). A write (0x10) replaces the list; the parts of a
// split write add their stations after those before (a first part, or a lone last part,
// starting the list anew; the place kept per connection), and a refused part refuses the
// rest. Each is answered with its operation as the status and the 16-bit result; a
// station the station number table lacks, or more stations than the model has, refuse it.
void AnswerSpeedAccess(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kSpeedAccessZones + 1, SimForm::Counted);
    const bool known = r.item >= 1 && r.item <= kSpeedZoneCount && SimVersionAtLeast(ctx.system, "2.2Cb");
    SimItemStore& store = Store(ctx.system);
    if (r.op == kSimRead) {
        ctx.link.splitWriteAt = 0;
        if (SimRefuses(ctx.system, kSpeedAccessZones, r.op)) return answer.Refuse(r.item, kSimStatusRefused);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem);
        Bytes all;
        for (WORD station : AccessList(store, r.item)) AddWord(all, SimPackDecimal(station));
        const size_t perPart = 2 * kAccessStationsPerPart;
        if (all.size() <= perPart) return answer.Data(r.item, all);
        for (size_t at = 0; at < all.size(); at += perPart) {
            const size_t end = std::min(all.size(), at + perPart);
            answer.Refuse(r.item, end == all.size() ? SimStoredItems::kStatusLastPart : SimStoredItems::kStatusPart,
                          Bytes(all.begin() + long(at), all.begin() + long(end)));
        }
        return;
    }
    if (r.op != kSimWrite && r.op != SimStoredItems::kSplitFirst && r.op != SimStoredItems::kSplitLast) return;
    const bool goesOn = r.op != kSimWrite && ctx.link.splitWriteAt != 0;
    const size_t held = goesOn ? ctx.link.splitWriteAt : 0;
    bool valid = !SimRefuses(ctx.system, kSpeedAccessZones, kSimWrite) && known && held != kSplitWriteRefused &&
                 r.data.size() % 2 == 0 && held + r.data.size() / 2 <= size_t(ctx.system.Model().stations);
    for (size_t at = 0; valid && at < r.data.size(); at += 2) valid = SimIsStation(ctx.system, WordAt(r.data, at));
    Bytes list;
    if (valid) {
        if (goesOn) list = store.Get({kSpeedAccessZones, r.item, 0});
        list.insert(list.end(), r.data.begin(), r.data.end());
        store.Set({kSpeedAccessZones, r.item, 0}, list);
    }
    ctx.link.splitWriteAt = r.op != SimStoredItems::kSplitFirst ? 0 : valid ? list.size() / 2 : kSplitWriteRefused;
    const WORD result = valid ? kSimResultOk : kSimResultRefused;
    if (r.op == kSimWrite) return answer.Result(r.item, result);
    answer.Refuse(r.item, r.op, {HIBYTE(result), LOBYTE(result)});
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
    {.requestCode = kFlexDid, .form = SimForm::Counted, .firstItem = 0, .lastItem = 2, .defaults = FlexDidDefault,
     .own = AnswerFlexDid},
    {.requestCode = kSpeedZones, .form = SimForm::Counted, .firstItem = 1, .lastItem = kSpeedZoneCount,
     .defaults = ZoneDefault, .own = AnswerSpeedZone},
    {.requestCode = kSpeedAccessZones, .form = SimForm::Counted, .firstItem = 1, .lastItem = kSpeedZoneCount,
     .own = AnswerSpeedAccess},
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
