#include "SimStngHandler.h"

#include <algorithm>
#include <array>

#include "core/SimNumbering.h"
#include "core/SimVersion.h"

namespace SimStngHandler {
namespace {
using Bytes = std::vector<BYTE>;

constexpr size_t kMostMembers = 64;
constexpr BYTE kHighestType = 7;

SimItemStore& Store(SimSystem& system) { return system.GroupStore<SimItemStore>(); }
Bytes WordBytes(WORD value) { return {BYTE(value >> 8), BYTE(value)}; }

// To start with: group 1 a circular hunt group of stations 100 and 101 with pick-up on,
// group 2 a network voice-mail group of net number "1234", group 3 a UCD group of
// station 102; the others free.
Bytes GeneralDefault(const SimModel&, const SimItemKey& key) {
    switch (key.key) {
    case 1: return {1, 1, 0, 100, 0, 101};
    case 2: {
        Bytes net{kNetVoiceMail, 0, '1', '2', '3', '4'};
        net.resize(2 + kNetNumberBytes, 0);
        return net;
    }
    case 3: return {3, 0, 0, 102};
    default: return {};
    }
}

// 25 01: one byte per group, 1 for a group in use.
void AnswerGroupState(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    if (r.op != kSimRead) return;
    SimAnswer answer(ctx, kGroupState + 1, SimForm::Counted);
    if (SimRefuses(ctx.system, kGroupState, r.op)) return answer.Refuse(r.item, kSimStatusRefused);
    Bytes states;
    for (int index = 1; index <= GroupCount(ctx.system.Model()); ++index)
        states.push_back(General(ctx.system, index).empty() ? 0 : 1);
    answer.Data(r.item, states);
}

// The read answer of a general setting: index, type, pick-up, then the members in packed
// decimal, or a net number as it was written; more than kMembersPerPart members go in
// parts, the later ones carrying the index and their members alone.
void AnswerGeneralRead(SimAnswer& answer, BYTE item, WORD index, const Bytes& general) {
    const Bytes head = WordBytes(index);
    Bytes data = head;
    if (general.empty()) {
        data.insert(data.end(), {0, 0});
        return answer.Data(item, data);
    }
    data.insert(data.end(), general.begin(), general.begin() + 2);
    if (general[0] == kNetVoiceMail) {
        data.insert(data.end(), general.begin() + 2, general.end());
        return answer.Data(item, data);
    }
    const std::vector<WORD> members = Members(general);
    size_t next = 0;
    do {
        const size_t end = std::min(members.size(), next + kMembersPerPart);
        for (size_t i = next; i < end; ++i) {
            const Bytes packed = WordBytes(SimPackDecimal(members[i]));
            data.insert(data.end(), packed.begin(), packed.end());
        }
        const bool whole = next == 0 && end == members.size();
        if (whole) return answer.Data(item, data);
        answer.Refuse(item, end == members.size() ? SimStoredItems::kStatusLastPart : SimStoredItems::kStatusPart,
                      data);
        next = end;
        data = head;
    } while (next < members.size());
}

// Whether a write's type, pick-up and members (or net number) can be kept: a known
// type, members in whole 16-bit values, no more than the system holds.
bool ValidWrite(const Bytes& data, size_t heldMembers) {
    if (data.size() < 4 || data[2] > kHighestType || heldMembers > kMostMembers) return false;
    const size_t payload = data.size() - 4;
    if (data[2] == kNetVoiceMail) return payload <= kNetNumberBytes;
    return payload % 2 == 0 && payload / 2 <= kMostMembers - heldMembers;
}
// Kept as the place of a split write one of whose parts was refused: its later parts
// are refused too, so that they never pass for a write of their own.
constexpr size_t kSplitWriteRefused = size_t(-1);

// 25 03 length item op index [type pick-up members]: the system reads the record by its
// layout, not by its length byte. A write replaces the group's setting; the parts of a
// split write (0x11, 0x11, 0x1F) add their members after those before, the place kept
// per connection, and a refused part refuses the rest; each answered with its operation
// as the status, the index and the result.
void AnswerGeneral(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kGeneral + 1, SimForm::Counted);
    const WORD index = r.data.size() >= 2 ? WORD(r.data[0] << 8 | r.data[1]) : 0;
    const bool known = index >= 1 && int(index) <= GroupCount(ctx.system.Model());
    if (r.op == kSimRead) {
        if (SimRefuses(ctx.system, kGeneral, r.op)) return answer.Refuse(r.item, kSimStatusRefused, WordBytes(index));
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem, WordBytes(index));
        ctx.link.splitWriteAt = 0;
        return AnswerGeneralRead(answer, r.item, index, General(ctx.system, index));
    }
    if (r.op != kSimWrite && r.op != SimStoredItems::kSplitFirst && r.op != SimStoredItems::kSplitLast) return;
    // A write, or a first part, starts the group's setting anew; a later part goes on.
    const bool goesOn = r.op != kSimWrite && ctx.link.splitWriteAt != 0;
    const size_t held = goesOn ? ctx.link.splitWriteAt : 0;
    const bool refused = ctx.system.Faults().refuseWrite.count(kGeneral) != 0;
    const bool valid = !refused && known && ValidWrite(r.data, held);
    if (valid) {
        Bytes general = goesOn ? General(ctx.system, index) : Bytes{r.data[2], r.data[3]};
        general.insert(general.end(), r.data.begin() + 4, r.data.end());
        SetGeneral(ctx.system, index, general);
    }
    if (r.op == SimStoredItems::kSplitFirst)
        ctx.link.splitWriteAt = valid ? Members(General(ctx.system, index)).size() : kSplitWriteRefused;
    else
        ctx.link.splitWriteAt = 0;
    Bytes data = WordBytes(index);
    const Bytes result = WordBytes(valid ? kSimResultOk : kSimResultRefused);
    data.insert(data.end(), result.begin(), result.end());
    answer.Refuse(r.item, r.op, data);
}

// ---- The attribute items of PGM 191 ----

WORD ValueAt(const Bytes& bytes, size_t i) {
    return 2 * i + 1 < bytes.size() ? WORD(bytes[2 * i] << 8 | bytes[2 * i + 1]) : 0;
}
Bytes WordsBytes(std::initializer_list<WORD> values) {
    Bytes bytes;
    for (WORD value : values) bytes.insert(bytes.end(), {BYTE(value >> 8), BYTE(value)});
    return bytes;
}

// To start with, every group's attributes are these (kind 0: no destination).
Bytes HuntDefault(const SimModel&, const SimItemKey&) { return WordsBytes({10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 15, 1, 0, 3}); }
Bytes UcdDefault(const SimModel&, const SimItemKey&) {
    return WordsBytes({10, 20, 1, 2, 30, 0, 0, 0, 60, 5, 1, 3, 1, 0, 0, 100, 5, 1, 10, 0});
}
Bytes RingDefault(const SimModel&, const SimItemKey&) { return WordsBytes({10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 3, 10, 0}); }
Bytes VoiceMailDefault(const SimModel&, const SimItemKey&) { return WordsBytes({5, 1, 2, 1, 1, 60, 0, 0}); }
Bytes PickupDefault(const SimModel&, const SimItemKey&) { return {1, 0}; }

size_t HuntAt(const SimModel&, std::string_view, BYTE) { return 28; }
size_t UcdAt(const SimModel&, std::string_view, BYTE) { return 40; }
// The ring group's supervisor, its 13th value, from MPB 2.2Ah.
size_t RingAt(const SimModel&, std::string_view version, BYTE) { return SimVersionAtLeast(version, "2.2Ah") ? 26 : 24; }
size_t VoiceMailAt(const SimModel&, std::string_view, BYTE) { return 16; }
size_t PickupAt(const SimModel&, std::string_view, BYTE) { return 2; }

// Where an item holds station numbers, which the system answers in packed decimal: the
// value after a destination kind of 1 (station), and the supervisors.
constexpr int kNone = -1;
struct StationValues {
    WORD code;
    std::array<int, 2> kindsAt;
    int stationAt;
};
constexpr StationValues kStationValues[] = {
    {kCircularTerminal, {6, kNone}, kNone},
    {kUcd, {6, 13}, 19},
    {kRing, {6, kNone}, 12},
    {kVoiceMail, {6, kNone}, kNone},
};

// Packs the stations among the first `written` bytes of a write as the system keeps them.
void PackStations(WORD code, Bytes& bytes, size_t written) {
    const auto pack = [&](int value) {
        const size_t at = size_t(value);
        if (value < 0 || 2 * at + 1 >= written) return;
        const WORD packed = SimPackDecimal(ValueAt(bytes, at));
        bytes[2 * at] = BYTE(packed >> 8);
        bytes[2 * at + 1] = BYTE(packed);
    };
    for (const StationValues& item : kStationValues) {
        if (item.code != code) continue;
        for (int kind : item.kindsAt)
            if (kind >= 0 && ValueAt(bytes, size_t(kind)) == 1) pack(kind + 1);
        pack(item.stationAt);
    }
}

// 25 05/07/09/0B/0D length item op index [values]: a read answers the index and the
// values the version has; a write of exactly those replaces them (a ring item below
// 2.2Ah leaves the supervisor it does not carry). Each answered as the group's index.
void AnswerAttributes(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem& row) {
    SimAnswer answer(ctx, WORD(row.requestCode + 1), SimForm::Counted);
    const WORD index = r.data.size() >= 2 ? WORD(r.data[0] << 8 | r.data[1]) : 0;
    const Bytes key = WordBytes(index);
    const bool known = index >= 1 && int(index) <= GroupCount(ctx.system.Model());
    const size_t count = *SimStoredItems::BytesShown(ctx.system, row, r.item);
    const bool refused = SimRefuses(ctx.system, row.requestCode, r.op);
    const SimItemKey at{row.requestCode, 0, index};
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused, key);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem, key);
        Bytes values = Store(ctx.system).Get(at);
        values.resize(count, 0);
        Bytes data = key;
        data.insert(data.end(), values.begin(), values.end());
        return answer.Data(r.item, data);
    }
    if (r.op != kSimWrite) return;
    const Bytes value(r.data.begin() + long(std::min<size_t>(2, r.data.size())), r.data.end());
    const bool valid = !refused && known && r.data.size() >= 2 && value.size() == count;
    if (valid) {
        Bytes stored = Store(ctx.system).Get(at);
        stored.resize(std::max(stored.size(), count), 0);
        std::copy(value.begin(), value.end(), stored.begin());
        PackStations(row.requestCode, stored, count);
        Store(ctx.system).Set(at, stored);
    }
    answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused, key);
}

// 25 0F length item op index [station priority ...]: a read answers the priorities kept,
// or each member of the group's general setting with priority 0 before any was written,
// the stations in packed decimal; a write of whole triples naming members only, each
// priority 0 to 9, replaces them.
constexpr BYTE kHighestPriority = 9;
void AnswerPriorities(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kUcdPriority + 1, SimForm::Counted);
    const WORD index = r.data.size() >= 2 ? WORD(r.data[0] << 8 | r.data[1]) : 0;
    const Bytes key = WordBytes(index);
    const bool known = index >= 1 && int(index) <= GroupCount(ctx.system.Model());
    const bool refused = SimRefuses(ctx.system, kUcdPriority, r.op);
    const SimItemKey at{kUcdPriority, 0, index};
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused, key);
        if (!known) return answer.Refuse(r.item, SimStoredItems::kStatusNoSuchItem, key);
        Bytes triples = Store(ctx.system).Get(at);
        if (triples.empty())
            for (WORD member : Members(General(ctx.system, index)))
                triples.insert(triples.end(), {BYTE(member >> 8), BYTE(member), 0});
        Bytes data = key;
        for (size_t i = 0; i + 2 < triples.size(); i += 3) {
            const WORD packed = SimPackDecimal(WORD(triples[i] << 8 | triples[i + 1]));
            data.insert(data.end(), {BYTE(packed >> 8), BYTE(packed), triples[i + 2]});
        }
        return answer.Data(r.item, data);
    }
    if (r.op != kSimWrite) return;
    const Bytes value(r.data.begin() + long(std::min<size_t>(2, r.data.size())), r.data.end());
    bool valid = !refused && known && r.data.size() >= 2 && value.size() % 3 == 0;
    const std::vector<WORD> members = known ? Members(General(ctx.system, index)) : std::vector<WORD>{};
    for (size_t i = 0; valid && i + 2 < value.size(); i += 3)
        valid = std::ranges::find(members, WORD(value[i] << 8 | value[i + 1])) != members.end() &&
                value[i + 2] <= kHighestPriority;
    if (valid) Store(ctx.system).Set(at, value);
    answer.Result(r.item, valid ? kSimResultOk : kSimResultRefused, key);
}

constexpr SimStoredItem kItems[] = {
    {.requestCode = kGroupState, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .own = AnswerGroupState},
    {.requestCode = kGeneral, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = GeneralDefault,
     .own = AnswerGeneral},
    {.requestCode = kCircularTerminal, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0,
     .defaults = HuntDefault, .bytesAt = HuntAt, .own = AnswerAttributes},
    {.requestCode = kUcd, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = UcdDefault,
     .bytesAt = UcdAt, .own = AnswerAttributes},
    {.requestCode = kRing, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = RingDefault,
     .bytesAt = RingAt, .own = AnswerAttributes},
    {.requestCode = kPickup, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = PickupDefault,
     .bytesAt = PickupAt, .own = AnswerAttributes},
    {.requestCode = kVoiceMail, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0,
     .defaults = VoiceMailDefault, .bytesAt = VoiceMailAt, .own = AnswerAttributes},
    {.requestCode = kUcdPriority, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .own = AnswerPriorities},
};
}  // namespace

int GroupCount(const SimModel& model) {
    switch (model.categoryCode) {
    case 32: return 15;
    case 64: return 10;
    case 48:
    case 112: return 24;
    default: return 48;
    }
}

std::vector<BYTE> General(SimSystem& system, int index) { return Store(system).Get({kGeneral, 0, WORD(index)}); }

void SetGeneral(SimSystem& system, int index, std::vector<BYTE> general) {
    Store(system).Set({kGeneral, 0, WORD(index)}, std::move(general));
}

std::vector<WORD> Members(const std::vector<BYTE>& general) {
    std::vector<WORD> members;
    if (general.size() < 2 || general[0] == kNetVoiceMail) return members;
    for (size_t at = 2; at + 1 < general.size(); at += 2) members.push_back(WORD(general[at] << 8 | general[at + 1]));
    return members;
}

std::vector<WORD> Attributes(SimSystem& system, WORD code, int index) {
    const Bytes bytes = Store(system).Get({code, 0, WORD(index)});
    std::vector<WORD> values;
    for (size_t i = 0; 2 * i + 1 < bytes.size(); ++i) values.push_back(ValueAt(bytes, i));
    return values;
}

void SetAttributes(SimSystem& system, WORD code, int index, const std::vector<WORD>& values) {
    Bytes bytes;
    for (WORD value : values) bytes.insert(bytes.end(), {BYTE(value >> 8), BYTE(value)});
    Store(system).Set({code, 0, WORD(index)}, bytes);
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimStngHandler
