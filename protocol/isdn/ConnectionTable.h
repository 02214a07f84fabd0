#pragma once
// The state of every logical connection of the CAPI application: eight slots.
#include <array>

#include "CapiCoding.h"
#include "core/WinTypes.h"

enum ConnectionState {
    CONNECTION_DISCONNECTED = 0,
    CONNECTION_D_CONNECT_PENDING = 1,
    CONNECTION_D_CONNECTED = 2,
    CONNECTION_B3_CONNECT_PENDING = 3,
    CONNECTION_B3_CONNECTED = 4,
    CONNECTION_B3_DISCONNECT_PENDING = 5,
    CONNECTION_D_DISCONNECT_PENDING = 6,
};

struct ConnectionSlot {
    static constexpr DWORD kNone = 0xFFFFFFFF;

    bool inUse = false;
    DWORD plci = kNone;
    DWORD ncci = kNone;
    int controller = -1;
    int state = CONNECTION_DISCONNECTED;
    // Set while this side drives the next step of setting up or clearing the call.
    bool initiator = false;
    CapiStruct calledPartyNumber;
    CapiStruct callingPartyNumber;
    CapiStruct calledPartySubaddress;
};

class ConnectionTable {
public:
    static constexpr int kSlots = 8;

    void Clear();
    // The first free slot, set up as a new connection; -1 when all are taken.
    int Allocate();
    void Free(int slot);
    // 0 to 7 and in use; every other number (a message number off the wire, say) is not.
    bool IsValid(int slot) const;

    // Also sets the controller, the PLCI's low byte.
    void SetPlci(int slot, DWORD plci);
    DWORD Plci(int slot) const;
    void SetNcci(int slot, DWORD ncci);
    DWORD Ncci(int slot) const;
    int Controller(int slot) const;
    void SetState(int slot, int state);
    // -1 for a slot that is not valid.
    int State(int slot) const;
    void SetInitiator(int slot, bool initiator);
    bool Initiator(int slot) const;

    // -1 when no slot in use has it.
    int FindByPlci(DWORD plci) const;
    int FindByNcci(DWORD ncci) const;
    int CountOnController(int controller) const;

    // Only for a valid slot.
    ConnectionSlot& Slot(int slot) { return m_slots[slot]; }
    const ConnectionSlot& Slot(int slot) const { return m_slots[slot]; }

private:
    std::array<ConnectionSlot, kSlots> m_slots;
};
