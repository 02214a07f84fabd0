#pragma once
// Command group 0x31 as the system answers it: the attribute bytes of the board in
// each rack slot (the R2 CRC check of a DCOB board), read and written per slot.
#include <mutex>
#include <vector>

#include "core/SimModel.h"
#include "core/SimSystem.h"

// The board attributes the system keeps (SimSystem::GroupStore<SimBoardAttributes>()),
// one list of bytes per rack slot. Hold `mutex` while reading or changing them.
struct SimBoardAttributes {
    explicit SimBoardAttributes(const SimModel& model);

    std::mutex mutex;
    std::vector<std::vector<BYTE>> rack;  // rack slot s at index s - 1
};

namespace SimBoardHandler {
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read of a slot the rack does not have.
inline constexpr BYTE kStatusNoSuchSlot = 3;

void Handle(SimRequestContext& ctx);
}  // namespace SimBoardHandler
