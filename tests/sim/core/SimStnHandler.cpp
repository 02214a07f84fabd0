#include "SimStnHandler.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/SimItemStore.h"
#include "core/SimPpiHandler.h"

namespace {
constexpr WORD kAttributes1 = 0x2203, kAttributes2 = 0x2205, kAttributes3 = 0x2207, kIsdnAttributes = 0x2209;
constexpr WORD kStationCos = 0x220D, kGroupAccess = 0x220F, kInternalZones = 0x2211, kConferenceZones = 0x2213;
constexpr WORD kTenancy = 0x2215;
constexpr BYTE kSplitFirst = 0x11, kSplitLast = 0x1F;
constexpr BYTE kStatusPart = 0x01, kStatusLastPart = 0x0F;
// Status 0, count, item, status and the range come before the values of a station reply.
constexpr size_t kStationHeader = 9;
constexpr size_t kMaxPayload = 63;
// Rows whose bytes start other than 0: the answering mode of attributes I ("S").
constexpr size_t kAnswerModeRow = 9;

using Bytes = std::vector<BYTE>;

// The version part of the version text; versions compare as text (digit, point,
// digit, upper-case letter, lower-case letter).
std::string VersionOf(const std::string& text) { return text.size() >= 5 ? text.substr(text.size() - 5) : text; }

Bytes Defaults(const SimModel& model, const SimItemKey& key) {
    // The defaults cover the most a station may hold; a read answers as many as the
    // running version has.
    Bytes bytes(SimStnHandler::ValueCount(key.code, model, "9.9Zz"), 0);
    if (key.code == kAttributes1) bytes[kAnswerModeRow] = 1;
    // Every station starts in COS 1, day and night.
    if (key.code == kStationCos) bytes.assign(bytes.size(), 1);
    return bytes;
}

bool SmallModel(const SimModel& model) { return model.categoryCode == 32 || model.categoryCode == 64; }

// A tenancy group's attendant (16-bit binary) and access flags.
Bytes TenancyDefaults(const SimModel& model, const SimItemKey&) {
    return Bytes(2 + (SmallModel(model) ? 5 : 15), 0);
}

// The station's number as the system reports it: one decimal digit a nibble.
WORD PackedDecimal(WORD number) {
    WORD packed = 0;
    for (int shift = 0; number != 0 && shift < 16; shift += 4, number /= 10) packed |= WORD((number % 10) << shift);
    return packed;
}

// The station numbers from..to holds, in ascending order.
std::vector<WORD> StationsIn(SimSystem& system, WORD from, WORD to) {
    SimSetupItems& setup = system.GroupStore<SimSetupItems>();
    std::vector<WORD> stations;
    {
        std::lock_guard lock(setup.mutex);
        for (WORD n : setup.stationNumbers)
            if (n != 0 && n >= from && n <= to) stations.push_back(n);
    }
    std::sort(stations.begin(), stations.end());
    return stations;
}
}  // namespace

namespace {
// A reply longer than a frame: parts of kFlagsPerPart values, each with the range,
// status 1 but the last, which is 0x0F.
void AnswerInParts(SimAnswer& answer, BYTE item, const Bytes& range, const Bytes& values) {
    for (size_t at = 0; at < values.size(); at += SimStnHandler::kFlagsPerPart) {
        const size_t end = std::min(values.size(), at + SimStnHandler::kFlagsPerPart);
        Bytes data = range;
        data.insert(data.end(), values.begin() + long(at), values.begin() + long(end));
        answer.Refuse(item, end == values.size() ? kStatusLastPart : kStatusPart, data);
    }
}

// A part of the split write of the CO line group access: the first part's flags go
// from the first group on, the last part's after them; each part is answered with
// its own operation as the status, the range and the result.
void WriteSplitPart(SimRequestContext& ctx, const SimRequest& request, const std::vector<WORD>& stations,
                    size_t count) {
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
    data.insert(data.end(), {BYTE(result >> 8), BYTE(result)});
    SimAnswer(ctx, WORD(kGroupAccess + 1), SimForm::Counted).Refuse(request.item, request.op, data);
}

// 22 15 length group op [attendant (2 bytes) flags]: a read answers the attendant in
// packed decimal and the flags; a write takes the attendant in binary and every flag.
void HandleTenancy(SimRequestContext& ctx, const std::optional<SimRequest>& request) {
    if (!request) return;
    const size_t groups = SimStnHandler::ValueCount(kTenancy, ctx.system.Model(), ctx.system.VersionText());
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(kTenancy, TenancyDefaults);
    SimAnswer answer(ctx, WORD(kTenancy + 1), SimForm::Counted);
    const BYTE group = request->item;
    const bool refused = SimRefuses(ctx.system, kTenancy, request->op);
    if (request->op == kSimRead) {
        if (refused) return answer.Refuse(group, kSimStatusRefused, {0, 0});
        if (group >= groups) return answer.Refuse(group, SimStnHandler::kStatusNoSuchStation, {0, 0});
        Bytes stored = store.Get({kTenancy, group, 0});
        stored.resize(2 + groups, 0);
        const WORD attendant = PackedDecimal(WORD(stored[0] << 8 | stored[1]));
        stored[0] = BYTE(attendant >> 8), stored[1] = BYTE(attendant);
        answer.Data(group, stored);
    } else if (request->op == kSimWrite) {
        const bool valid = !refused && group < groups && request->data.size() == 2 + groups;
        if (valid) store.Set({kTenancy, group, 0}, request->data);
        answer.Result(group, valid ? SimStnHandler::kResultOk : SimStnHandler::kResultBadValue);
    }
}
}  // namespace

namespace SimStnHandler {
size_t ValueCount(WORD code, const SimModel& model, const std::string& versionText) {
    const std::string v = VersionOf(versionText);
    switch (code) {
    case kAttributes1: return v >= "2.2Ah" ? 18 : v >= "2.0Ce" ? 16 : 15;
    case kAttributes2: return v >= "2.2Fb" ? 20 : v >= "2.2Bn" ? 19 : v >= "2.2Ah" ? 18 : v >= "2.0As" ? 16 : 15;
    case kAttributes3: return model.categoryCode == 32 || model.categoryCode == 64 ? 11 : 12;
    // Eleven one-byte values, the 16-bit station number, five more values; from 2.2Ah
    // the ring mode, a 12-character name and one value more.
    case kIsdnAttributes: return v >= "2.2Ah" ? 32 : 18;
    case kStationCos: return 2;  // day, night
    case kGroupAccess: return SmallModel(model) ? 24 : 72;
    case kInternalZones: return SmallModel(model) ? 10 : 30;
    case kConferenceZones: return SmallModel(model) ? 5 : 10;
    case kTenancy: return SmallModel(model) ? 5 : 15;  // the groups, and the flags of each
    default: return 0;
    }
}

std::optional<SimForm> FormOf(WORD code) {
    switch (code) {
    case kAttributes1: case kAttributes2: case kAttributes3: case kIsdnAttributes: case kStationCos:
    case kGroupAccess: case kInternalZones: case kConferenceZones: case kTenancy: return SimForm::Counted;
    default: return std::nullopt;
    }
}

// 22 0N length item op from to [values]; answered 22 0N+1 count item status from to
// and the first station's values, or the 16-bit result of a write.
void Handle(SimRequestContext& ctx) {
    const WORD code = ctx.Code();
    if (!FormOf(code)) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
    if (code == kTenancy) return HandleTenancy(ctx, request);
    if (!request || request->data.size() < 4) return;
    const BYTE item = request->item, op = request->op;
    const Bytes range(request->data.begin(), request->data.begin() + 4);
    const WORD from = WORD(range[0] << 8 | range[1]), to = WORD(range[2] << 8 | range[3]);
    const size_t count = ValueCount(code, ctx.system.Model(), ctx.system.VersionText());
    const std::vector<WORD> stations = StationsIn(ctx.system, from, to);
    const bool refused = SimRefuses(ctx.system, code, op);

    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(code, Defaults);
    SimAnswer answer(ctx, WORD(code + 1), SimForm::Counted);
    if (op == kSimRead) {
        // Refusals carry the range, up to the least record the host reads.
        if (refused) return answer.Refuse(item, kSimStatusRefused, range);
        if (stations.empty()) return answer.Refuse(item, kStatusNoSuchStation, range);
        Bytes values = store.Get({code, item, stations.front()});
        values.resize(count, 0);
        if (kStationHeader + values.size() > kMaxPayload) return AnswerInParts(answer, item, range, values);
        Bytes data = range;
        data.insert(data.end(), values.begin(), values.end());
        answer.Data(item, data);
    } else if (code == kGroupAccess && (op == kSplitFirst || op == kSplitLast)) {
        WriteSplitPart(ctx, *request, stations, count);
    } else if (op == kSimWrite) {
        // Values beyond what this version holds are ignored; too few are refused.
        const Bytes values(request->data.begin() + 4, request->data.end());
        const bool valid = !refused && !stations.empty() && values.size() >= count;
        if (valid) {
            for (WORD station : stations) {
                Bytes stored = store.Get({code, item, station});
                if (stored.size() < count) stored.resize(count, 0);
                std::copy(values.begin(), values.begin() + long(count), stored.begin());
                store.Set({code, item, station}, std::move(stored));
            }
        }
        answer.Result(item, valid ? kResultOk : kResultBadValue, range);
    }
}
}  // namespace SimStnHandler
