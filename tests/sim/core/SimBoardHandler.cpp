#include "SimBoardHandler.h"

namespace {
constexpr BYTE kGroup = 0x31;
constexpr WORD kAttributeRequest = 0x3101;
constexpr BYTE kAttributeReply = 0x02;
constexpr BYTE kRead = 0x00;
constexpr BYTE kWrite = 0x10;
constexpr BYTE kStatusWriteAnswer = 0x10;
// One attribute byte today; room for a few more without outgrowing a frame.
constexpr size_t kMaxAttributes = 8;
}  // namespace

SimBoardAttributes::SimBoardAttributes(const SimModel& model) : rack(size_t(model.rackSlots), std::vector<BYTE>{0}) {}

namespace SimBoardHandler {
// 31 01 length first op slot attributes...; answered 31 02 count first status slot
// and the attributes, or the 16-bit result of a write.
void Handle(SimRequestContext& ctx) {
    const std::vector<BYTE>& p = ctx.payload;
    if (ctx.Code() != kAttributeRequest || p.size() < 6 || size_t(p[2]) != p.size() - 3) return;
    const BYTE first = p[3], op = p[4], slot = p[5];
    SimBoardAttributes& boards = ctx.system.GroupStore<SimBoardAttributes>();
    std::lock_guard lock(boards.mutex);
    const bool known = slot >= 1 && slot <= boards.rack.size();

    if (op == kRead) {
        if (!known) {
            // Padded to the least record the host takes.
            ctx.Reply({kGroup, kAttributeReply, 4, first, kStatusNoSuchSlot, slot, 0});
            return;
        }
        const std::vector<BYTE>& attributes = boards.rack[slot - 1];
        std::vector<BYTE> record{kGroup, kAttributeReply, BYTE(attributes.size() + 3), first, 0x00, slot};
        record.insert(record.end(), attributes.begin(), attributes.end());
        ctx.Reply(std::move(record));
    } else if (op == kWrite) {
        const std::vector<BYTE> attributes(p.begin() + 6, p.end());
        const bool valid = known && !attributes.empty() && attributes.size() <= kMaxAttributes;
        if (valid) boards.rack[slot - 1] = attributes;
        const WORD result = valid ? kResultOk : kResultBadValue;
        ctx.Reply({kGroup, kAttributeReply, 5, first, kStatusWriteAnswer, slot, BYTE(result >> 8), BYTE(result)});
    }
}
}  // namespace SimBoardHandler
