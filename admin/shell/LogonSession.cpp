#include "LogonSession.h"

#include "CaldraApp.h"
#include "CommunicatingDlg.h"
#include "LogonDlg.h"
#include "MainFrame.h"
#include "core/MessageBox.h"
#include "core/Sync.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"
#include "resources/ResourceIds.h"

namespace {
CCaldraApp& App() { return *GetApp(); }
}  // namespace

CMainFrame& CLogonSession::Frame() const { return *App().GetMainFrame(); }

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
        Frame().SetTimer(id, timer.periodMs);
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
    CCaldraApp& app = App();
    DestroyConnectingWindow();
    auto connecting = std::make_unique<CCommunicatingDlg>(&Frame());
    connecting->m_text = "Now open connection";
    connecting->m_caption = "Connecting Status";
    if (!connecting->Create(IDD_COMMUNICATING, &Frame())) return;
    connecting->ShowWindow(SW_SHOW);
    app.m_connectingDlg = std::move(connecting);
}

void CLogonSession::DestroyConnectingWindow() {
    CCaldraApp& app = App();
    if (!app.m_connectingDlg) return;
    app.m_connectingDlg->DestroyWindow();
    // A message box of the log-on may still run inside one of its handlers.
    platform::DeleteLater(std::move(app.m_connectingDlg));
}

void CLogonSession::DestroyLogonDialog() {
    CCaldraApp& app = App();
    if (!app.m_logonDlg) return;
    app.m_logonDlg->DestroyWindow();
    platform::DeleteLater(std::move(app.m_logonDlg));
}

void CLogonSession::ShowLogonDialog() {
    CCaldraApp& app = App();
    if (!app.m_logonDlg) {
        auto dialog = std::make_unique<CLogonDlg>();
        if (!dialog->Create(IDD_LOGON, nullptr)) return;
        app.m_logonDlg = std::move(dialog);
    } else if (!app.m_logonDlg->IsWindowVisible()) {
        // Hidden by Cancel: it comes back empty, as it first opened.
        app.m_logonDlg->EmptyPassword();
    }
    app.m_logonDlg->ShowWindow(SW_SHOW);
    app.m_logonDlg->ActivatePassword();
}

void CLogonSession::OnConsolePrompt() {
    CCaldraApp& app = App();
    StopSessionTimer(kOpenWatchdogTimer);
    app.m_protocol.InternalNegoPassword();
    Sleep(kStepPauseMs);
    if (!app.m_protocol.GetConnected()) {
        AfxMessageBox("Negotiation is failed!!");
        // Closed, so the operator's next OK opens the link afresh.
        app.m_protocol.Close();
        if (app.m_logonDlg) app.m_logonDlg->EnableLogonControls(TRUE);
        DestroyConnectingWindow();
        return;
    }
    if (app.m_connectingDlg) {
        app.m_connectingDlg->SetText("Now sending log-in command");
        app.m_connectingDlg->ShowWindow(SW_SHOW);
    }
    if (app.m_protocol.LogOnReq(m_password)) {
        Frame().CountReplyReceived();
        app.ResetReplyCursor();
        return;
    }
    DestroyConnectingWindow();
    Frame().PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogonRefused, 0);
    app.m_loggedOn = 0;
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
    CCaldraApp& app = App();
    app.ResetReplyCursor();
    app.m_planType = int(app.ReadReplyByte());
    app.ResetReplyCursor();
    Frame().EnableWindow(TRUE);
    m_waitPlanType = 0;
    app.ClearPendingReplies();
    Sleep(kStepPauseMs);
    m_waitMpbVersion = 1;
    app.ShowWaitDialog();
    app.RequestSysiMpbverL();
}

void CLogonSession::OnMpbVersionReply() {
    CCaldraApp& app = App();
    app.ResetReplyCursor();
    const CString text = app.ReadReplyText();
    // Two characters, the raw category code, then the model code and the version.
    app.SetSystemCategoryCode(text.GetLength() > 2 ? BYTE(text[2]) : 0);
    app.m_mpbVersion = text.GetLength() > 3 ? text.Mid(3) : CString();
    m_waitMpbVersion = 0;
    app.DecrementPendingReplies();
    if (app.GetPendingReplies() <= 0) {
        app.ClearPendingReplies();
        app.CloseWaitDialog();
        Sleep(kStepPauseMs);
        m_waitFlexPlan = 1;
        app.m_stationTable.SetPlanType(app.m_planType);
        app.m_stationTable.Clear();
        app.ShowWaitDialog();
        CWordArray none;
        app.RequestPPIFlexNumberPlan(kOperationRead, none);
    }
    Frame().EnableWindow(TRUE);
    app.ResetReplyCursor();
}

void CLogonSession::OnFlexPlanReply() {
    CCaldraApp& app = App();
    app.ReadReplyByte();
    app.ReadReplyByte();
    const int port = int(app.ReadReplyByte());
    const int number = app.ReadReplyBcd();
    if (number != 0) app.m_stationTable.SetEntry(port + 1, number);
    app.DecrementPendingReplies();
    if (app.GetPendingReplies() <= 0) {
        app.ClearPendingReplies();
        app.CloseWaitDialog();
        m_waitFlexPlan = 0;
        Sleep(kStepPauseMs);
        m_waitFlexPlanA = 1;
        app.ShowWaitDialog();
        CByteArray none;
        app.RequestPPIFlexNumberA(kOperationRead, 1, none);
    }
    app.ResetReplyCursor();
}

void CLogonSession::OnFlexPlanAReply() {
    CCaldraApp& app = App();
    app.ReadReplyByte();
    app.ReadReplyByte();
    CString digits = app.ReadReplyDigitsN(app.GetReplyLength() / 2);
    if (!digits.IsEmpty() && (digits[0] == '*' || digits[0] == '#')) digits = digits.Mid(1);
    app.m_firstStationGroup = LeadingNumber(digits);
    app.DecrementPendingReplies();
    if (app.GetPendingReplies() <= 0) {
        app.ClearPendingReplies();
        app.CloseWaitDialog();
        m_waitFlexPlanA = 0;
        m_waitSlots = 1;
        app.ShowWaitDialog();
        app.RequestPPISlotAssignment(kOperationRead, 1, 0, 0);
    }
    app.ResetReplyCursor();
}

void CLogonSession::OnSlotReply() {
    CCaldraApp& app = App();
    const int slot = int(app.ReadReplyByte());
    app.ReadReplyByte();
    const int boardType = int(app.ReadReplyByte());
    const int port = int(app.ReadReplyByte());
    Frame().m_boardSlots.SetSlot(slot, boardType, port);
    app.DecrementPendingReplies();
    if (app.GetPendingReplies() <= 0) {
        app.ClearPendingReplies();
        app.CloseWaitDialog();
        m_waitSlots = 0;
    }
    app.ResetReplyCursor();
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
    if (resetCursor) App().ResetReplyCursor();
    return 0;
}

bool CLogonSession::OnLogonAccepted() {
    CCaldraApp& app = App();
    DestroyConnectingWindow();
    Frame().EnableWindow(TRUE);
    // An acceptance nobody is waiting for (the retry guard gave up) logs nothing on.
    if (!app.m_logonDlg) return false;
    DestroyLogonDialog();
    app.m_loggedOn = 1;
    StartSessionTimer(kReplyWatchdogTimer);
    Frame().DestroyAllCategoryWindows();
    m_waitMpbVersion = m_waitFlexPlan = m_waitFlexPlanA = m_waitSlots = 0;
    m_waitPlanType = 1;
    if (app.RequestPPINOPlanType(kOperationRead, 0) == -1) {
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
    CCaldraApp& app = App();
    m_password.RemoveAll();
    DestroyConnectingWindow();
    Frame().EnableWindow(TRUE);
    if (!app.m_logonDlg) return false;
    DestroyLogonDialog();
    app.m_protocol.Close();
    AfxMessageBox("Can't login to VARO System");
    return true;
}

bool CLogonSession::OnLogOffAccepted() {
    CCaldraApp& app = App();
    app.m_protocol.Close();
    app.m_loggedOn = 0;
    m_password.RemoveAll();
    StopSessionTimer(kLogonRetryTimer);
    // With the link closed no reply can come, so there is nothing left to watch.
    StopSessionTimer(kReplyWatchdogTimer);
    m_waitPlanType = m_waitMpbVersion = m_waitFlexPlan = m_waitFlexPlanA = m_waitSlots = 0;
    Frame().DestroyAllCategoryWindows();
    return true;
}

bool CLogonSession::OnLogOffRefused() {
    AfxMessageBox("Log Off Failed");
    return true;
}

bool CLogonSession::OnLogStateAsked() {
    App().m_protocol.LogStateReq();
    return true;
}

bool CLogonSession::OnConnectionFailed() {
    if (MessageBox(&Frame(), "Connection is faied, Do you wish to reconnect?", "VARO Caldra", MB_YESNO) != IDYES)
        App().m_loggedOn = 0;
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
    CCaldraApp& app = App();
    const int pending = app.GetPendingReplies();
    if (pending != m_lastPending) {
        m_lastPending = pending;
        return;
    }
    if (pending == 0) return;
    // Stopped first: the message below runs a loop of its own, in which it must not tick again.
    StopSessionTimer(kReplyWatchdogTimer);
    app.EndWaitCancel();
    AfxMessageBox("VARO system doesn't reply. Disconnect from VARO system");
    ResetSession();
    app.ClearPendingReplies();
    Frame().PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, 0);
}

void CLogonSession::OnLogonRetryTick() {
    CCaldraApp& app = App();
    if (app.m_loggedOn) {
        StopSessionTimer(kLogonRetryTimer);
        return;
    }
    Frame().EnableWindow(TRUE);
    if (!app.m_logonDlg) {
        StopSessionTimer(kLogonRetryTimer);
        return;
    }
    if (!app.m_connectingDlg) return;
    StopSessionTimer(kLogonRetryTimer);
    DestroyConnectingWindow();
    DestroyLogonDialog();
    AfxMessageBox("Can't connect the VARO system!!!");
    app.m_protocol.Close();
}

void CLogonSession::OnOpenWatchdogTick() {
    CCaldraApp& app = App();
    StopSessionTimer(kOpenWatchdogTimer);
    AfxMessageBox("Can't open connection. Please check your connection type");
    if (app.m_logonDlg) app.m_logonDlg->EnableLogonControls(TRUE);
    app.m_protocol.Close();
    DestroyConnectingWindow();
}

void CLogonSession::ResetSession() {
    m_password.RemoveAll();
    StationGroupsRead = 0;
}

void CLogonSession::ForceLogOff() {
    CCaldraApp& app = App();
    app.ClearPendingReplies();
    app.CloseWaitDialog();
    StationGroupsRead = 0;
    Frame().PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, 0);
}

void CLogonSession::BeginLogon(CLogonDlg& dialog) {
    CCaldraApp& app = *GetApp();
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
        opened = app.m_protocol.Open();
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
        app.m_protocol.Close();
        dialog.EnableLogonControls(TRUE);
        DestroyConnectingWindow();
        return;
    }
    // The link needs a moment before the console listens; what Sabrel posts meanwhile waits.
    Sleep(100);
    if (!app.m_protocol.InternalNegoStart()) {
        StopSessionTimer(kOpenWatchdogTimer);
        AfxMessageBox("Negotiation is failed!!");
        // A link left open here would make the operator's next OK fail as "already open".
        app.m_protocol.Close();
        dialog.EnableLogonControls(TRUE);
        DestroyConnectingWindow();
    }
}
