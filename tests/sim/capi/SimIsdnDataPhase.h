#pragma once
// The data phase of the transfer service on an ISDN call: 1036-byte DATA_PC packets, one
// per block, each answered. In an upload or an upgrade the system checks each packet's
// number and sum and answers DATA_ACK or DATA_NACK; in a download it sends the block's
// packets, starting on the tool's DATA_NACK 0 and going on with each DATA_ACK. The
// per-packet faults of SimTransferFaults apply. A block that is not part of the phase
// ends it and goes on as a control frame.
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

    SimTransferBlock m_block;
    SimTransferStore& m_store;
    bool m_finished = false;
    DWORD m_expected = 0;
    std::vector<BYTE> m_data;  // a download's block, or what an upload received
    DWORD m_packets = 0;
};
