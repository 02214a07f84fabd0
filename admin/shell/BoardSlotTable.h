#pragma once
// Which board sits in each rack slot of the connected system, and the slot's
// logical port. Slots count from 1; VARO-L has 54 of them. A slot outside the
// table reads as 0 (no board) and is never written.
#include <array>
#include <cstddef>

class BoardSlotTable {
public:
    static constexpr int kSlotCount = 54;

    // Board type codes the shell itself tests for.
    static constexpr int kBoardVOIB = 96;
    static constexpr int kBoardSTIB = 114;
    static constexpr int kBoardDCOB = 115;

    static bool IsValidSlot(int slot) { return slot >= 1 && slot <= kSlotCount; }

    int GetBoardType(int slot) const { return IsValidSlot(slot) ? m_boardType[std::size_t(slot - 1)] : 0; }
    int GetPort(int slot) const { return IsValidSlot(slot) ? m_port[std::size_t(slot - 1)] : 0; }

    // Each returns false, changing nothing, for a slot outside the table.
    bool SetBoardType(int slot, int boardType);
    bool SetPort(int slot, int port);
    bool SetSlot(int slot, int boardType, int port);

private:
    std::array<int, kSlotCount> m_boardType{};
    std::array<int, kSlotCount> m_port{};
};
