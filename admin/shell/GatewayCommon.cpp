// The request gateway's common shape: every request method of the application object
// counts its expected replies, sends, and for a write waits for the answer. The methods
// live one file per command group family (Gateway<Family>.cpp); a method with nothing
// special is one line on SendCommon.
#include "GatewayCommon.h"

#include "CommunicatingDlg.h"
#include "LogonState.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "resources/ResourceIds.h"

int g_quietUpdate = 0;

CGatewayCommon::CGatewayCommon() = default;

CGatewayCommon::~CGatewayCommon() = default;

int CGatewayCommon::ConnectedCategory() const {
    return m_system ? m_system->GetSystemCategory() : ::GetSystemCategory(CString());
}

void CGatewayCommon::DropWaitWindows() {
    m_waitDlg = nullptr;
    m_modelessWait.reset();
}

void CGatewayCommon::CountReplyReceived() {
    DecrementPendingReplies();
    if (GetPendingReplies() <= 0) {
        ClearPendingReplies();
        CloseWaitDialog();
    }
}

// ---- wait windows ----

int CGatewayCommon::ShowWaitDialog() {
    if (m_waitDlg) return 0;
    CWnd* owner = m_waitOwner;
    m_modelessWait = std::make_unique<CCommunicatingDlg>(owner);
    if (!m_modelessWait->Create(IDD_COMMUNICATING, owner)) {
        m_modelessWait.reset();
        return 0;
    }
    m_modelessWait->ShowWindow(SW_SHOW);
    m_waitDlg = m_modelessWait.get();
    if (owner) owner->EnableWindow(FALSE);
    return 1;
}

int CGatewayCommon::WaitForReplies() {
    if (m_waitDlg) return 0;
    m_writeRefused = false;
    CCommunicatingDlg wait(m_waitOwner);
    m_waitDlg = &wait;
    const int result = wait.DoModal();
    if (m_waitDlg == &wait) m_waitDlg = nullptr;
    return result == IDOK ? 1 : 0;
}

void CGatewayCommon::EndWait(int result) {
    if (!m_waitDlg) return;
    // Ending a modeless wait would only hide it and leave the main window disabled.
    if (!m_waitDlg->IsModal()) {
        CloseWaitDialog();
        return;
    }
    m_waitDlg->PostMessage(WM_COMMAND, MAKEWPARAM(WORD(result), BN_CLICKED), 0);
}

void CGatewayCommon::EndWaitOk() { EndWait(IDOK); }

void CGatewayCommon::EndWaitCancel() { EndWait(IDCANCEL); }

int CGatewayCommon::CloseWaitDialog() {
    if (CWnd* owner = m_waitOwner) owner->EnableWindow(TRUE);
    if (!m_waitDlg) return 0;
    if (m_waitDlg->IsModal()) {
        // The modal wait belongs to the write that runs it: it ends as not answered.
        m_waitDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 1;
    }
    m_waitDlg = nullptr;
    m_modelessWait->DestroyWindow();
    m_modelessWait.reset();
    return 1;
}

// ---- requests ----

bool CGatewayCommon::ReadyForWriteWait() {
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

int CGatewayCommon::SendRequest(int expectedReplies, bool waitForAnswer, const std::function<int()>& send) {
    if (waitForAnswer && !ReadyForWriteWait()) return -1;
    AddPendingReplies(expectedReplies);
    if (!send()) {
        ClearPendingReplies();
        return -1;
    }
    if (!waitForAnswer) return 0;
    return WaitForReplies() == 1 ? 0 : -1;
}

int CGatewayCommon::SendCommon(int op, const std::function<int()>& send) {
    return SendRequest(1, op == kOperationWrite, send);
}

int CGatewayCommon::SendFrames(int frames, bool waitForAnswer, const std::function<int(int frame)>& send) {
    if (waitForAnswer && !ReadyForWriteWait()) return -1;
    AddPendingReplies(frames);
    for (int i = 0; i < frames; ++i) {
        if (!send(i)) {
            AddPendingReplies(i - frames);
            return -1;
        }
    }
    // Nothing was sent, so no answer will come to end a wait.
    if (!waitForAnswer || frames == 0) return 0;
    return WaitForReplies() == 1 ? 0 : -1;
}

int CGatewayCommon::RequestSysiMpbverL() {
    return SendRequest(1, false, [this] { return m_protocol.SendSysiMpbverLReq(); });
}

