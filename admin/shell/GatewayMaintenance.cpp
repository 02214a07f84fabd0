// Gateway methods of the database maintenance: the print request, which waits for the
// system's answer with the reply watchdog stopped.
#include "GatewayMaintenance.h"

#include "LogonSession.h"
#include "core/MessageBox.h"

int CGatewayMaintenance::SendPrint(int type, WORD from, WORD to) {
    CProtocol& p = m_protocol;
    switch (type) {
    case 0: return p.SendPRTDFlexNumPlanReq(0, 0);
    case 1: return p.SendPRTDStationDBReq(0, 0, from, to);
    case 2: return p.SendPRTDColDBReq(0, 0, from, to);
    case 3: return p.SendPRTDSysFeatDBReq(0, 0);
    case 4: return p.SendPRTDStnGrpDBReq(0, 0);
    case 5: return p.SendPRTDISDNTblDBReq(0, 0);
    case 6: return p.SendPRTDSysTmrDBReq(0, 0);
    case 7: return p.SendPRTDTollTblDBReq(0, 0);
    case 8: return p.SendPRTDLcrDBReq(0, 0);
    case 9: return p.SendPRTDOtherDBReq(0, 0);
    case 10: return p.SendPRTDNSDBReq(0, 0);
    case 11: return p.SendPRTDFlexBtnDBReq(0, 0, from, to);
    case 12: return p.SendPRTDAllDBReq(0, 0);
    case 13: return p.SendPRTDLCDMsgDBReq(0, 0);
    case 14: return p.SendPRTDNetAdmReq(0, 0);
    default: return 0;
    }
}

void CGatewayMaintenance::StopWatchdog() {
    if (m_watchdogSession) m_watchdogSession->StopSessionTimer(kReplyWatchdogTimer);
}

void CGatewayMaintenance::RestartWatchdog() {
    if (m_watchdogSession && m_watchdogSession->State().IsLoggedOn())
        m_watchdogSession->StartSessionTimer(kReplyWatchdogTimer);
}

int CGatewayMaintenance::RequestPrintDatabase(int noWait, int type, int from, int to) {
    AddPendingReplies(1);
    if (!SendPrint(type, WORD(from), WORD(to))) {
        ClearPendingReplies();
        return -1;
    }
    StopWatchdog();
    const bool answered = noWait || WaitForReplies() == 1;
    // A wait that failed leaves the session as much in need of its watchdog as one that
    // succeeded: without it a lost system would never be noticed again.
    RestartWatchdog();
    if (!answered) return -1;
    AfxMessageBox("Print Database Done");
    return 0;
}
