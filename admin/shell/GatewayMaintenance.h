#pragma once
// Gateway methods of the database maintenance (command groups 0x2F and 0x30, PGM 450
// and 451): the initialisation of a part of the system's database, or the system's
// reset, and the system's print of a part of its database on its own printer.
#include "GatewayCommon.h"

class CLogonSession;

class CGatewayMaintenance : public virtual CGatewayCommon {
public:
    // The part of the database that item names (15: the reset), operation 0: one reply,
    // no wait; 0 sent, -1 otherwise.
    int RequestINIT(int item) {
        return SendRequest(1, false, [&] { return m_protocol.SendINITReq(BYTE(item), kOperationRead); });
    }
    // Print type 0 to 14 (from and to: the range of types 1, 2 and 11, else 0). While
    // the system prints, its answer may take longer than the reply watchdog allows, so
    // the watchdog is stopped until the answer; unless noWait, waits for it. 0 when the
    // print was answered (or, with noWait, sent), -1 otherwise.
    int RequestPrintDatabase(int noWait, int type, int from, int to);

protected:
    // The session whose reply watchdog a print stops and starts again.
    void SetWatchdogSession(CLogonSession* session) { m_watchdogSession = session; }

private:
    int SendPrint(int type, WORD from, WORD to);
    void StopWatchdog();
    // Started again only while the operator is logged on: after a log-off nothing is due.
    void RestartWatchdog();

    CLogonSession* m_watchdogSession = nullptr;
};
