#include "SimStnHandler.h"

#include <algorithm>
#include <vector>

#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
#include "core/SimVersion.h"

namespace {
constexpr WORD kIdSet = 0x2201, kFlexButtons = 0x220B;
constexpr WORD kAttributes1 = 0x2203, kAttributes2 = 0x2205, kAttributes3 = 0x2207, kIsdnAttributes = 0x2209;
constexpr WORD kPresetCallForward = 0x2217, kHotWarmLine = 0x2219;
// The preset call forward's destination types and the hot/warm line's target kinds.
constexpr BYTE kHighestDestinationType = 2;
constexpr BYTE kHighestTargetKind = 4, kTargetStation = 4;
constexpr WORD kStationCos = 0x220D, kGroupAccess = 0x220F, kInternalZones = 0x2211, kConferenceZones = 0x2213;
constexpr WORD kTenancy = 0x2215;
constexpr WORD kCtiAttributes = 0x221B, kSmdrGroup = 0x221D, kCopyDss = 0x2221;
constexpr WORD kStationsByCos = 0x2223, kStationsByCoGroup = 0x2225;
constexpr BYTE kSplitFirst = SimStoredItems::kSplitFirst;
constexpr BYTE kStatusPart = SimStoredItems::kStatusPart, kStatusLastPart = SimStoredItems::kStatusLastPart;

using Bytes = std::vector<BYTE>;


// Each station starts with values of its own, taken from its number, each within what
// its field holds, so that a test tells stations apart without writing first: a switch
// on or off, a number inside its bounds, a word of its list. The defaults cover the most
// a station may hold; a read answers as many as the running version has.
BYTE Switch(WORD station, size_t field) { return BYTE((station + field) % 2); }

Bytes Defaults(const SimModel& model, const SimItemKey& key) {
    const WORD n = key.key;
    Bytes bytes(SimStnHandler::ValueCount(key.code, model, "9.9Zz"), 0);
    switch (key.code) {
    case kAttributes1:
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = Switch(n, i);
        // Ring volume 0 to 9, answering mode 1 to 3 ("S", "H", "BOTH"), display contrast
        // 1 to 8, idle timeout 0 to 99.
        bytes[8] = BYTE(n % 10), bytes[9] = BYTE(1 + n % 3), bytes[11] = BYTE(1 + n % 8), bytes[12] = BYTE(n % 100);
        break;
    case kAttributes2:
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = Switch(n, i);
        // Hook flash "SHORT", "LONG" or "FAR"; ring pattern 0 to 7.
        bytes[15] = BYTE(n % 3), bytes[16] = BYTE(n % 8);
        break;
    case kAttributes3:
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = Switch(n, i);
        break;
    case kStationCos: bytes = {BYTE(1 + n % 7), BYTE(1 + (n + 3) % 7)}; break;  // day, night: COS 1 to 7
    default: break;
    }
    return bytes;
}

// A tenancy group's attendant (16-bit binary) and access flags.
Bytes TenancyDefaults(const SimModel& model, const SimItemKey&) {
    return Bytes(2 + (SimSmallModel(model) ? 5 : 15), 0);
}

WORD WordAt(const Bytes& bytes, size_t at) { return WORD(bytes[at] << 8 | bytes[at + 1]); }
void AddWord(Bytes& bytes, WORD value) {
    bytes.push_back(BYTE(value >> 8));
    bytes.push_back(BYTE(value));
}

std::vector<WORD> StationsIn(SimSystem& system, WORD from, WORD to) { return SimStationsIn(system, from, to); }
bool IsStation(SimSystem& system, WORD number) { return SimIsStation(system, number); }

// 22 17 type op station destination, no length byte; the system keeps per station the
// type and the destination (a station number, or a group's index from 1), takes them
// in binary and reports them in packed decimal: 22 18 type 00 station destination.
void HandlePresetCallForward(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const SimRequest* request = &r;
    if (!request) return;
    const BYTE type = request->item, op = request->op;
    const WORD station = WordAt(request->data, 0), destination = WordAt(request->data, 2);
    const bool refused = SimRefuses(ctx.system, kPresetCallForward, op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    SimAnswer answer(ctx, kPresetCallForward + 1, SimForm::Fixed, 4);
    Bytes stationBytes;
    AddWord(stationBytes, station);
    if (op == kSimRead) {
        if (refused) return answer.Refuse(0, kSimStatusRefused);
        if (!IsStation(ctx.system, station)) return answer.Refuse(0, SimStnHandler::kStatusNoSuchStation);
        Bytes stored = store.Get({kPresetCallForward, 0, station});
        stored.resize(3, 0);
        Bytes data;
        AddWord(data, SimPackDecimal(station));
        AddWord(data, SimPackDecimal(WordAt(stored, 1)));
        answer.Data(stored[0], data);
    } else if (op == kSimWrite) {
        const bool valid = !refused && IsStation(ctx.system, station) && type <= kHighestDestinationType;
        if (valid) store.Set({kPresetCallForward, 0, station}, {type, BYTE(destination >> 8), BYTE(destination)});
        answer.Result(type, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue, stationBytes);
    }
}

// 22 19 length kind op from to data: every station of the range takes the kind and the
// data (binary); a read answers the first station's kind as the item, the range and the
// data, a station target in packed decimal.
void HandleHotWarmLine(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const SimRequest* request = &r;
    if (!request || request->data.size() < 4) return;
    const BYTE kind = request->item, op = request->op;
    const Bytes range(request->data.begin(), request->data.begin() + 4);
    const std::vector<WORD> stations = StationsIn(ctx.system, WordAt(range, 0), WordAt(range, 2));
    const bool refused = SimRefuses(ctx.system, kHotWarmLine, op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    SimAnswer answer(ctx, kHotWarmLine + 1, SimForm::Counted);
    if (op == kSimRead) {
        if (refused) return answer.Refuse(0, kSimStatusRefused, range);
        if (stations.empty()) return answer.Refuse(0, SimStnHandler::kStatusNoSuchStation, range);
        Bytes stored = store.Get({kHotWarmLine, 0, stations.front()});
        stored.resize(3, 0);
        const WORD data = WordAt(stored, 1);
        Bytes reply = range;
        AddWord(reply, stored[0] == kTargetStation ? SimPackDecimal(data) : data);
        answer.Data(stored[0], reply);
    } else if (op == kSimWrite) {
        const bool valid = !refused && !stations.empty() && request->data.size() >= 6 && kind <= kHighestTargetKind;
        if (valid)
            for (WORD station : stations)
                store.Set({kHotWarmLine, 0, station}, {kind, request->data[4], request->data[5]});
        answer.Result(kind, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue, range);
    }
}
}  // namespace

namespace {
// ID type and associated station per station: 22 01 type op from to associated, no
// length byte, answered with a fixed record for the range's first station; the type
// rides in the item. The station is taken in binary and reported packed decimal.
constexpr size_t kIdSetData = 6;
constexpr BYTE kFirstIdType = 1;

void HandleIdSet(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const SimRequest* request = &r;
    if (!request) return;
    const Bytes& d = request->data;
    const WORD from = WordAt(d, 0), to = WordAt(d, 2);
    const Bytes range(d.begin(), d.begin() + 4);
    const std::vector<WORD> stations = StationsIn(ctx.system, from, to);
    const bool refused = SimRefuses(ctx.system, kIdSet, request->op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    SimAnswer answer(ctx, kIdSet + 1, SimForm::Fixed, kIdSetData);
    if (request->op == kSimRead) {
        if (refused) return answer.Refuse(0, kSimStatusRefused, range);
        if (stations.empty()) return answer.Refuse(0, SimStnHandler::kStatusNoSuchStation, range);
        const Bytes held = store.Get({kIdSet, 0, stations.front()});
        Bytes data = range;
        data.insert(data.end(), held.begin() + 1, held.end());
        answer.Data(held[0], data);
    } else if (request->op == kSimWrite) {
        const bool valid = !refused && !stations.empty() && request->item != 0;
        if (valid) {
            Bytes held{request->item};
            AddWord(held, SimPackDecimal(WordAt(d, 4)));
            for (WORD station : stations) store.Set({kIdSet, 0, station}, held);
        }
        answer.Result(request->item, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue, range);
    }
}

// 48 buttons per station, each kept as its type code and the data the reply carries.
// A read answers every button of the range's first station, items 1 to 48; a write
// names the button from 0. Stations are reported packed decimal, texts as their bytes;
// from 2.2Ba features 87 and 51 carry their extra value, and only from 2.0Ba may a
// write carry bytes after its two words.
constexpr int kButtons = 48;
constexpr WORD kStationType = 5, kFeatureType = 6, kTextType = 10, kSecondTextType = 11;

Bytes ButtonData(WORD type, WORD data, const Bytes& extra, const std::string& version) {
    Bytes held;
    AddWord(held, type);
    if (type == 0 || type == 1 || type == 19) return held;
    if (type == kTextType || type == kSecondTextType) {
        held.insert(held.end(), extra.begin(), extra.end());
        return held;
    }
    AddWord(held, type == kStationType ? SimPackDecimal(data) : data);
    if (type == kFeatureType && version >= "2.2Ba" && (data == 87 || data == 51)) {
        Bytes value = extra;
        value.resize(2, 0);
        held.insert(held.end(), value.begin(), value.begin() + 2);
    }
    return held;
}

void HandleFlexButtons(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const SimRequest* request = &r;
    if (!request || request->data.size() < 4) return;
    const Bytes& d = request->data;
    const Bytes range(d.begin(), d.begin() + 4);
    const std::vector<WORD> stations = StationsIn(ctx.system, WordAt(d, 0), WordAt(d, 2));
    const bool refused = SimRefuses(ctx.system, kFlexButtons, request->op);
    const std::string version = SimMpbVersion(ctx.system.VersionText());
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    SimAnswer answer(ctx, kFlexButtons + 1, SimForm::Counted);
    if (request->op == kSimRead) {
        if (refused) return answer.Refuse(0, kSimStatusRefused, range);
        if (stations.empty()) return answer.Refuse(0, SimStnHandler::kStatusNoSuchStation, range);
        for (int button = 1; button <= kButtons; ++button) {
            Bytes data = range;
            const Bytes held = store.Get({kFlexButtons, BYTE(button), stations.front()});
            data.insert(data.end(), held.begin(), held.end());
            answer.Data(BYTE(button), data);
        }
    } else if (request->op == kSimWrite) {
        const Bytes extra(d.size() > 8 ? d.begin() + 8 : d.end(), d.end());
        const bool valid = !refused && !stations.empty() && d.size() >= 8 && request->item < kButtons &&
                           (extra.empty() || version >= "2.0Ba");
        if (valid) {
            const Bytes held = ButtonData(WordAt(d, 4), WordAt(d, 6), extra, version);
            for (WORD station : stations) store.Set({kFlexButtons, BYTE(request->item + 1), station}, held);
        }
        answer.Result(request->item, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue, range);
    }
}
}  // namespace

namespace {
// A part of the split write of the CO line group access: the first part's flags go
// from the first group on, the last part's after them; each part is answered with
// its own operation as the status, the range and the result.
void WriteSplitPart(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem& row,
                    const std::vector<WORD>& stations) {
    const size_t count = *SimStoredItems::BytesShown(ctx.system, row, request.item);
    const Bytes range(request.data.begin(), request.data.begin() + 4);
    const Bytes values(request.data.begin() + 4, request.data.end());
    if (request.op == kSplitFirst) ctx.link.splitWriteAt = 0;
    const size_t at = ctx.link.splitWriteAt;
    const bool refused = ctx.system.Faults().refuseWrite.count(kGroupAccess) != 0;
    const bool valid = !refused && !stations.empty() && !values.empty() && at + values.size() <= count;
    if (valid) {
        SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
        for (WORD station : stations) {
            Bytes stored = store.Get({kGroupAccess, request.item, station});
            stored.resize(std::max(stored.size(), count), 0);
            std::copy(values.begin(), values.end(), stored.begin() + long(at));
            store.Set({kGroupAccess, request.item, station}, std::move(stored));
        }
        ctx.link.splitWriteAt = at + values.size();
    }
    const WORD result = valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue;
    Bytes data = range;
    AddWord(data, result);
    SimAnswer(ctx, WORD(kGroupAccess + 1), SimForm::Counted).Refuse(request.item, request.op, data);
}

// 22 15 length group op [attendant (2 bytes) flags]: a read answers the attendant in
// packed decimal and the flags; a write takes the attendant in binary and every flag.
void HandleTenancy(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const SimRequest* request = &r;
    const size_t groups = SimStnHandler::ValueCount(kTenancy, ctx.system.Model(), ctx.system.VersionText());
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    SimAnswer answer(ctx, WORD(kTenancy + 1), SimForm::Counted);
    const BYTE group = request->item;
    const bool refused = SimRefuses(ctx.system, kTenancy, request->op);
    if (request->op == kSimRead) {
        if (refused) return answer.Refuse(group, kSimStatusRefused, {0, 0});
        if (group >= groups) return answer.Refuse(group, SimStnHandler::kStatusNoSuchStation, {0, 0});
        Bytes stored = store.Get({kTenancy, group, 0});
        stored.resize(2 + groups, 0);
        const WORD attendant = SimPackDecimal(WORD(stored[0] << 8 | stored[1]));
        stored[0] = BYTE(attendant >> 8), stored[1] = BYTE(attendant);
        answer.Data(group, stored);
    } else if (request->op == kSimWrite) {
        const bool valid = !refused && group < groups && request->data.size() == 2 + groups;
        if (valid) store.Set({kTenancy, group, 0}, request->data);
        answer.Result(group, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue);
    }
}
}  // namespace

namespace {
// The DSS copy: 22 21 7 item op station type destination. To a station the flexible
// buttons of the station are copied; to an ICM group (1 to the model's last) the copy
// is only acknowledged. Answered 22 22 count item 0x10 station result.
constexpr BYTE kToStation = 0, kToIcmGroup = 1;

void HandleCopyDss(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const SimRequest* request = &r;
    if (!request || request->data.size() < 5 || request->op != kSimWrite) return;
    const Bytes& d = request->data;
    const WORD station = WordAt(d, 0), destination = WordAt(d, 3);
    const BYTE type = d[2];
    const size_t groups = SimStnHandler::ValueCount(kTenancy, ctx.system.Model(), ctx.system.VersionText());
    bool valid = !SimRefuses(ctx.system, kCopyDss, request->op) && IsStation(ctx.system, station);
    if (type == kToStation) {
        valid = valid && IsStation(ctx.system, destination);
        if (valid) {
            SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
                    for (int button = 1; button <= 48; ++button)
                store.Set({kFlexButtons, BYTE(button), destination}, store.Get({kFlexButtons, BYTE(button), station}));
        }
    } else {
        valid = valid && type == kToIcmGroup && destination >= 1 && destination <= groups;
    }
    Bytes before;
    AddWord(before, station);
    SimAnswer(ctx, kCopyDss + 1, SimForm::Counted)
        .Result(request->item, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue, before);
}

// The station displays: the stations (packed decimal, ascending) whose stored COS of
// the type asked (1 day, 2 night) is the level asked, or whose access flag of the CO
// group asked is set. A long list comes in parts: status 1 but the last (0x0F); every
// part of the COS list repeats type and level, the CO group only opens its first part.
constexpr size_t kStationsPerPart = 25;

void HandleStationDisplay(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem& row) {
    const SimRequest* request = &r;
    const WORD code = row.requestCode;
    const size_t keyBytes = code == kStationsByCos ? 2 : 1;
    if (!request || request->op != kSimRead || request->data.size() < keyBytes) return;
    const Bytes key(request->data.begin(), request->data.begin() + long(keyBytes));
    SimAnswer answer(ctx, WORD(code + 1), SimForm::Counted);
    if (SimRefuses(ctx.system, code, request->op)) return answer.Refuse(request->item, kSimStatusRefused, key);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    std::vector<WORD> listed;
    for (WORD station : StationsIn(ctx.system, 1, 0xFFFF)) {
        bool holds = false;
        if (code == kStationsByCos) {
            const Bytes cos = store.Get({kStationCos, 0, station});
            holds = key[0] >= 1 && key[0] <= cos.size() && cos[key[0] - 1] == key[1];
        } else {
            const Bytes flags = store.Get({kGroupAccess, 0, station});
            holds = key[0] >= 1 && key[0] <= flags.size() && flags[key[0] - 1] != 0;
        }
        if (holds) listed.push_back(SimPackDecimal(station));
    }
    if (listed.size() <= kStationsPerPart) {
        Bytes data = key;
        for (WORD n : listed) AddWord(data, n);
        return answer.Data(request->item, data);
    }
    for (size_t at = 0; at < listed.size(); at += kStationsPerPart) {
        const size_t end = std::min(listed.size(), at + kStationsPerPart);
        Bytes data = at == 0 || code == kStationsByCos ? key : Bytes{};
        for (size_t i = at; i < end; ++i) AddWord(data, listed[i]);
        answer.Refuse(request->item, end == listed.size() ? kStatusLastPart : kStatusPart, data);
    }
}
}  // namespace

namespace {
template <WORD Code>
size_t CountAt(const SimModel& model, std::string_view version, BYTE) {
    return SimStnHandler::ValueCount(Code, model, std::string(version));
}

// A station range row: 22 0N length item op from to [values], answered 22 0N+1 count
// item status from to and the values of the range's first station, each station keeping
// its own; a write sets every station of the range, as many values as the version keeps
// (fewer are refused, more ignored).
constexpr SimStoredItem StationRow(WORD code, size_t (*count)(const SimModel&, std::string_view, BYTE)) {
    return {.requestCode = code, .form = SimForm::Counted, .firstItem = 0, .lastItem = 255, .defaults = Defaults,
            .bytesAt = count, .writes = SimWrites::AtLeast, .keys = SimKeys::Stations,
            .noKeyStatus = SimStnHandler::kStatusNoSuchStation};
}
constexpr SimStoredItem OwnRow(WORD code, SimForm form, SimOwnAnswer own, SimItemStore::Defaults defaults = nullptr,
                               size_t fixedData = 2) {
    return {.requestCode = code, .form = form, .firstItem = 0, .lastItem = 255, .defaults = defaults,
            .fixedData = fixedData, .own = own};
}
Bytes IdDefaults(const SimModel&, const SimItemKey&) { return {kFirstIdType, 0, 0}; }
Bytes ButtonDefaults(const SimModel&, const SimItemKey&) { return {0, 0}; }

constexpr SimStoredItem GroupAccessRow() {
    SimStoredItem row = StationRow(kGroupAccess, CountAt<kGroupAccess>);
    row.valuesPerPart = SimStnHandler::kFlagsPerPart;
    row.splitWrite = WriteSplitPart;
    return row;
}

constexpr SimStoredItem kItems[] = {
    OwnRow(kIdSet, SimForm::Fixed, HandleIdSet, IdDefaults, kIdSetData),
    StationRow(kAttributes1, CountAt<kAttributes1>),
    StationRow(kAttributes2, CountAt<kAttributes2>),
    StationRow(kAttributes3, CountAt<kAttributes3>),
    StationRow(kIsdnAttributes, CountAt<kIsdnAttributes>),
    OwnRow(kFlexButtons, SimForm::Counted, HandleFlexButtons, ButtonDefaults),
    StationRow(kStationCos, CountAt<kStationCos>),
    GroupAccessRow(),
    StationRow(kInternalZones, CountAt<kInternalZones>),
    StationRow(kConferenceZones, CountAt<kConferenceZones>),
    OwnRow(kTenancy, SimForm::Counted, HandleTenancy, TenancyDefaults),
    OwnRow(kPresetCallForward, SimForm::Fixed, HandlePresetCallForward, nullptr, 4),
    OwnRow(kHotWarmLine, SimForm::Counted, HandleHotWarmLine),
    StationRow(kCtiAttributes, CountAt<kCtiAttributes>),
    StationRow(kSmdrGroup, CountAt<kSmdrGroup>),
    OwnRow(kCopyDss, SimForm::Counted, HandleCopyDss),
    OwnRow(kStationsByCos, SimForm::Counted, HandleStationDisplay),
    OwnRow(kStationsByCoGroup, SimForm::Counted, HandleStationDisplay),
};
}  // namespace

namespace SimStnHandler {
size_t ValueCount(WORD code, const SimModel& model, const std::string& versionText) {
    const std::string v = SimMpbVersion(versionText);
    switch (code) {
    case kAttributes1: return v >= "2.2Ah" ? 18 : v >= "2.0Ce" ? 16 : 15;
    case kAttributes2: return v >= "2.2Fb" ? 20 : v >= "2.2Bn" ? 19 : v >= "2.2Ah" ? 18 : v >= "2.0As" ? 16 : 15;
    case kAttributes3: return model.categoryCode == 32 || model.categoryCode == 64 ? 11 : 12;
    // Eleven one-byte values, the 16-bit station number, five more values; from 2.2Ah
    // the ring mode, a 12-character name and one value more.
    case kIsdnAttributes: return v >= "2.2Ah" ? 32 : 18;
    case kStationCos: return 2;  // day, night
    case kGroupAccess: return SimSmallModel(model) ? 24 : 72;
    case kInternalZones: return SimSmallModel(model) ? 10 : 30;
    case kConferenceZones: return SimSmallModel(model) ? 5 : 10;
    case kTenancy: return SimSmallModel(model) ? 5 : 15;  // the groups, and the flags of each
    case kCtiAttributes: return 2;  // mode, baud rate
    case kSmdrGroup: return 1;
    default: return 0;
    }
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimStnHandler
