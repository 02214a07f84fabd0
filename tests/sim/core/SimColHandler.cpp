#include "SimColHandler.h"

#include <algorithm>
#include <vector>

#include "core/SimItemStore.h"

namespace {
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
    if (code == kAttributes1 || code == kAttributes2 || code == kIsdnAttributes) return SimForm::Counted;
    return std::nullopt;
}

// 23 0N length item op from to [values]; answered 23 0N+1 count item status from to
// and the first line's values, or the 16-bit result of a write. Attributes II carry
// the name's characters after the 16-bit values.
void Handle(SimRequestContext& ctx) {
    const WORD code = ctx.Code();
    if (!FormOf(code)) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
    if (!request || request->data.size() < 4) return;
    const BYTE item = request->item, op = request->op;
    const Bytes range(request->data.begin(), request->data.begin() + 4);
    const int from = range[0] << 8 | range[1], to = range[2] << 8 | range[3];
    // The lines of the model inside the range.
    const int first = std::max(from, 1), last = std::min(to, CoLinesOf(ctx.system.Model()));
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
