#include "SimStnHandler.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/SimItemStore.h"
#include "core/SimPpiHandler.h"

namespace {
constexpr WORD kAttributes1 = 0x2203, kAttributes2 = 0x2205, kAttributes3 = 0x2207, kIsdnAttributes = 0x2209;
constexpr WORD kPresetCallForward = 0x2217, kHotWarmLine = 0x2219;
// The preset call forward's destination types and the hot/warm line's target kinds.
constexpr BYTE kHighestDestinationType = 2;
constexpr BYTE kHighestTargetKind = 4, kTargetStation = 4;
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
    return bytes;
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

bool IsStation(SimSystem& system, WORD number) { return number != 0 && !StationsIn(system, number, number).empty(); }

void PutWord(Bytes& out, WORD value) {
    out.push_back(BYTE(value >> 8));
    out.push_back(BYTE(value));
}
WORD WordAt(const Bytes& data, size_t at) { return WORD(data[at] << 8 | data[at + 1]); }

// 22 17 type op station destination, no length byte; the system keeps per station the
// type and the destination (a station number, or a group's index from 1), takes them
// in binary and reports them in packed decimal: 22 18 type 00 station destination.
void HandlePresetCallForward(SimRequestContext& ctx) {
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Fixed, 4);
    if (!request) return;
    const BYTE type = request->item, op = request->op;
    const WORD station = WordAt(request->data, 0), destination = WordAt(request->data, 2);
    const bool refused = SimRefuses(ctx.system, kPresetCallForward, op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    SimAnswer answer(ctx, kPresetCallForward + 1, SimForm::Fixed, 4);
    Bytes stationBytes;
    PutWord(stationBytes, station);
    if (op == kSimRead) {
        if (refused) return answer.Refuse(0, kSimStatusRefused);
        if (!IsStation(ctx.system, station)) return answer.Refuse(0, SimStnHandler::kStatusNoSuchStation);
        Bytes stored = store.Get({kPresetCallForward, 0, station});
        stored.resize(3, 0);
        Bytes data;
        PutWord(data, SimPpiHandler::PackDecimal(station));
        PutWord(data, SimPpiHandler::PackDecimal(WordAt(stored, 1)));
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
void HandleHotWarmLine(SimRequestContext& ctx) {
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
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
        PutWord(reply, stored[0] == kTargetStation ? SimPpiHandler::PackDecimal(data) : data);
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
    default: return 0;
    }
}

std::optional<SimForm> FormOf(WORD code) {
    if (code == kAttributes1 || code == kAttributes2 || code == kAttributes3 || code == kIsdnAttributes)
        return SimForm::Counted;
    if (code == kPresetCallForward) return SimForm::Fixed;
    if (code == kHotWarmLine) return SimForm::Counted;
    return std::nullopt;
}

// 22 0N length item op from to [values]; answered 22 0N+1 count item status from to
// and the first station's values, or the 16-bit result of a write.
void Handle(SimRequestContext& ctx) {
    const WORD code = ctx.Code();
    if (!FormOf(code)) return;
    if (code == kPresetCallForward) return HandlePresetCallForward(ctx);
    if (code == kHotWarmLine) return HandleHotWarmLine(ctx);
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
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
        Bytes data = range;
        data.insert(data.end(), values.begin(), values.end());
        answer.Data(item, data);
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
