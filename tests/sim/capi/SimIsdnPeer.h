#pragma once
// The simulated system at the far end of an ISDN call: it greets with NEGO_START,
// answers the administration service's handshake, then carries a SimSession inside the
// service's data frames (DATA_PC in, DATA_MPB out). A call whose first request is the
// transfer tools' PASSWORD_REQ, or a SERVICE_REQ of their services (0x11 to 0x13),
// goes to the transfer service instead, one message per block, its data in DATA_PC packets
// (SimIsdnDataPhase). Give CRemoteCapiServer a factory
// of these and Sabrel's ISDN link reaches the whole simulated system.
//
// The session answers on the network's thread, inside the peer callbacks, which run
// under the network's lock. Writing to the session from another thread would take the
// session's lock and then the network's, the other way round: drive it through calls.
#include <atomic>
#include <memory>
#include <vector>

#include "BChannelPeer.h"
#include "core/SimSession.h"
#include "core/SimSystem.h"
#include "core/SimTransport.h"

class SimIsdnPeer : public IBChannelPeer, private SimTransport {
public:
    struct Options {
        // Non-zero: each DATA_MPB frame goes out in blocks of at most this many bytes,
        // as a network that splits frames would deliver it.
        int splitBlockBytes = 0;
        // Several answers of one request go out in one block, back to back.
        bool joinFrames = false;
    };

    explicit SimIsdnPeer(SimSystem& system) : SimIsdnPeer(system, Options{}) {}
    SimIsdnPeer(SimSystem& system, Options options);
    ~SimIsdnPeer() override;

    void OnCallUp(IBChannelLink& link) override;
    void OnBlock(IBChannelLink& link, const std::vector<BYTE>& block) override;
    void OnCallDown() override;

    SimSession& Session() { return m_session; }
    bool InTransferService() const { return m_transfer != nullptr; }

    // A DATA_MPB frame around data.
    static std::vector<BYTE> DataMpb(const BYTE* data, int length);

private:
    // SimTransport: what the session writes goes out as DATA_MPB frames.
    void Write(const BYTE* bytes, int count) override;
    void Drop() override;
    void SendFrame(const std::vector<BYTE>& frame);
    void Flush();

    // The transfer service's session: each message it writes goes out as one block.
    struct TransferCall : SimTransport {
        TransferCall(SimIsdnPeer& peer, SimSystem& system) : peer(peer), session(system, *this) {}
        void Write(const BYTE* bytes, int count) override;
        void Drop() override { peer.Drop(); }
        SimIsdnPeer& peer;
        SimSession session;
    };

    Options m_options;
    std::unique_ptr<TransferCall> m_transfer;
    std::atomic<IBChannelLink*> m_link{nullptr};
    // Only touched under the session's lock.
    bool m_collecting = false;
    std::vector<BYTE> m_joined;
    SimSession m_session;
};
