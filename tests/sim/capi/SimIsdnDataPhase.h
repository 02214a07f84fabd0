#pragma once
// The data phase of the transfer service on an ISDN call: 1036-byte DATA_PC packets, one
// per block, each answered. In an upload or an upgrade the system checks each packet's
// number and sum and answers DATA_ACK or DATA_NACK; in a download it sends the block's
// packets, starting on the tool's DATA_NACK 0 and going on with each DATA_ACK. The
// per-packet faults of SimTransferFaults apply, and the line drops with the packet that
// carries the data byte dropAfterData (that packet is lost either way), at the phase's
// close (dropAtClose) or once a database block's phase has ended (dropAfterPhase). A block that is not part of the phase ends it and goes on as a
// control frame.
#include <vector>

#include "transfer/SimTransferStore.h"

class SimIsdnDataPhase : public SimTransferDataPhase {
public:
    static constexpr int kPacketSize = 1036;
    static constexpr int kDataSize = 1024;

    SimIsdnDataPhase(const SimTransferBlock& block, SimTransferStore& store);
    static SimTransferDataPhaseFactory Factory();

    void Start(SimSession& session) override;
    int Receive(SimSession& session, const BYTE* bytes, int count) override;
    bool Finished() const override { return m_finished; }

    // A whole packet of the service around the data.
    static std::vector<BYTE> Packet(BYTE service, DWORD number, const BYTE* data, int length);

private:
    int ReceivePacket(SimSession& session, const BYTE* bytes, int count);
    int ReceiveAnswer(SimSession& session, const BYTE* bytes, int count);
    void SendPacket(SimSession& session, DWORD number);
    void Answer(SimSession& session, bool ack, DWORD number);
    // True (and the line dropped) when a packet of length data bytes takes the data
    // past the byte the faults drop the line at.
    bool DropsWith(SimSession& session, int length);
    void DropLine(SimSession& session);

    SimTransferBlock m_block;
    SimTransferStore& m_store;
    const SimTransferFaults m_faults;
    bool m_finished = false;
    bool m_dropped = false;
    long long m_moved = 0;  // data bytes passed, repeats included
    DWORD m_expected = 0;
    std::vector<BYTE> m_data;  // a download's block, or what an upload received
    DWORD m_packets = 0;
};
