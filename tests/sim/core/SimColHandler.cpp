#include "SimColHandler.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/SimItemStore.h"

namespace {
constexpr WORD kServiceType = 0x2301, kSubAttributes = 0x2303;
constexpr WORD kAttributes1 = 0x2305, kAttributes2 = 0x2307, kIsdnAttributes = 0x2309;
// The ISDN attributes' two numbers start as "not assigned".
constexpr BYTE kNotAssigned = 255;

using Bytes = std::vector<BYTE>;

// The version part of the version text; versions compare as text (digit, point,
// digit, upper-case letter, lower-case letter).
std::string VersionOf(const std::string& text) { return text.size() >= 5 ? text.substr(text.size() - 5) : text; }

// What a line holds before anything was written: the most any version has; for
// attributes II the 16-bit values and no name.
Bytes Defaults(const SimModel&, const SimItemKey& key) {
    const size_t most = SimColHandler::ValueCount(key.code, "9.9Zz");
    if (key.code == kAttributes2) return Bytes(2 * most, 0);
    Bytes bytes(most, 0);
    if (key.code == kIsdnAttributes) bytes[0] = bytes[1] = kNotAssigned;
    return bytes;
}

// The bytes a line's stored values take on the wire under the running version.
size_t FixedBytes(WORD code, size_t count) { return code == kAttributes2 ? 2 * count : count; }

// The service types a line may have: Normal CO, Analog DID, ISDN DID/MSN, TIE, DCO DID.
constexpr BYTE kServiceTypes[] = {0, 1, 2, 5, 6};
constexpr size_t kServiceTypeData = 6;

// The CO lines of the model in from..to: the first and the last, first > last when none.
std::pair<int, int> LinesIn(const SimModel& model, int from, int to) {
    return {std::max(from, 1), std::min(to, SimColHandler::CoLinesOf(model))};
}

// 23 01 item op from to type, no length byte; answered 23 02 item status from to type
// for the range's first line, ten bytes whatever the status.
void HandleServiceType(SimRequestContext& ctx) {
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Fixed, kServiceTypeData);
    if (!request) return;
    const Bytes& d = request->data;
    const Bytes range(d.begin(), d.begin() + 4);
    const auto [first, last] = LinesIn(ctx.system.Model(), d[0] << 8 | d[1], d[2] << 8 | d[3]);
    const bool refused = SimRefuses(ctx.system, kServiceType, request->op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(kServiceType, [](const SimModel&, const SimItemKey&) { return Bytes{0}; });
    SimAnswer answer(ctx, kServiceType + 1, SimForm::Fixed, kServiceTypeData);
    if (request->op == kSimRead) {
        if (refused) return answer.Refuse(request->item, kSimStatusRefused, range);
        if (first > last) return answer.Refuse(request->item, SimColHandler::kStatusNoSuchLine, range);
        Bytes data = range;
        data.insert(data.end(), {0, store.Get({kServiceType, 0, WORD(first)}).at(0)});
        answer.Data(request->item, data);
    } else if (request->op == kSimWrite) {
        const WORD type = WORD(d[4] << 8 | d[5]);
        const bool known = std::find(std::begin(kServiceTypes), std::end(kServiceTypes), type) != std::end(kServiceTypes);
        const bool valid = !refused && first <= last && known;
        if (valid)
            for (int line = first; line <= last; ++line) store.Set({kServiceType, 0, WORD(line)}, Bytes{BYTE(type)});
        answer.Result(request->item, valid ? SimColHandler::kResultOk : SimColHandler::kResultBadValue, range);
    }
}

// The sub-attributes of a service type, by item: Normal CO (DISA and announcement, and
// a spare 0, for day, night and weekend), Analog DID (start signal, VMIB message), TIE
// (the line type).
size_t SubAttributeCount(BYTE item) {
    switch (item) {
    case 0: return 9;
    case 1: return 2;
    case 5: return 1;
    default: return 0;
    }
}
Bytes SubAttributeDefaults(const SimModel&, const SimItemKey& key) {
    switch (key.item) {
    case 1: return {SimColHandler::kImmediateStart, 0};
    case 5: return {SimColHandler::kFirstTieType};
    default: return Bytes(SubAttributeCount(BYTE(key.item)), 0);
    }
}

// 23 03 length item op from to [bytes]; answered 23 04 with the range's first line's
// bytes, or the result of a write, which sets every line of the range. An item without
// sub-attributes is refused (read status 2, write result 1), as is a write with fewer
// bytes than the item has.
void HandleSubAttributes(SimRequestContext& ctx) {
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
    if (!request || request->data.size() < 4) return;
    const Bytes& d = request->data;
    const BYTE item = request->item;
    const Bytes range(d.begin(), d.begin() + 4);
    const auto [first, last] = LinesIn(ctx.system.Model(), d[0] << 8 | d[1], d[2] << 8 | d[3]);
    const size_t count = SubAttributeCount(item);
    const bool refused = SimRefuses(ctx.system, kSubAttributes, request->op);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(kSubAttributes, SubAttributeDefaults);
    SimAnswer answer(ctx, kSubAttributes + 1, SimForm::Counted);
    if (request->op == kSimRead) {
        if (refused) return answer.Refuse(item, kSimStatusRefused, range);
        if (first > last || count == 0) return answer.Refuse(item, SimColHandler::kStatusNoSuchLine, range);
        Bytes data = range;
        const Bytes held = store.Get({kSubAttributes, item, WORD(first)});
        data.insert(data.end(), held.begin(), held.end());
        answer.Data(item, data);
    } else if (request->op == kSimWrite) {
        const bool valid = !refused && first <= last && count != 0 && d.size() >= 4 + count;
        if (valid)
            for (int line = first; line <= last; ++line)
                store.Set({kSubAttributes, item, WORD(line)}, Bytes(d.begin() + 4, d.begin() + 4 + long(count)));
        answer.Result(item, valid ? SimColHandler::kResultOk : SimColHandler::kResultBadValue, range);
    }
}
}  // namespace

namespace SimColHandler {
int CoLinesOf(const SimModel& model) {
    switch (model.categoryCode) {
    case 32:
    case 64: return 40;
    case 96:
    case 112: return 400;
    default: return 200;
    }
}

size_t ValueCount(WORD code, const std::string& versionText) {
    const std::string v = VersionOf(versionText);
    switch (code) {
    case kAttributes1: return v >= "2.0Ba" ? 10 : 9;
    case kAttributes2: return v >= "2.2Fb" ? 14 : 13;
    case kIsdnAttributes: return v >= "2.2Aa" ? 10 : 7;
    default: return 0;
    }
}

std::optional<SimForm> FormOf(WORD code) {
    if (code == kServiceType) return SimForm::Fixed;
    if (code == kSubAttributes || code == kAttributes1 || code == kAttributes2 || code == kIsdnAttributes) return SimForm::Counted;
    return std::nullopt;
}

// 23 0N length item op from to [values]; answered 23 0N+1 count item status from to
// and the first line's values, or the 16-bit result of a write. Attributes II carry
// the name's characters after the 16-bit values.
void Handle(SimRequestContext& ctx) {
    const WORD code = ctx.Code();
    if (code == kServiceType) return HandleServiceType(ctx);
    if (code == kSubAttributes) return HandleSubAttributes(ctx);
    if (!FormOf(code)) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
    if (!request || request->data.size() < 4) return;
    const BYTE item = request->item, op = request->op;
    const Bytes range(request->data.begin(), request->data.begin() + 4);
    const int from = range[0] << 8 | range[1], to = range[2] << 8 | range[3];
    // The lines of the model inside the range.
    const auto [first, last] = LinesIn(ctx.system.Model(), from, to);
    const bool anyLine = first <= last;
    const size_t fixed = FixedBytes(code, ValueCount(code, ctx.system.VersionText()));
    const bool refused = SimRefuses(ctx.system, code, op);

    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(code, Defaults);
    SimAnswer answer(ctx, WORD(code + 1), SimForm::Counted);
    if (op == kSimRead) {
        // Refusals carry the range, up to the least record the host reads.
        if (refused) return answer.Refuse(item, kSimStatusRefused, range);
        if (!anyLine) return answer.Refuse(item, kStatusNoSuchLine, range);
        const Bytes stored = store.Get({code, item, WORD(first)});
        Bytes data = range;
        // The values this version has, then (attributes II) the name.
        const size_t most = FixedBytes(code, ValueCount(code, "9.9Zz"));
        data.insert(data.end(), stored.begin(), stored.begin() + long(fixed));
        if (code == kAttributes2) data.insert(data.end(), stored.begin() + long(most), stored.end());
        answer.Data(item, data);
    } else if (op == kSimWrite) {
        // Too few values are refused, and a name longer than a line holds; values
        // beyond what this version has are ignored (attributes I and ISDN).
        const Bytes values(request->data.begin() + 4, request->data.end());
        bool valid = !refused && anyLine && values.size() >= fixed;
        if (code == kAttributes2 && values.size() > fixed + kNameLength) valid = false;
        if (valid) {
            for (int line = first; line <= last; ++line) {
                Bytes stored = store.Get({code, item, WORD(line)});
                const size_t most = FixedBytes(code, ValueCount(code, "9.9Zz"));
                if (stored.size() < most) stored.resize(most, 0);
                std::copy(values.begin(), values.begin() + long(fixed), stored.begin());
                if (code == kAttributes2) {
                    stored.resize(most);
                    stored.insert(stored.end(), values.begin() + long(fixed), values.end());
                }
                store.Set({code, item, WORD(line)}, std::move(stored));
            }
        }
        answer.Result(item, valid ? kResultOk : kResultBadValue, range);
    }
}
}  // namespace SimColHandler
