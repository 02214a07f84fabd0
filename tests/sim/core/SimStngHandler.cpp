#include "SimStngHandler.h"

#include <algorithm>

#include "core/SimNumbering.h"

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

constexpr SimStoredItem kItems[] = {
    {.requestCode = kGroupState, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .own = AnswerGroupState},
    {.requestCode = kGeneral, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = GeneralDefault,
     .own = AnswerGeneral},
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

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimStngHandler
