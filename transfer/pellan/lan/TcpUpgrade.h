#pragma once
// Pellan's software upgrade over the LAN: the socket thread, the image's sum and the
// connection to the MPB's transfer port, the negotiation of the upgrade service (0x11)
// with the boot ROM check, the image sent with ZMODEM, its verification (sent again after
// a mismatch, at most seven restarts) and the flash. The session is the step table of
// RunTcpUpgrade, run by the session machine.
#include <memory>

#include "common/lan/TCPThread.h"
#include "common/session/SessionContext.h"

struct UpgradeStepTexts;

class CTcpUpgrade {
public:
    static constexpr int kMostRestarts = 7;

    explicit CTcpUpgrade(CSessionContext& context);
    ~CTcpUpgrade();

    // The whole session; its result is always 0 (the outcome is DataSentFlag and the log).
    int Run();

    // 1 negotiated, 0 failed or refused.
    int NegotiateTcpUpgrade();

private:
    static const UpgradeStepTexts& StepTexts();
    // 1 when the image and the system's model may go ahead; else shows the refusal.
    int CheckImageAndModel(const CString& version);
    // The steps and hooks of the table.
    bool SocketUp();
    int CreateThread();
    int Connect();
    int SendImage();
    int NothingSent(int next);
    int Verify();
    int RestartOrGiveUp(int next);
    int Restart();
    int Restarted(int next);
    int Flash();
    int Flashed(int next);
    int Disconnect();
    int EndThread();
    int Finish();

    CSessionContext& m_context;
    std::unique_ptr<CTCPThread> m_thread;
    WORD m_imageSum = 0;
    int m_restarts = 0;
};

// The session of connection type 1.
int RunTcpUpgrade(CSessionContext& context);
