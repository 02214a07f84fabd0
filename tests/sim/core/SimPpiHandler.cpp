#include "SimPpiHandler.h"

#include <algorithm>

#include "core/SimNumbering.h"

namespace {
using Bytes = std::vector<BYTE>;
using namespace SimPpiHandler;

WORD Word(const Bytes& data, size_t at) { return WORD(data[at] << 8 | data[at + 1]); }
SimItemStore& Store(SimSystem& system) { return system.GroupStore<SimItemStore>(); }

// A range bound arrives as four decimal digits, one a byte, in two words.
bool RangeBound(WORD high, WORD low, int& number) {
    const BYTE digits[4] = {BYTE(high >> 8), BYTE(high), BYTE(low >> 8), BYTE(low)};
    number = 0;
    for (BYTE d : digits) {
        if (d > 9) return false;
        number = number * 10 + d;
    }
    return true;
}

bool InRack(const SimModel& model, int slot) { return slot >= 1 && slot <= model.rackSlots; }

// What the system holds before anything was written: a small rack (a board with a
// logical port, a DCOB and an STIB, in both groups, and a VOIB, so that PGM 340 has a
// board to set), plan type 1, station groups 620 to 699, a name and four addresses.
const Bytes kDefaultRack[] = {{112, 0}, {115, 1}, {114, 0}, {96, 0}};
constexpr BYTE kFirstPlanType = 1;
Bytes StationGroupsOf(BYTE planType) {
    // The station groups move with the plan: 9700 to 9799 on type 4, else 620 to 699.
    return planType == 4 ? Bytes{9, 7, 10, 10, 9, 7, 9, 9} : Bytes{6, 2, 10, 6, 9, 9};
}

Bytes Defaults(const SimModel& model, const SimItemKey& key) {
    switch (key.code) {
    case kLocation: return {0x00, 0x82, 'V', 'A', 'R', 'O'};
    case kRackSlots: return key.item <= std::size(kDefaultRack) ? kDefaultRack[key.item - 1] : Bytes{0, 0};
    case kWtibPorts: return {0, 8};
    case kLogicalSlots: return key.item == 2 ? Bytes{2, 3} : key.item == 4 ? Bytes{1, 3} : Bytes{};
    case kPlanType: return {kFirstPlanType};
    case kSimStationNumbers: {
        const WORD n = SimDefaultStationNumber(model, kFirstPlanType, key.key);
        return {BYTE(n >> 8), BYTE(n)};
    }
    case kPlanA: return key.item == 1 ? StationGroupsOf(kFirstPlanType) : Bytes{};
    case kNetwork:
        switch (key.item) {
        case 1: return {'V', 'A', 'R', 'O'};
        case 2: return {192, 168, 0, 10};
        case 3: return {192, 168, 0, 11};
        case 4: return {192, 168, 0, 1};
        default: return {255, 255, 255, 0};
        }
    default: return {};
    }
}

// PGM 102: a multiple of 8 up to 80 on VARO-S, 192 on the others.
bool AcceptsWtib(const SimModel& model, BYTE, const Bytes& value) {
    const WORD ports = Word(value, 0);
    return ports != 0 && ports % 8 == 0 && ports <= (model.rackSlots <= 12 ? 80 : 192);
}
// PGM 103: the CO line (2), station (4) and VMIB (8) groups name slots of the rack.
bool IsLogicalGroup(BYTE item) { return item == 2 || item == 4 || item == 8; }
bool AcceptsSlots(const SimModel& model, BYTE, const Bytes& value) {
    return std::all_of(value.begin(), value.end(), [&](BYTE slot) { return InRack(model, slot); });
}
// PGM 108: item 1 the IP name (up to 16 characters), 2 to 5 four address bytes.
bool AcceptsNetwork(const SimModel&, BYTE item, const Bytes& value) {
    return item == 1 ? value.size() <= 16 : value.size() == 4;
}

// Rule of its own: a read of the rack (item 1) answers every slot, the slot in the item
// place; a write names the slot in the item, a port up to 30.
void AnswerRackSlots(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kRackSlots + 1, SimForm::Fixed);
    const bool refused = SimRefuses(ctx.system, kRackSlots, r.op);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        for (int slot = 1; slot <= ctx.system.Model().rackSlots; ++slot)
            answer.Data(BYTE(slot), Store(ctx.system).Get({kRackSlots, BYTE(slot), 0}));
    } else if (r.op == kSimWrite) {
        const bool valid = !refused && InRack(ctx.system.Model(), r.item) && r.data[1] <= 30;
        if (valid) Store(ctx.system).Set({kRackSlots, r.item, 0}, r.data);
        answer.Result(r.item, valid ? kResultOk : kResultBadValue);
    }
}

// Rule of its own: the plan type (1 to 8) travels in the item place; a new type
// renumbers the stations by its default plan and moves the station groups.
void AnswerPlanType(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kPlanType + 1, SimForm::Fixed);
    const bool refused = SimRefuses(ctx.system, kPlanType, r.op);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        answer.Data(PlanType(ctx.system), {0, 0});
    } else if (r.op == kSimWrite) {
        const bool valid = !refused && r.item >= 1 && r.item <= 8;
        if (valid) {
            Store(ctx.system).Set({kPlanType, 0, 0}, {r.item});
            for (size_t port = 0; port < size_t(ctx.system.Model().stations); ++port)
                SimSetStationNumber(ctx.system, port, SimDefaultStationNumber(ctx.system.Model(), r.item, port));
            Store(ctx.system).Set({kPlanA, 1, 0}, StationGroupsOf(r.item));
        }
        answer.Result(r.item, valid ? kResultOk : kResultBadValue);
    }
}

// Rule of its own: a read answers every station port (port index, number in packed
// decimal); a write is one port and a plain number (0 removes it), or with item 1 a
// range of numbers from a port on as four digits each, or 0xFFFF: the erasure of all.
bool WriteStations(SimSystem& system, const SimRequest& r) {
    const size_t ports = size_t(system.Model().stations);
    if (r.item == 0 && r.data.size() == 4) {
        const WORD port = Word(r.data, 0), number = Word(r.data, 2);
        if (port >= ports || number > 9999) return false;
        SimSetStationNumber(system, port, number);
        return true;
    }
    if (r.item != 1 || r.data.size() != 10) return false;
    WORD w[5];
    for (size_t i = 0; i < 5; ++i) w[i] = Word(r.data, 2 * i);
    if (w[0] == 0xFFFF) {
        if (w[1] || w[2] || w[3] || w[4]) return false;
        for (size_t port = 0; port < ports; ++port) SimSetStationNumber(system, port, 0);
        return true;
    }
    int from = 0, to = 0;
    if (!RangeBound(w[1], w[2], from) || !RangeBound(w[3], w[4], to) || from > to) return false;
    if (size_t(w[0]) + size_t(to - from) >= ports) return false;
    for (int n = from; n <= to; ++n) SimSetStationNumber(system, w[0] + size_t(n - from), WORD(n));
    return true;
}
void AnswerStations(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    SimAnswer answer(ctx, kSimStationNumbers + 1, SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kSimStationNumbers, r.op);
    if (r.op == kSimRead) {
        if (refused) return answer.Refuse(r.item, kSimStatusRefused);
        const std::vector<WORD> numbers = SimStationNumbers(ctx.system);
        for (size_t port = 0; port < numbers.size(); ++port) {
            const WORD packed = SimPackDecimal(numbers[port]);
            answer.Data(r.item, {BYTE(port >> 8), BYTE(port), BYTE(packed >> 8), BYTE(packed)});
        }
    } else if (r.op == kSimWrite) {
        answer.Result(r.item, !refused && WriteStations(ctx.system, r) ? kResultOk : kResultBadValue);
    }
}

// Counted: length, item, op, data; fixed: item, op and two bytes, answered by six-byte
// records without a count. The items' refusals carry nothing after the status.
constexpr SimStoredItem kItems[] = {
    {.requestCode = kLocation, .form = SimForm::Counted, .firstItem = 0, .lastItem = 255, .maxBytes = 2 + 23,
     .defaults = Defaults, .minBytes = 2, .refusalBytes = 0},
    {.requestCode = kRackSlots, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 255, .defaults = Defaults,
     .own = AnswerRackSlots},
    {.requestCode = kWtibPorts, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 255, .maxBytes = 2,
     .defaults = Defaults, .minBytes = 2, .accepts = AcceptsWtib},
    {.requestCode = kLogicalSlots, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .maxBytes = 255,
     .defaults = Defaults, .hasItem = IsLogicalGroup, .accepts = AcceptsSlots, .refusalBytes = 0},
    {.requestCode = kPlanType, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 255, .defaults = Defaults,
     .own = AnswerPlanType},
    {.requestCode = kSimStationNumbers, .form = SimForm::Counted, .firstItem = 0, .lastItem = 255,
     .defaults = Defaults, .own = AnswerStations},
    {.requestCode = kPlanA, .form = SimForm::Counted, .firstItem = 1, .lastItem = 24, .defaults = Defaults,
     .refusalBytes = 0},
    {.requestCode = kPlanB, .form = SimForm::Counted, .firstItem = 1, .lastItem = 22, .defaults = Defaults,
     .refusalBytes = 0},
    {.requestCode = kNetwork, .form = SimForm::Counted, .firstItem = 1, .lastItem = 5, .defaults = Defaults,
     .accepts = AcceptsNetwork, .refusalBytes = 0},
    {.requestCode = kPlanC, .form = SimForm::Counted, .firstItem = 1, .lastItem = 1, .defaults = Defaults,
     .refusalBytes = 0},
};
}  // namespace

namespace SimPpiHandler {
std::span<const SimStoredItem> Items() { return kItems; }

Slot RackSlot(SimSystem& system, int slot) {
    const Bytes held = Store(system).Get({kRackSlots, BYTE(slot), 0});
    return held.size() >= 2 ? Slot{held[0], held[1]} : Slot{};
}

void SetRackSlot(SimSystem& system, int slot, Slot held) {
    Store(system).Set({kRackSlots, BYTE(slot), 0}, {held.boardType, held.port});
}

BYTE PlanType(SimSystem& system) {
    const Bytes held = Store(system).Get({kPlanType, 0, 0});
    return held.empty() ? kFirstPlanType : held[0];
}
}  // namespace SimPpiHandler
