#include "SimColHandler.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
#include "core/SimVersion.h"

namespace {
constexpr WORD kServiceType = 0x2301, kSubAttributes = 0x2303;
constexpr WORD kAttributes1 = 0x2305, kAttributes2 = 0x2307, kIsdnAttributes = 0x2309;
constexpr WORD kRingAssign = 0x230B, kRingDisplay = 0x230D, kIsdnAttributes2 = 0x230F, kAc15 = 0x2311,
               kMsnTables = 0x2313;
// The ISDN attributes' two numbers start as "not assigned".
constexpr BYTE kNotAssigned = 255;

using Bytes = std::vector<BYTE>;

WORD WordAt(const Bytes& b, size_t at) { return WORD(b[at] << 8 | b[at + 1]); }
void AddWord(Bytes& b, WORD w) {
    b.push_back(BYTE(w >> 8));
    b.push_back(BYTE(w));
}


// What a line holds before anything was written: the most any version has; for
// attributes II the 16-bit values and the name. Attributes I and II start with values of
// the line's own, taken from its number and each within what its field holds (a CO
// group 1 to 24, an entry of its list, a switch, a number inside its bounds), so that a
// test tells lines apart without writing first.
BYTE Switch(WORD line, size_t field) { return BYTE((line + field) % 2); }

Bytes Defaults(const SimModel&, const SimItemKey& key) {
    const size_t most = SimColHandler::ValueCount(key.code, "9.9Zz");
    const WORD n = key.key;
    Bytes bytes(most, 0);
    switch (key.code) {
    case kAttributes1:
        for (size_t i = 0; i < most; ++i) bytes[i] = Switch(n, i);
        // CO group, line type, receive gain level (0 to 5 on the smallest model).
        bytes[0] = BYTE(1 + n % 24), bytes[1] = BYTE(n % 5), bytes[9] = BYTE(n % 6);
        break;
    case kAttributes2: {
        std::vector<WORD> values(most);
        for (size_t i = 0; i < most; ++i) values[i] = Switch(n, i);
        // Flash timer, hold timer 0 to 300, ring type, pause 0 to 10, answer delay 0 to
        // 30, release guard 0 to 600.
        values[1] = WORD(n % 5), values[3] = WORD(n % 301), values[4] = WORD(n % 4);
        values[10] = WORD(n % 11), values[11] = WORD(n % 31), values[13] = WORD(n % 601);
        bytes.clear();
        for (WORD v : values) AddWord(bytes, v);
        // The line's name.
        const std::string name = "CO LINE " + std::to_string(n);
        bytes.insert(bytes.end(), name.begin(), name.end());
        break;
    }
    case kIsdnAttributes: bytes[0] = bytes[1] = kNotAssigned; break;
    case kIsdnAttributes2: bytes[4] = 2; break;  // the least DID digit number
    case kAc15: bytes[1] = 2; break;             // the least preset pause
    case kMsnTables: std::fill(bytes.begin(), bytes.end(), kNotAssigned); break;
    default: break;
    }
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

// The bytes a line's stored values take on the wire under the running version.
size_t FixedBytes(WORD code, size_t count) { return code == kAttributes2 ? 2 * count : count; }

// The service types a line may have: Normal CO, Analog DID, ISDN DID/MSN, TIE, DCO DID.
constexpr BYTE kServiceTypes[] = {0, 1, 2, 5, 6};
constexpr size_t kServiceTypeData = 6;

// The CO lines of the model in from..to: the first and the last, first > last when none.
std::pair<int, int> LinesIn(const SimModel& model, int from, int to) {
    return {std::max(from, 1), std::min(to, SimColHandler::CoLinesOf(model))};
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

}  // namespace

namespace SimColHandler {
int CoLinesOf(const SimModel& model) { return SimCoLinesOf(model); }

size_t ValueCount(WORD code, const std::string& versionText) {
    const std::string v = SimMpbVersion(versionText);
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

}  // namespace SimColHandler

namespace {
// 23 0B length mode op from to type [values]: a read answers the type asked for with
// what the range's first line keeps for it (a station read echoes its stations with
// the delay kept); a write sets the type and its values on every line of the range.
void HandleRingAssign(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem&) {
    if (request.data.size() < 4) return;
    const auto [first, last] = LinesIn(ctx.system.Model(), WordAt(request.data, 0), WordAt(request.data, 2));
    const BYTE mode = request.item, op = request.op;
    const Bytes range(request.data.begin(), request.data.begin() + 4);
    const Bytes values(request.data.begin() + 4, request.data.end());
    SimItemStore& store = ctx.system.GroupStore<SimItemStore>();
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
    answer.Result(mode, valid ? SimColHandler::kResultOk : SimColHandler::kResultBadValue, before);
}

// 23 0D 04 mode 00 line: the line's destination in that mode, a station list (each
// station packed decimal with its delay) in parts of kEntriesPerPart, or one entry of
// the hunt group or message with its second value.
void HandleRingDisplay(SimRequestContext& ctx, const SimRequest& request, const SimStoredItem&) {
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
        AddWord(entries, SimPackDecimal(WORD(station)));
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
// The service types a line may have: Normal CO, Analog DID, ISDN DID/MSN, TIE, DCO DID.
bool AcceptsServiceType(const SimModel&, BYTE, const Bytes& value) {
    const WORD type = WordAt(value, 0);
    return std::find(std::begin(kServiceTypes), std::end(kServiceTypes), type) != std::end(kServiceTypes);
}
Bytes ServiceTypeDefaults(const SimModel&, const SimItemKey&) { return {0, 0}; }  // Normal CO
size_t ServiceTypeAt(const SimModel&, std::string_view, BYTE) { return 2; }
bool HasSubAttributes(BYTE item) { return SubAttributeCount(item) != 0; }
size_t SubAttributesAt(const SimModel&, std::string_view, BYTE item) { return SubAttributeCount(item); }
template <WORD Code>
size_t BytesAt(const SimModel&, std::string_view version, BYTE) {
    return FixedBytes(Code, SimColHandler::ValueCount(Code, std::string(version)));
}
// An MSN table written as 254 is cleared: it reads back as empty (255).
void KeepMsnTables(Bytes& stored) { std::replace(stored.begin(), stored.end(), BYTE(254), kNotAssigned); }

// A CO line range row: 23 0N length item op from to [values], answered 23 0N+1 count
// item status from to and the values of the range's first line, each line keeping its
// own; a write sets every line of the range inside the model, as many values as the
// version has (fewer are refused, more ignored). A range without a line of the model
// is refused with status 2.
constexpr SimStoredItem LineRow(WORD code, size_t (*bytesAt)(const SimModel&, std::string_view, BYTE),
                                SimItemStore::Defaults defaults = Defaults) {
    return {.requestCode = code, .form = SimForm::Counted, .firstItem = 0, .lastItem = 255, .defaults = defaults,
            .bytesAt = bytesAt, .writes = SimWrites::AtLeast, .keys = SimKeys::CoLines,
            .noKeyStatus = SimColHandler::kStatusNoSuchLine};
}
constexpr SimStoredItem ServiceTypeRow() {
    // No length byte: item, op, first and last line, the type (two bytes); answered in a
    // fixed 10-byte record.
    SimStoredItem row = LineRow(kServiceType, ServiceTypeAt, ServiceTypeDefaults);
    row.form = SimForm::Fixed;
    row.fixedData = kServiceTypeData;
    row.writes = SimWrites::Exactly;
    row.accepts = AcceptsServiceType;
    return row;
}
constexpr SimStoredItem SubAttributesRow() {
    // The item names the service type; a type without sub-attributes is refused.
    SimStoredItem row = LineRow(kSubAttributes, SubAttributesAt, SubAttributeDefaults);
    row.hasItem = HasSubAttributes;
    return row;
}
constexpr SimStoredItem NamedRow() {
    // Attributes II: the 16-bit values, then the line's name (up to 12 characters; a
    // write replaces the whole name).
    SimStoredItem row = LineRow(kAttributes2, BytesAt<kAttributes2>);
    row.tailBytes = SimColHandler::kNameLength;
    return row;
}
constexpr SimStoredItem MsnRow() {
    SimStoredItem row = LineRow(kMsnTables, BytesAt<kMsnTables>);
    row.kept = KeepMsnTables;
    return row;
}
constexpr SimStoredItem OwnRow(WORD code, SimOwnAnswer own, SimItemStore::Defaults defaults = nullptr) {
    return {.requestCode = code, .form = SimForm::Counted, .firstItem = 0, .lastItem = 255, .defaults = defaults,
            .own = own};
}

constexpr SimStoredItem kItems[] = {
    ServiceTypeRow(),
    SubAttributesRow(),
    LineRow(kAttributes1, BytesAt<kAttributes1>),
    NamedRow(),
    LineRow(kIsdnAttributes, BytesAt<kIsdnAttributes>),
    OwnRow(kRingAssign, HandleRingAssign, RingDefaults),
    OwnRow(kRingDisplay, HandleRingDisplay),
    LineRow(kIsdnAttributes2, BytesAt<kIsdnAttributes2>),
    LineRow(kAc15, BytesAt<kAc15>),
    MsnRow(),
};
}  // namespace

std::span<const SimStoredItem> SimColHandler::Items() { return kItems; }
