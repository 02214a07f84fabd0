#pragma once
// Mertok's database transfer over the LAN: the socket thread, the connection to the
// MPB's transfer port, the negotiation of the upload (0x12) or download (0x13) service,
// then per database block its confirmation and its ZMODEM data phase, and the service end.
// The session is the step table of RunTcpSession, run by the session machine.
#include <memory>

#include "common/files/DbFile.h"
#include "common/session/DbBlockConfirm.h"
#include "common/lan/TCPThread.h"
#include "common/session/SessionContext.h"

class CTcpDbSession {
public:
    explicit CTcpDbSession(CSessionContext& context);
    ~CTcpDbSession();

    // The whole session; its result is always 1 (the outcome is DataSentFlag and the log).
    int Run();

    // 1 negotiated, 0 failed or refused.
    int NegotiateTcp();
    // 1 done, 0 failed; more is 1 when a block was confirmed, 0 when none is left.
    int ConfirmDbBlocksTcp(int& more);

private:
    // The steps and hooks of the table.
    bool SocketUp();
    int CreateThread();
    int Connect();
    int ConfirmBlock();
    int BlockOrServiceEnd(int next);
    int NothingSent(int next);
    int SendData();
    int DataSent(int next);
    int DataNotSent(int next);
    int EndService();
    int Disconnect();
    int EndThread();
    int Finish();
    bool Download() const { return m_direction == 1; }

    CSessionContext& m_context;
    std::unique_ptr<CTCPThread> m_thread;
    CDbFile m_db;
    int m_direction;
    BYTE m_service;
    CDbBlockConfirm m_blocks;
    int m_range = 0;
    int m_more = 0;
};

// The session of connection type 1.
int RunTcpSession(CSessionContext& context);
