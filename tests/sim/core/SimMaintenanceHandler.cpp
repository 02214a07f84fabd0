#include "SimMaintenanceHandler.h"

namespace SimMaintenanceHandler {
namespace {
constexpr BYTE Group(WORD requestCode) { return BYTE(requestCode >> 8); }
constexpr WORD kFlexibleButtons = 0x220B;
constexpr BYTE kHighestCode = 17;

// 2F 01 item op, no more; answered 2F 02 item and the 16-bit result (no status). A code
// of no part (0, above 17) and an initialisation refused by SimFaults::refuseWrite get
// result 1 and change nothing; code 7 is reserved and changes nothing.
void AnswerInit(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem&) {
    const bool refused = ctx.system.Faults().refuseWrite.count(kInitialise) != 0 || r.item == 0 ||
                         r.item > kHighestCode;
    if (!refused)
        ctx.system.GroupStore<SimItemStore>().Forget(
            [code = r.item](WORD requestCode) { return InitialisationNames(code, requestCode); });
    const WORD result = refused ? kSimResultRefused : kSimResultOk;
    ctx.Reply({BYTE(kInitialise >> 8), BYTE(kInitialise + 1), r.item, BYTE(result >> 8), BYTE(result)});
    // A system that resets answers, then restarts: every connection ends.
    if (!refused && r.item == kReset) ctx.dropAfterReplies = true;
}

// 30 xx item 00 [first last], answered xx + 1, the item and 0x00.
void AnswerPrint(SimRequestContext& ctx, const SimRequest& r, const SimStoredItem& row) {
    SimAnswer(ctx, WORD(row.requestCode + 1), SimForm::Fixed, 0).Data(r.item, {});
}

constexpr SimStoredItem kInitItems[] = {
    {.requestCode = kInitialise, .form = SimForm::Fixed, .firstItem = 1, .lastItem = kHighestCode, .fixedData = 0,
     .own = AnswerInit},
};

constexpr SimStoredItem Print(WORD code, size_t rangeBytes = 0) {
    return {.requestCode = code, .form = SimForm::Fixed, .firstItem = 0, .lastItem = 0, .fixedData = rangeBytes,
            .own = AnswerPrint};
}
// The station, CO line and flexible button prints carry a range: two 16-bit numbers.
constexpr SimStoredItem kPrintItems[] = {
    Print(0x3001), Print(0x3003, 4), Print(0x3005, 4), Print(0x3007), Print(0x3009),
    Print(0x300B), Print(0x300D),    Print(0x300F),    Print(0x3011), Print(0x3013),
    Print(0x3015), Print(0x3017, 4), Print(0x3019),    Print(0x301B), Print(kLastPrint),
};
}  // namespace

bool InitialisationNames(BYTE code, WORD requestCode) {
    switch (code) {
    case 1:  // the flexible numbering plan: plan type, station numbers, plans A, B and C
        return requestCode == 0x2109 || requestCode == 0x210B || requestCode == 0x210D || requestCode == 0x210F ||
               requestCode == 0x2113;
    case 2: return Group(requestCode) == 0x22 && requestCode != kFlexibleButtons;
    case 3: return Group(requestCode) == 0x23;
    case 4: return Group(requestCode) == 0x24;
    case 5: return Group(requestCode) == 0x25;
    case 6: return Group(requestCode) == 0x26;
    case 8: return Group(requestCode) == 0x27;
    case 9: return Group(requestCode) == 0x29;
    case 10: return Group(requestCode) == 0x28;
    case 11: return Group(requestCode) == 0x2A;
    case 12: return requestCode == kFlexibleButtons;
    case 13: return Group(requestCode) == 0x2C || Group(requestCode) == 0x2D;
    case kAll: return true;
    case 16: return requestCode == 0x2A09;  // the flexible DID table, with its reroute destinations
    case 17: return Group(requestCode) == 0x31;
    default: return false;  // 7 reserved, 15 the reset
    }
}

std::span<const SimStoredItem> InitItems() { return kInitItems; }
std::span<const SimStoredItem> PrintItems() { return kPrintItems; }
}  // namespace SimMaintenanceHandler
