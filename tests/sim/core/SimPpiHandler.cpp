#include "SimPpiHandler.h"

#include <algorithm>

#include "core/SimRecord.h"

WORD SimPpiHandler::PackDecimal(WORD number) {
    WORD packed = 0;
    for (int shift = 0; number; shift += 4, number /= 10) packed |= WORD((number % 10) << shift);
    return packed;
}

namespace {
using Bytes = std::vector<BYTE>;

using Request = SimRequest;
using Answer = SimAnswer;

WORD Word(const Bytes& data, size_t at) { return WORD(data[at] << 8 | data[at + 1]); }
void PutWord(Bytes& out, WORD value) {
    out.push_back(BYTE(value >> 8));
    out.push_back(BYTE(value));
}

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

bool InSlots(const SimSetupItems& s, int slot) { return slot >= 1 && slot <= int(s.rack.size()); }

// PGM 100: nation code and site name.
void ReadLocation(Answer& a, SimSetupItems& s, const Request& r) {
    Bytes data;
    PutWord(data, s.nationCode);
    data.insert(data.end(), s.siteName.begin(), s.siteName.end());
    a.Data(r.item, data);
}
bool WriteLocation(SimSetupItems& s, const Request& r) {
    if (r.data.size() < 2 || r.data.size() > 2 + 23) return false;
    s.nationCode = Word(r.data, 0);
    s.siteName.assign(r.data.begin() + 2, r.data.end());
    return true;
}

// PGM 101: board type and logical port of each rack slot; a read answers every slot.
void ReadSlots(Answer& a, SimSetupItems& s, const Request&) {
    for (size_t i = 0; i < s.rack.size(); ++i) a.Data(BYTE(i + 1), {s.rack[i].boardType, s.rack[i].port});
}
bool WriteSlot(SimSetupItems& s, const Request& r) {
    if (!InSlots(s, r.item) || r.data[1] > 30) return false;
    s.rack[size_t(r.item - 1)] = {r.data[0], r.data[1]};
    return true;
}

// PGM 102: WTIB port number, a multiple of 8 up to the model's limit.
void ReadWtib(Answer& a, SimSetupItems& s, const Request& r) {
    Bytes data;
    PutWord(data, s.wtibPorts);
    a.Data(r.item, data);
}
bool WriteWtib(SimSetupItems& s, const Request& r) {
    const WORD ports = Word(r.data, 0);
    const WORD limit = s.model.rackSlots <= 12 ? 80 : 192;
    if (ports == 0 || ports % 8 || ports > limit) return false;
    s.wtibPorts = ports;
    return true;
}

// PGM 103: the slots of the CO line (2), station (4) and VMIB (8) groups, in order.
bool IsLogicalGroup(BYTE item) { return item == 2 || item == 4 || item == 8; }
void ReadLogicalGroup(Answer& a, SimSetupItems& s, const Request& r) {
    if (!IsLogicalGroup(r.item)) return a.Refuse(r.item, SimPpiHandler::kStatusNoSuchItem);
    a.Data(r.item, s.logicalGroups[r.item]);
}
bool WriteLogicalGroup(SimSetupItems& s, const Request& r) {
    if (!IsLogicalGroup(r.item)) return false;
    for (BYTE slot : r.data)
        if (!InSlots(s, slot)) return false;
    s.logicalGroups[r.item] = r.data;
    return true;
}

// PGM 104: numbering plan type 1 to 8, answered in the item place. A new type
// renumbers the stations by its default plan.
void ReadPlanType(Answer& a, SimSetupItems& s, const Request&) { a.Data(s.planType, {0, 0}); }
bool WritePlanType(SimSetupItems& s, const Request& r) {
    if (r.item < 1 || r.item > 8) return false;
    s.planType = r.item;
    s.stationNumbers = SimSetupItems::DefaultStationNumbers(s.model, r.item);
    // The station groups move with the plan: 9700 to 9799 on type 4, else 620 to 699.
    s.planA[1] = r.item == 4 ? Bytes{9, 7, 10, 10, 9, 7, 9, 9} : Bytes{6, 2, 10, 6, 9, 9};
    return true;
}

// PGM 105: the station number of every station port; a read answers every port.
// A write is one port and a plain number (0 removes it), or with item 1 a range of
// numbers from a port on, or the erasure of all numbers.
void ReadStations(Answer& a, SimSetupItems& s, const Request& r) {
    for (size_t i = 0; i < s.stationNumbers.size(); ++i) {
        Bytes data;
        PutWord(data, WORD(i));
        PutWord(data, SimPpiHandler::PackDecimal(s.stationNumbers[i]));
        a.Data(r.item, data);
    }
}
bool WriteStations(SimSetupItems& s, const Request& r) {
    const size_t ports = s.stationNumbers.size();
    if (r.item == 0 && r.data.size() == 4) {
        const WORD port = Word(r.data, 0), number = Word(r.data, 2);
        if (port >= ports || number > 9999) return false;
        s.stationNumbers[port] = number;
        return true;
    }
    if (r.item != 1 || r.data.size() != 10) return false;
    WORD w[5];
    for (size_t i = 0; i < 5; ++i) w[i] = Word(r.data, 2 * i);
    if (w[0] == 0xFFFF) {
        if (w[1] || w[2] || w[3] || w[4]) return false;
        std::fill(s.stationNumbers.begin(), s.stationNumbers.end(), WORD(0));
        return true;
    }
    int from = 0, to = 0;
    if (!RangeBound(w[1], w[2], from) || !RangeBound(w[3], w[4], to) || from > to) return false;
    if (size_t(w[0]) + size_t(to - from) >= ports) return false;
    for (int n = from; n <= to; ++n) s.stationNumbers[w[0] + size_t(n - from)] = WORD(n);
    return true;
}

// PGM 106, 107, 109: dial codes (plan C: characters) per item of the plan.
constexpr size_t kMaxPlanBytes = 16;
template <std::map<BYTE, Bytes> SimSetupItems::*Plan, int Items>
void ReadPlan(Answer& a, SimSetupItems& s, const Request& r) {
    if (r.item < 1 || r.item > Items) return a.Refuse(r.item, SimPpiHandler::kStatusNoSuchItem);
    a.Data(r.item, (s.*Plan)[r.item]);
}
template <std::map<BYTE, Bytes> SimSetupItems::*Plan, int Items>
bool WritePlan(SimSetupItems& s, const Request& r) {
    if (r.item < 1 || r.item > Items || r.data.size() > kMaxPlanBytes) return false;
    (s.*Plan)[r.item] = r.data;
    return true;
}

// PGM 108: item 1 the IP name, items 2 to 5 the four addresses.
void ReadNetwork(Answer& a, SimSetupItems& s, const Request& r) {
    if (r.item < 1 || r.item > 5) return a.Refuse(r.item, SimPpiHandler::kStatusNoSuchItem);
    a.Data(r.item, s.network[r.item]);
}
bool WriteNetwork(SimSetupItems& s, const Request& r) {
    const bool valid = r.item == 1 ? r.data.size() <= 16 : (r.item >= 2 && r.item <= 5 && r.data.size() == 4);
    if (!valid) return false;
    s.network[r.item] = r.data;
    return true;
}

// Requests of the rack slot, WTIB port and plan type items are fixed records (item,
// operation, two bytes), answered by six-byte records without a count.
struct Item {
    BYTE requestCode;
    SimForm form;
    void (*read)(Answer&, SimSetupItems&, const Request&);
    bool (*write)(SimSetupItems&, const Request&);
};

constexpr Item kItems[] = {
    {0x01, SimForm::Counted, ReadLocation, WriteLocation},
    {0x03, SimForm::Fixed, ReadSlots, WriteSlot},
    {0x05, SimForm::Fixed, ReadWtib, WriteWtib},
    {0x07, SimForm::Counted, ReadLogicalGroup, WriteLogicalGroup},
    {0x09, SimForm::Fixed, ReadPlanType, WritePlanType},
    {0x0B, SimForm::Counted, ReadStations, WriteStations},
    {0x0D, SimForm::Counted, ReadPlan<&SimSetupItems::planA, 24>, WritePlan<&SimSetupItems::planA, 24>},
    {0x0F, SimForm::Counted, ReadPlan<&SimSetupItems::planB, 22>, WritePlan<&SimSetupItems::planB, 22>},
    {0x11, SimForm::Counted, ReadNetwork, WriteNetwork},
    {0x13, SimForm::Counted, ReadPlan<&SimSetupItems::planC, 1>, WritePlan<&SimSetupItems::planC, 1>},
};

// A small rack: a board with a logical port, a DCOB and an STIB (in both groups).
const SimSetupItems::Slot kDefaultRack[] = {{112, 0}, {115, 1}, {114, 0}};
}  // namespace

std::vector<WORD> SimSetupItems::DefaultStationNumbers(const SimModel& model, BYTE planType) {
    std::vector<WORD> numbers(size_t(model.stations), 0);
    int first = 100, count = model.stations;
    switch (planType) {
    case 4: first = 700; break;
    case 5: first = 200; break;
    case 6: first = 10, count = 70; break;
    case 7: count = model.stations == 300 ? 200 : model.stations; break;
    default: break;
    }
    count = std::min(count, model.stations);
    for (int i = 0; i < count; ++i) numbers[size_t(i)] = WORD(first + i);
    return numbers;
}

SimSetupItems::SimSetupItems(const SimModel& m)
    : model(m), rack(size_t(m.rackSlots)), stationNumbers(DefaultStationNumbers(m, 1)) {
    for (size_t i = 0; i < std::size(kDefaultRack) && i < rack.size(); ++i) rack[i] = kDefaultRack[i];
    logicalGroups = {{2, {2, 3}}, {4, {1, 3}}, {8, {}}};
    planA[1] = {6, 2, 10, 6, 9, 9};  // station groups 620 to 699
    network = {{1, {'V', 'A', 'R', 'O'}}, {2, {192, 168, 0, 10}}, {3, {192, 168, 0, 11}},
               {4, {192, 168, 0, 1}}, {5, {255, 255, 255, 0}}};
}

namespace SimPpiHandler {
std::optional<SimForm> FormOf(WORD code) {
    if (code >> 8 != 0x21) return std::nullopt;
    for (const Item& i : kItems)
        if (i.requestCode == (code & 0xFF)) return i.form;
    return std::nullopt;
}

void Handle(SimRequestContext& ctx) {
    const Bytes& p = ctx.payload;
    if (p.size() < 2) return;
    const Item* item = nullptr;
    for (const Item& i : kItems)
        if (i.requestCode == p[1]) item = &i;
    if (!item) return;
    const std::optional<Request> request = ParseSimRequest(p, item->form);
    if (!request) return;

    SimSetupItems& items = ctx.system.GroupStore<SimSetupItems>();
    std::lock_guard lock(items.mutex);
    Answer answer(ctx, WORD(0x2100 | (item->requestCode + 1)), item->form);
    const bool refused = SimRefuses(ctx.system, ctx.Code(), request->op);
    if (request->op == kSimRead) {
        if (refused) answer.Refuse(request->item, kSimStatusRefused);
        else item->read(answer, items, *request);
    } else if (request->op == kSimWrite) {
        answer.Result(request->item, !refused && item->write(items, *request) ? kResultOk : kResultBadValue);
    }
    // Parts of split writes are not used by these items: no answer.
}
}  // namespace SimPpiHandler
