/*
 * Keeps the call state in a fixed array and finds a slot again by the PLCI or NCCI a message
 * names. Allocate must come first: setters ignore a slot that is not in use, and getters answer
 * with a none value. The table takes no lock, so callers sharing it between threads must serialize
 * their calls.
 */
#include "ConnectionTable.h"

void ConnectionTable::Clear() {
    for (auto& slot : m_slots) slot = ConnectionSlot();
}

int ConnectionTable::Allocate() {
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i].inUse) continue;
        // Resetting before inUse is set keeps anything written through Slot() into a free slot out
        // of the new connection.
        m_slots[i] = ConnectionSlot();
        m_slots[i].inUse = true;
        return i;
    }
    return -1;
}

void ConnectionTable::Free(int slot) {
    if (slot >= 0 && slot < kSlots) m_slots[slot] = ConnectionSlot();
}

bool ConnectionTable::IsValid(int slot) const { return slot >= 0 && slot < kSlots && m_slots[slot].inUse; }

void ConnectionTable::SetPlci(int slot, DWORD plci) {
    if (!IsValid(slot)) return;
    m_slots[slot].plci = plci;
    // PLCI 0x0102 gives controller 2. kNone needs its own case, or its low byte would read as
    // controller 255.
    m_slots[slot].controller = plci == ConnectionSlot::kNone ? -1 : int(plci & 0xFF);
}

DWORD ConnectionTable::Plci(int slot) const { return IsValid(slot) ? m_slots[slot].plci : ConnectionSlot::kNone; }

void ConnectionTable::SetNcci(int slot, DWORD ncci) {
    if (IsValid(slot)) m_slots[slot].ncci = ncci;
}

DWORD ConnectionTable::Ncci(int slot) const { return IsValid(slot) ? m_slots[slot].ncci : ConnectionSlot::kNone; }

int ConnectionTable::Controller(int slot) const { return IsValid(slot) ? m_slots[slot].controller : -1; }

void ConnectionTable::SetState(int slot, int state) {
    if (IsValid(slot)) m_slots[slot].state = state;
}

int ConnectionTable::State(int slot) const { return IsValid(slot) ? m_slots[slot].state : -1; }

void ConnectionTable::SetInitiator(int slot, bool initiator) {
    if (IsValid(slot)) m_slots[slot].initiator = initiator;
}

bool ConnectionTable::Initiator(int slot) const { return IsValid(slot) && m_slots[slot].initiator; }

int ConnectionTable::FindByPlci(DWORD plci) const {
    // A new slot holds kNone until SetPlci, so a search for kNone would match a connection that
    // has no PLCI yet.
    if (plci == ConnectionSlot::kNone) return -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].inUse && m_slots[i].plci == plci) return i;
    return -1;
}

int ConnectionTable::FindByNcci(DWORD ncci) const {
    if (ncci == ConnectionSlot::kNone) return -1;
    for (int i = 0; i < kSlots; ++i)
        if (m_slots[i].inUse && m_slots[i].ncci == ncci) return i;
    return -1;
}

int ConnectionTable::CountOnController(int controller) const {
    int count = 0;
    // Slots are allocated with controller -1, so a call counts here only once SetPlci has given it
    // a PLCI.
    for (const auto& slot : m_slots)
        if (slot.inUse && slot.controller == controller) ++count;
    return count;
}
