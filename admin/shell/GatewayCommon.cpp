// The request gateway's common shape: every request method of the application object
// counts its expected replies, sends, and for a write waits for the answer. The methods
// live one file per command group family (Gateway<Family>.cpp); a method with nothing
// special is one line on SendCommon.
#include "CaldraApp.h"

#include "CommunicatingDlg.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"

bool CCaldraApp::ReadyForWriteWait() {
    if (!m_waitDlg) return true;
    // A write sent now could not wait for its answer: refuse it while other replies
    // are still due; a wait window nothing waits for any more is closed first.
    if (m_waitDlg->IsModal() || m_pendingReplies > 0) {
        AfxMessageBox("Can't update VARO System successfully");
        return false;
    }
    CloseWaitDialog();
    return true;
}

int CCaldraApp::SendRequest(int expectedReplies, bool waitForAnswer, const std::function<int()>& send) {
    if (waitForAnswer && !ReadyForWriteWait()) return -1;
    AddPendingReplies(expectedReplies);
    if (!send()) {
        ClearPendingReplies();
        return -1;
    }
    if (!waitForAnswer) return 0;
    return WaitForReplies() == 1 ? 0 : -1;
}

int CCaldraApp::SendCommon(int op, const std::function<int()>& send) {
    return SendRequest(1, op == kOperationWrite, send);
}

int CCaldraApp::RequestSysiMpbverL() {
    return SendRequest(1, false, [this] { return m_protocol.SendSysiMpbverLReq(); });
}

