#include "SimBoardHandler.h"

namespace {
// One attribute byte, 0, to start with; room for a few more without outgrowing a frame.
std::vector<BYTE> AttributeDefaults(const SimModel&, const SimItemKey&) { return {0}; }
bool InRack(const SimModel& model, WORD slot) { return slot >= 1 && slot <= model.rackSlots; }

// 31 01 length first op slot attributes...; answered 31 02 count first status slot
// and the attributes, or the 16-bit result of a write.
constexpr SimStoredItem kItems[] = {
    {.requestCode = SimBoardHandler::kAttributes, .form = SimForm::Counted, .firstItem = 0, .lastItem = 255,
     .keyBytes = 1, .maxBytes = 8, .defaults = AttributeDefaults, .minBytes = 1, .hasKey = InRack,
     .noKeyStatus = SimBoardHandler::kStatusNoSuchSlot},
};
}  // namespace

std::span<const SimStoredItem> SimBoardHandler::Items() { return kItems; }
