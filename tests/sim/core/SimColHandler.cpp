#include "SimColHandler.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/SimItemStore.h"

namespace {
constexpr WORD kServiceType = 0x2301, kSubAttributes = 0x2303;
constexpr WORD kAttributes1 = 0x2305, kAttributes2 = 0x2307, kIsdnAttributes = 0x2309;
constexpr WORD kRingAssign = 0x230B, kRingDisplay = 0x230D, kIsdnAttributes2 = 0x230F, kAc15 = 0x2311,
               kMsnTables = 0x2313;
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
    if (key.code == kIsdnAttributes2) bytes[4] = 2;  // the least DID digit number
    if (key.code == kAc15) bytes[1] = 2;             // the least preset pause
    if (key.code == kMsnTables) std::fill(bytes.begin(), bytes.end(), kNotAssigned);
    return bytes;
}

// A CO line's ring destination in one mode (SimColHandler::kRing... offsets): the
// type in force and what each type was last given; nothing assigned at first.
Bytes RingDefaults(const SimModel&, const SimItemKey&) {
    Bytes bytes(SimColHandler::kRingBytes, 0);
    bytes[SimColHandler::kRingDelay] = kNotAssigned;
    bytes[SimColHandler::kRingGroup] = bytes[SimColHandler::kRingGroup + 1] = kNotAssigned;
    bytes[SimColHandler::kRingMessage] = bytes[SimColHandler::kRingMarker] = kNotAssigned;
    return bytes;
}

WORD WordAt(const Bytes& b, size_t at) { return WORD(b[at] << 8 | b[at + 1]); }
void AddWord(Bytes& b, WORD w) {
    b.push_back(BYTE(w >> 8));
    b.push_back(BYTE(w));
}
// A station number as the display shows it: its decimal digits packed four bits each.
WORD PackedDecimal(int number) {
    WORD packed = 0;
    for (int shift = 0; number > 0 && shift < 16; shift += 4, number /= 10) packed |= WORD((number % 10) << shift);
    return packed;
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
    case kIsdnAttributes2: return v >= "2.2Ah" ? 9 : 0;
    case kAc15: return v >= "2.2Ah" ? 2 : 0;
    case kMsnTables: return v >= "2.2Ba" ? 10 : 0;
    default: return 0;
    }
}

std::optional<SimForm> FormOf(WORD code) {
    switch (code) {
    case kServiceType: return SimForm::Fixed;
    case kSubAttributes:
    case kAttributes1:
    case kAttributes2:
    case kIsdnAttributes:
    case kRingAssign:
    case kRingDisplay:
    case kIsdnAttributes2:
    case kAc15:
    case kMsnTables: return SimForm::Counted;
    default: return std::nullopt;
    }
}

namespace {
// 23 0B length mode op from to type [values]: a read answers the type asked for with
// what the range's first line keeps for it (a station read echoes its stations with
// the delay kept); a write sets the type and its values on every line of the range.
void HandleRingAssign(SimRequestContext& ctx, const SimRequest& request, int first, int last) {
    const BYTE mode = request.item, op = request.op;
    const Bytes range(request.data.begin(), request.data.begin() + 4);
    const Bytes values(request.data.begin() + 4, request.data.end());
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(kRingAssign, RingDefaults);
    SimAnswer answer(ctx, WORD(kRingAssign + 1), SimForm::Counted);
    const bool refused = SimRefuses(ctx.system, kRingAssign, op);
    const bool anyLine = first <= last && mode <= SimColHandler::kLastRingMode;
    if (op == kSimRead) {
        if (refused) return answer.Refuse(mode, kSimStatusRefused, range);
        if (!anyLine || values.size() < 2) return answer.Refuse(mode, SimColHandler::kStatusNoSuchLine, range);
        const Bytes stored = store.Get({kRingAssign, mode, WORD(first)});
        const WORD type = WordAt(values, 0);
        Bytes data = range;
        AddWord(data, type);
        using namespace SimColHandler;
        if (type == 0) {
            data.insert(data.end(), values.begin() + 2, values.begin() + long(std::min<size_t>(values.size(), 6)));
            while (data.size() < 10) data.push_back(0);
            data.push_back(stored[kRingDelay]);
        } else if (type == 1) {
            data.insert(data.end(), stored.begin() + kRingGroup, stored.begin() + kRingGroup + 2);
        } else {
            data.push_back(stored[kRingMessage]);
            data.push_back(stored[kRingMarker]);
        }
        return answer.Data(mode, data);
    }
    if (op != kSimWrite) return;
    const size_t need = values.size() < 2 ? 99 : WordAt(values, 0) == 0 ? 7 : 4;
    const bool valid = !refused && anyLine && values.size() == need;
    if (valid) {
        using namespace SimColHandler;
        const WORD type = WordAt(values, 0);
        for (int line = first; line <= last; ++line) {
            Bytes stored = store.Get({kRingAssign, mode, WORD(line)});
            stored[kRingType] = values[0];
            stored[kRingType + 1] = values[1];
            if (type == 0) std::copy(values.begin() + 2, values.end(), stored.begin() + kRingFirst);
            else if (type == 1) std::copy(values.begin() + 2, values.end(), stored.begin() + kRingGroup);
            else std::copy(values.begin() + 2, values.end(), stored.begin() + kRingMessage);
            store.Set({kRingAssign, mode, WORD(line)}, std::move(stored));
        }
    }
    // The answer echoes the type before its result.
    Bytes before = range;
    before.insert(before.end(), values.begin(), values.begin() + long(std::min<size_t>(values.size(), 2)));
    while (before.size() < 6) before.push_back(0);
    answer.Result(mode, valid ? kResultOk : kResultBadValue, before);
}

// 23 0D 04 mode 00 line: the line's destination in that mode, a station list (each
// station packed decimal with its delay) in parts of kEntriesPerPart, or one entry of
// the hunt group or message with its second value.
void HandleRingDisplay(SimRequestContext& ctx, const SimRequest& request) {
    using namespace SimColHandler;
    const BYTE mode = request.item;
    SimAnswer answer(ctx, WORD(kRingDisplay + 1), SimForm::Counted);
    if (request.op != kSimRead || request.data.size() < 2) return;
    const int line = WordAt(request.data, 0);
    const Bytes lineBytes(request.data.begin(), request.data.begin() + 2);
    if (SimRefuses(ctx.system, kRingDisplay, kSimRead)) return answer.Refuse(mode, kSimStatusRefused, lineBytes);
    if (line < 1 || line > CoLinesOf(ctx.system.Model()) || mode > kLastRingMode)
        return answer.Refuse(mode, kStatusNoSuchLine, lineBytes);
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
    store.SetDefaults(kRingAssign, RingDefaults);
    const Bytes stored = store.Get({kRingAssign, mode, WORD(line)});
    const WORD type = WordAt(stored, kRingType);
    Bytes head = lineBytes;
    AddWord(head, type);
    if (type != 0) {
        Bytes data = head;
        if (type == 1) data.insert(data.end(), stored.begin() + kRingGroup, stored.begin() + kRingGroup + 2);
        else AddWord(data, stored[kRingMessage]);
        data.push_back(stored[kRingSecond]);
        return answer.Data(mode, data);
    }
    Bytes entries;
    const int from = WordAt(stored, kRingFirst), to = WordAt(stored, kRingLast);
    for (int station = from; from > 0 && station <= to; ++station) {
        AddWord(entries, PackedDecimal(station));
        entries.push_back(stored[kRingDelay]);
    }
    constexpr size_t kPart = 3 * kEntriesPerPart;
    if (entries.size() <= kPart) {
        Bytes data = head;
        data.insert(data.end(), entries.begin(), entries.end());
        return answer.Data(mode, data);
    }
    for (size_t at = 0; at < entries.size(); at += kPart) {
        const size_t end = std::min(entries.size(), at + kPart);
        Bytes data = head;
        data.insert(data.end(), entries.begin() + long(at), entries.begin() + long(end));
        answer.Refuse(mode, end == entries.size() ? kStatusLastPart : kStatusPart, data);
    }
}
}  // namespace

// 23 0N length item op from to [values]; answered 23 0N+1 count item status from to
// and the first line's values, or the 16-bit result of a write. Attributes II carry
// the name's characters after the 16-bit values.
void Handle(SimRequestContext& ctx) {
    const WORD code = ctx.Code();
    if (code == kServiceType) return HandleServiceType(ctx);
    if (code == kSubAttributes) return HandleSubAttributes(ctx);
    if (!FormOf(code)) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
    if (request && code == kRingDisplay) return HandleRingDisplay(ctx, *request);
    if (!request || request->data.size() < 4) return;
    const BYTE item = request->item, op = request->op;
    const Bytes range(request->data.begin(), request->data.begin() + 4);
    const int from = range[0] << 8 | range[1], to = range[2] << 8 | range[3];
    // The lines of the model inside the range.
    const auto [first, last] = LinesIn(ctx.system.Model(), from, to);
    if (code == kRingAssign) return HandleRingAssign(ctx, *request, first, last);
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
        bool valid = !refused && anyLine && values.size() >= fixed && fixed > 0;
        if (code == kAttributes2 && values.size() > fixed + kNameLength) valid = false;
        if (valid) {
            for (int line = first; line <= last; ++line) {
                Bytes stored = store.Get({code, item, WORD(line)});
                const size_t most = FixedBytes(code, ValueCount(code, "9.9Zz"));
                if (stored.size() < most) stored.resize(most, 0);
                std::copy(values.begin(), values.begin() + long(fixed), stored.begin());
                // An MSN table written as 254 is cleared: it reads back as empty (255).
                if (code == kMsnTables) std::replace(stored.begin(), stored.end(), BYTE(254), kNotAssigned);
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
