#pragma once
// LinkKind 2: link frames over an ISDN data call to the number last chosen in the ISDN
// settings. Each frame is written as one block; a receive thread polls the CAPI driver
// every 5 ms while connected and hands every frame's data to the link manager.
#include <atomic>
#include <memory>

#include "core/Sync.h"
#include "link/Link.h"

class CIsdnSession;
class CIsdnBlockTransfer;

class CIsdnLink : public CLink {
public:
    // Room for the largest frame's data read at once, and its 0 byte.
    static constexpr int kReceiveBufferSize = 2048;
    static constexpr int kPollMs = 5;

    CIsdnLink(CLinkManager* owner, CWinApp* app);
    ~CIsdnLink() override;

    int Open() override { return Connect(); }
    void Close() override { Disconnect(); }
    int Send(const BYTE* bytes, int count) override;
    int IsConnected() override { return m_connected.load(); }
    int Setting() override;

    // 1 when the session is open and the receive thread runs.
    int Connect();
    // Stops the receive thread, then closes the session; returns the session's result.
    int Disconnect();

    CIsdnSession& Session() { return *m_session; }

private:
    void ReceiveThreadProc();

    CLinkManager* m_pOwner;
    CWinApp* m_pApp;
    std::unique_ptr<CIsdnSession> m_session;
    std::unique_ptr<CIsdnBlockTransfer> m_transfer;
    std::atomic<int> m_connected{0};
    CWorkerThread m_receiveThread;
};
