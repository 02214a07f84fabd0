#include "SimBoardHandler.h"

#include "core/SimRecord.h"

namespace {
constexpr WORD kAttributeRequest = 0x3101;
constexpr WORD kAttributeReply = 0x3102;
// One attribute byte today; room for a few more without outgrowing a frame.
constexpr size_t kMaxAttributes = 8;
}  // namespace

SimBoardAttributes::SimBoardAttributes(const SimModel& model) : rack(size_t(model.rackSlots), std::vector<BYTE>{0}) {}

namespace SimBoardHandler {
// 31 01 length first op slot attributes...; answered 31 02 count first status slot
// and the attributes, or the 16-bit result of a write.
void Handle(SimRequestContext& ctx) {
    if (ctx.Code() != kAttributeRequest) return;
    const std::optional<SimRequest> request = ParseSimRequest(ctx.payload, SimForm::Counted);
    if (!request || request->data.empty()) return;
    const BYTE first = request->item, op = request->op, slot = request->data[0];
    SimBoardAttributes& boards = ctx.system.GroupStore<SimBoardAttributes>();
    std::lock_guard lock(boards.mutex);
    const bool known = slot >= 1 && slot <= boards.rack.size();
    const bool refused = SimRefuses(ctx.system, ctx.Code(), op);
    SimAnswer answer(ctx, kAttributeReply, SimForm::Counted);

    if (op == kSimRead) {
        // Padded to the least record the host takes.
        if (refused) answer.Refuse(first, kSimStatusRefused, {slot, 0});
        else if (!known) answer.Refuse(first, kStatusNoSuchSlot, {slot, 0});
        else {
            std::vector<BYTE> data{slot};
            data.insert(data.end(), boards.rack[slot - 1].begin(), boards.rack[slot - 1].end());
            answer.Data(first, data);
        }
    } else if (op == kSimWrite) {
        const std::vector<BYTE> attributes(request->data.begin() + 1, request->data.end());
        const bool valid = !refused && known && !attributes.empty() && attributes.size() <= kMaxAttributes;
        if (valid) boards.rack[slot - 1] = attributes;
        answer.Result(first, valid ? kResultOk : kResultBadValue, {slot});
    }
}
}  // namespace SimBoardHandler
