/*
 * Writes a slot's board type and port into two parallel arrays at index slot - 1; SetSlot writes
 * both or, for a bad slot, neither.
 */
#include "BoardSlotTable.h"

bool BoardSlotTable::SetBoardType(int slot, int boardType) {
    if (!IsValidSlot(slot)) return false;
    m_boardType[std::size_t(slot - 1)] = boardType;
    return true;
}

bool BoardSlotTable::SetPort(int slot, int port) {
    if (!IsValidSlot(slot)) return false;
    m_port[std::size_t(slot - 1)] = port;
    return true;
}

bool BoardSlotTable::SetSlot(int slot, int boardType, int port) {
    return SetBoardType(slot, boardType) && SetPort(slot, port);
}
