#include "LogonSession.h"

#include "CommunicatingDlg.h"
#include "GatewaySetup.h"
#include "ReplyBuffer.h"
#include "ui/FrameWnd.h"
#include "core/MessageBox.h"
#include "core/Sync.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"
#include "resources/ResourceIds.h"

int StationGroupsRead = 0;

CLogonSession::CLogonSession(CGatewaySetup& gateway, ReplyBuffer& reply) : m_gateway(gateway), m_reply(reply) {}

CLogonSession::~CLogonSession() = default;

void CLogonSession::DropWindows() {
    m_logonDlg.reset();
    m_connectingDlg.reset();
}

CWnd& CLogonSession::Frame() const { return *m_frame; }

bool CLogonSession::IsLoadChainRunning() const {
    return m_waitPlanType || m_waitMpbVersion || m_waitFlexPlan || m_waitFlexPlanA || m_waitSlots;
}

// ---- the session ----
// Log-on, load chain, timers and the ways a session ends. Everything runs on the
// user-interface thread; the fixed waits block it, so what Sabrel posts meanwhile
// is handled afterwards in posting order.

namespace {
struct SessionTimer {
    UINT_PTR id;
    UINT periodMs;
};
constexpr SessionTimer kSessionTimers[] = {
    {kReplyWatchdogTimer, kReplyWatchdogMs},
    {kLogonRetryTimer, kLogonRetryMs},
    {kOpenWatchdogTimer, kOpenWatchdogMs},
};

// The pause before each further step of the log-on and of the load chain.
constexpr DWORD kStepPauseMs = 300;

// The leading decimal digits of a text; 0 when it starts with none.
int LeadingNumber(const CString& text) {
    int value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}
}  // namespace

void CLogonSession::StartSessionTimer(UINT_PTR id) {
    for (const SessionTimer& timer : kSessionTimers) {
        if (timer.id != id) continue;
        Frame().SetClockTimer(id, timer.periodMs);
        m_runningTimers[id] = timer.periodMs;
    }
}

void CLogonSession::StopSessionTimer(UINT_PTR id) {
    Frame().KillTimer(id);
    m_runningTimers.erase(id);
}

UINT CLogonSession::SessionTimerPeriod(UINT_PTR id) const {
    auto it = m_runningTimers.find(id);
    return it == m_runningTimers.end() ? 0 : it->second;
}

void CLogonSession::OpenConnectingWindow() {
    DestroyConnectingWindow();
    auto connecting = std::make_unique<CCommunicatingDlg>(&Frame());
    connecting->m_text = "Now open connection";
    connecting->m_caption = "Connecting Status";
    if (!connecting->Create(IDD_COMMUNICATING, &Frame())) return;
    connecting->ShowWindow(SW_SHOW);
    m_connectingDlg = std::move(connecting);
}

void CLogonSession::DestroyConnectingWindow() {
    if (!m_connectingDlg) return;
    m_connectingDlg->DestroyWindow();
    // A message box of the log-on may still run inside one of its handlers.
    platform::DeleteLater(std::move(m_connectingDlg));
}

void CLogonSession::DestroyLogonDialog() {
    if (!m_logonDlg) return;
    m_logonDlg->DestroyWindow();
    platform::DeleteLater(std::move(m_logonDlg));
}

void CLogonSession::ShowLogonDialog() {
    if (!m_logonDlg) {
        auto dialog = std::make_unique<CLogonDlg>([this](CLogonDlg& logon) { BeginLogon(logon); },
                                                  [this] { ChooseConnectionType(); });
        if (!dialog->Create(IDD_LOGON, nullptr)) return;
        m_logonDlg = std::move(dialog);
    } else if (!m_logonDlg->IsWindowVisible()) {
        // Hidden by Cancel: it comes back empty, as it first opened.
        m_logonDlg->EmptyPassword();
    }
    m_logonDlg->ShowWindow(SW_SHOW);
    m_logonDlg->ActivatePassword();
}

void CLogonSession::OnConsolePrompt() {
    StopSessionTimer(kOpenWatchdogTimer);
    m_gateway.m_protocol.InternalNegoPassword();
    Sleep(kStepPauseMs);
    if (!m_gateway.m_protocol.GetConnected()) {
        AfxMessageBox("Negotiation is failed!!");
        // Closed, so the operator's next OK opens the link afresh.
        m_gateway.m_protocol.Close();
        if (m_logonDlg) m_logonDlg->EnableLogonControls(TRUE);
        DestroyConnectingWindow();
        return;
    }
    if (m_connectingDlg) {
        m_connectingDlg->SetText("Now sending log-in command");
        m_connectingDlg->ShowWindow(SW_SHOW);
    }
    if (m_gateway.m_protocol.LogOnReq(m_password)) {
        m_gateway.CountReplyReceived();
        m_reply.ResetReplyCursor();
        return;
    }
    DestroyConnectingWindow();
    Frame().PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogonRefused, 0);
    m_state.SetLoggedOn(0);
    StartSessionTimer(kLogonRetryTimer);
}

// ---- the load chain: five reads that describe the connected system ----

void CLogonSession::OnLoadChainReply() {
    using Step = void (CLogonSession::*)();
    struct ChainStep {
        int CLogonSession::*waiting;
        Step onReply;
    };
    static constexpr ChainStep kChain[] = {
        {&CLogonSession::m_waitPlanType, &CLogonSession::OnPlanTypeReply},
        {&CLogonSession::m_waitMpbVersion, &CLogonSession::OnMpbVersionReply},
        {&CLogonSession::m_waitFlexPlan, &CLogonSession::OnFlexPlanReply},
        {&CLogonSession::m_waitFlexPlanA, &CLogonSession::OnFlexPlanAReply},
        {&CLogonSession::m_waitSlots, &CLogonSession::OnSlotReply},
    };
    for (const ChainStep& step : kChain) {
        if (this->*step.waiting) {
            (this->*step.onReply)();
            return;
        }
    }
}

void CLogonSession::OnPlanTypeReply() {
    m_reply.ResetReplyCursor();
    m_state.SetPlanType(int(m_reply.ReadReplyByte()));
    m_reply.ResetReplyCursor();
    Frame().EnableWindow(TRUE);
    m_waitPlanType = 0;
    m_gateway.ClearPendingReplies();
    Sleep(kStepPauseMs);
    m_waitMpbVersion = 1;
    m_gateway.ShowWaitDialog();
    m_gateway.RequestSysiMpbverL();
}

void CLogonSession::OnMpbVersionReply() {
    m_reply.ResetReplyCursor();
    const CString text = m_reply.ReadReplyText();
    // Two characters, the raw category code, then the model code and the version.
    m_state.SetSystemCategoryCode(text.GetLength() > 2 ? BYTE(text[2]) : 0);
    m_state.SetMpbVersion(text.GetLength() > 3 ? text.Mid(3) : CString());
    m_waitMpbVersion = 0;
    m_gateway.DecrementPendingReplies();
    if (m_gateway.GetPendingReplies() <= 0) {
        m_gateway.ClearPendingReplies();
        m_gateway.CloseWaitDialog();
        Sleep(kStepPauseMs);
        m_waitFlexPlan = 1;
        m_state.Stations().SetPlanType(m_state.GetPlanType());
        m_state.Stations().Clear();
        m_gateway.ShowWaitDialog();
        CWordArray none;
        m_gateway.RequestPPIFlexNumberPlan(kOperationRead, none);
    }
    Frame().EnableWindow(TRUE);
    m_reply.ResetReplyCursor();
}

void CLogonSession::OnFlexPlanReply() {
    m_reply.ReadReplyByte();
    m_reply.ReadReplyByte();
    const int port = int(m_reply.ReadReplyByte());
    const int number = m_reply.ReadReplyBcd();
    if (number != 0) m_state.Stations().SetEntry(port + 1, number);
    m_gateway.DecrementPendingReplies();
    if (m_gateway.GetPendingReplies() <= 0) {
        m_gateway.ClearPendingReplies();
        m_gateway.CloseWaitDialog();
        m_waitFlexPlan = 0;
        Sleep(kStepPauseMs);
        m_waitFlexPlanA = 1;
        m_gateway.ShowWaitDialog();
        CByteArray none;
        m_gateway.RequestPPIFlexNumberA(kOperationRead, 1, none);
    }
    m_reply.ResetReplyCursor();
}

void CLogonSession::OnFlexPlanAReply() {
    m_reply.ReadReplyByte();
    m_reply.ReadReplyByte();
    CString digits = m_reply.ReadReplyDigitsN(m_reply.GetReplyLength() / 2);
    if (!digits.IsEmpty() && (digits[0] == '*' || digits[0] == '#')) digits = digits.Mid(1);
    m_state.SetFirstStationGroup(LeadingNumber(digits));
    m_gateway.DecrementPendingReplies();
    if (m_gateway.GetPendingReplies() <= 0) {
        m_gateway.ClearPendingReplies();
        m_gateway.CloseWaitDialog();
        m_waitFlexPlanA = 0;
        m_waitSlots = 1;
        m_gateway.ShowWaitDialog();
        m_gateway.RequestPPISlotAssignment(kOperationRead, 1, 0, 0);
    }
    m_reply.ResetReplyCursor();
}

void CLogonSession::OnSlotReply() {
    const int slot = int(m_reply.ReadReplyByte());
    m_reply.ReadReplyByte();
    const int boardType = int(m_reply.ReadReplyByte());
    const int port = int(m_reply.ReadReplyByte());
    m_state.BoardSlots().SetSlot(slot, boardType, port);
    m_gateway.DecrementPendingReplies();
    if (m_gateway.GetPendingReplies() <= 0) {
        m_gateway.ClearPendingReplies();
        m_gateway.CloseWaitDialog();
        m_waitSlots = 0;
    }
    m_reply.ResetReplyCursor();
}

// ---- session events ----

LRESULT CLogonSession::OnSessionEvent(WPARAM wParam, LPARAM lParam) {
    // The refusal's reason and the special command's answer are read by nobody.
    std::unique_ptr<CReplyArray> data(reinterpret_cast<CReplyArray*>(lParam));
    using Handler = bool (CLogonSession::*)();
    struct SessionEvent {
        WPARAM code;
        Handler handle;
    };
    static constexpr SessionEvent kEvents[] = {
        {kLogonAccepted, &CLogonSession::OnLogonAccepted},     {kLogonRefused, &CLogonSession::OnLogonRefused},
        {kLogOffAccepted, &CLogonSession::OnLogOffAccepted},   {kLogOffRefused, &CLogonSession::OnLogOffRefused},
        {kLogStateAsked, &CLogonSession::OnLogStateAsked},     {kConnectionFailed, &CLogonSession::OnConnectionFailed},
    };
    bool resetCursor = true;
    for (const SessionEvent& event : kEvents)
        if (event.code == wParam) resetCursor = (this->*event.handle)();
    if (resetCursor) m_reply.ResetReplyCursor();
    return 0;
}

bool CLogonSession::OnLogonAccepted() {
    DestroyConnectingWindow();
    Frame().EnableWindow(TRUE);
    // An acceptance nobody is waiting for (the retry guard gave up) logs nothing on.
    if (!m_logonDlg) return false;
    DestroyLogonDialog();
    m_state.SetLoggedOn(1);
    StartSessionTimer(kReplyWatchdogTimer);
    if (m_closeCategoryWindows) m_closeCategoryWindows();
    m_waitMpbVersion = m_waitFlexPlan = m_waitFlexPlanA = m_waitSlots = 0;
    m_waitPlanType = 1;
    if (m_gateway.RequestPPINOPlanType(kOperationRead, 0) == -1) {
        // Nothing will answer: end the session rather than leave a disabled window waiting.
        AfxMessageBox("Can't Get Numbering Plan Data");
        m_waitPlanType = 0;
        ForceLogOff();
        return true;
    }
    Frame().EnableWindow(FALSE);
    return true;
}

bool CLogonSession::OnLogonRefused() {
    m_password.RemoveAll();
    DestroyConnectingWindow();
    Frame().EnableWindow(TRUE);
    if (!m_logonDlg) return false;
    DestroyLogonDialog();
    m_gateway.m_protocol.Close();
    AfxMessageBox("Can't login to VARO System");
    return true;
}

bool CLogonSession::OnLogOffAccepted() {
    m_gateway.m_protocol.Close();
    m_state.SetLoggedOn(0);
    m_password.RemoveAll();
    StopSessionTimer(kLogonRetryTimer);
    // With the link closed no reply can come, so there is nothing left to watch.
    StopSessionTimer(kReplyWatchdogTimer);
    m_waitPlanType = m_waitMpbVersion = m_waitFlexPlan = m_waitFlexPlanA = m_waitSlots = 0;
    if (m_closeCategoryWindows) m_closeCategoryWindows();
    return true;
}

bool CLogonSession::OnLogOffRefused() {
    AfxMessageBox("Log Off Failed");
    return true;
}

bool CLogonSession::OnLogStateAsked() {
    m_gateway.m_protocol.LogStateReq();
    return true;
}

bool CLogonSession::OnConnectionFailed() {
    if (MessageBox(&Frame(), "Connection is faied, Do you wish to reconnect?", "VARO Caldra", MB_YESNO) != IDYES)
        m_state.SetLoggedOn(0);
    return true;
}

// ---- timers ----

void CLogonSession::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kReplyWatchdogTimer: OnReplyWatchdogTick(); break;
    case kLogonRetryTimer: OnLogonRetryTick(); break;
    case kOpenWatchdogTimer: OnOpenWatchdogTick(); break;
    default: break;
    }
}

void CLogonSession::OnReplyWatchdogTick() {
    const int pending = m_gateway.GetPendingReplies();
    const unsigned taken = m_gateway.GetRepliesTaken();
    // A reply taken since the last tick is progress too: on a busy line the count of due
    // replies can stand at the same value at two ticks while the system answers throughout.
    if (pending != m_lastPending || taken != m_lastRepliesTaken) {
        m_lastPending = pending;
        m_lastRepliesTaken = taken;
        return;
    }
    if (pending == 0) return;
    // Stopped first: the message below runs a loop of its own, in which it must not tick again.
    StopSessionTimer(kReplyWatchdogTimer);
    m_gateway.EndWaitCancel();
    AfxMessageBox("VARO system doesn't reply. Disconnect from VARO system");
    ResetSession();
    m_gateway.ClearPendingReplies();
    Frame().PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, 0);
}

void CLogonSession::OnLogonRetryTick() {
    if (m_state.IsLoggedOn()) {
        StopSessionTimer(kLogonRetryTimer);
        return;
    }
    Frame().EnableWindow(TRUE);
    if (!m_logonDlg) {
        StopSessionTimer(kLogonRetryTimer);
        return;
    }
    if (!m_connectingDlg) return;
    StopSessionTimer(kLogonRetryTimer);
    DestroyConnectingWindow();
    DestroyLogonDialog();
    AfxMessageBox("Can't connect the VARO system!!!");
    m_gateway.m_protocol.Close();
}

void CLogonSession::OnOpenWatchdogTick() {
    StopSessionTimer(kOpenWatchdogTimer);
    AfxMessageBox("Can't open connection. Please check your connection type");
    if (m_logonDlg) m_logonDlg->EnableLogonControls(TRUE);
    m_gateway.m_protocol.Close();
    DestroyConnectingWindow();
}

void CLogonSession::ResetSession() {
    m_password.RemoveAll();
    StationGroupsRead = 0;
}

void CLogonSession::ForceLogOff() {
    m_gateway.ClearPendingReplies();
    m_gateway.CloseWaitDialog();
    StationGroupsRead = 0;
    Frame().PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, 0);
}

void CLogonSession::ChooseConnectionType() { m_gateway.m_protocol.Setting(); }

void CLogonSession::BeginLogon(CLogonDlg& dialog) {
    if (!m_frame) return;
    m_password.RemoveAll();
    if (!EncodeLogonPassword(dialog.m_password, m_password)) return;

    dialog.EnableLogonControls(FALSE);
    OpenConnectingWindow();
    StartSessionTimer(kOpenWatchdogTimer);

    // The link's own report of a failure (the reason of a refused connection) joins ours in one box.
    CString linkReport;
    int opened = 0;
    {
        platform::HeldMessageBoxes held;
        opened = m_gateway.m_protocol.Open();
        if (opened)
            held.Release();
        else
            linkReport = held.Text();
    }
    if (!opened) {
        // Nothing will answer this attempt: its watchdog has nothing left to guard.
        StopSessionTimer(kOpenWatchdogTimer);
        CString message = "Can't open connection. Please check your connection type";
        if (!linkReport.IsEmpty()) message += "\n\n" + linkReport;
        AfxMessageBox(message);
        m_gateway.m_protocol.Close();
        dialog.EnableLogonControls(TRUE);
        DestroyConnectingWindow();
        return;
    }
    // The link needs a moment before the console listens; what Sabrel posts meanwhile waits.
    Sleep(100);
    if (!m_gateway.m_protocol.InternalNegoStart()) {
        StopSessionTimer(kOpenWatchdogTimer);
        AfxMessageBox("Negotiation is failed!!");
        // A link left open here would make the operator's next OK fail as "already open".
        m_gateway.m_protocol.Close();
        dialog.EnableLogonControls(TRUE);
        DestroyConnectingWindow();
    }
}
