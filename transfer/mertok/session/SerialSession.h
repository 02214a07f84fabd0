#pragma once
// Mertok's database transfer over a COM port or a modem line: the port, the console
// log-on, the negotiation of the upload (0x12) or download (0x13) service, then per
// database block its confirmation and its ZMODEM data phase, and the service end. The
// session is the step table of RunSerialSession, run by the session machine.
#include <atomic>

#include "ControlFrame.h"
#include "common/files/DbFile.h"
#include "common/session/DbBlockConfirm.h"
#include "common/serial/SerialPort.h"
#include "common/session/SessionContext.h"
#include "core/Sync.h"

class CSerialDbSession {
public:
    explicit CSerialDbSession(CSessionContext& context);

    // The whole session; its result is always 1 (the outcome is DataSentFlag and the log).
    int Run();

    // 1 negotiated, 0 failed or refused.
    int NegotiateSerial();
    // 1 done, 0 failed; more is 1 when a block was confirmed, 0 when none is left.
    int ConfirmDbBlocksSerial(int& more);

    BYTE Service() const { return m_service; }
    const CString& SystemVersion() const { return m_systemVersion; }

private:
    // The steps and hooks of the table.
    bool LineUp();
    int OpenPort();
    int LogOn();
    int ConfirmBlock();
    int BlockOrServiceEnd(int next);
    int NothingSent(int next);
    int SendData();
    int DataSent(int next);
    int DataNotSent(int next);
    int EndService();
    int ClosePort();
    int Finish();

    void CloseWatchThread();
    bool Download() const { return m_direction == 1; }

    CSessionContext& m_context;
    CSerialPort m_port;
    CDbFile m_db;
    int m_direction;
    BYTE m_service;
    CDbBlockConfirm m_blocks;
    int m_range = 0;
    int m_more = 0;
    CString m_systemVersion;
    // The serial watch thread of a data phase.
    CWorkerThread m_watch;
    CEvent m_watchStarted{true, false};
    std::atomic<unsigned> m_watchId{0};
};

// The session of connection types 2 and 3.
int RunSerialSession(CSessionContext& context);
