#include "MainFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "CaldraApp.h"
#include "CategoryWindow.h"
#include "CommunicatingDlg.h"
#include "ItemTable.h"
#include "LogonDlg.h"
#include "MpbVersionDlg.h"
#include "SearchResultDlg.h"
#include "ProgrammingPage.h"
#include "core/MessageBox.h"
#include "core/Profile.h"
#include "core/Sync.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"
#include "link/LinkProfile.h"
#include "resources/ResourceIds.h"
#include "text/LanguageText.h"
#include "ui/CmdUI.h"
#include "ui/MultiDocTemplate.h"

namespace {
CCaldraApp& App() { return *GetApp(); }

const char* const kAppTitle = "VARO-Series Caldra Software";

// Commands that have an accelerator but no menu item.
struct AcceleratorOnly {
    UINT command;
    const char* keys;
};
constexpr AcceleratorOnly kAcceleratorOnly[] = {
    {ID_HELP_INDEX, "Ctrl+I"},
    {ID_HELP, "F1"},
};

struct LanguageChoice {
    UINT command;
    int language;
    const char* notice;
};
constexpr LanguageChoice kLanguages[] = {
    {ID_LANGUAGE_ENGLISH, kLanguageEnglish, "English"},
    {ID_LANGUAGE_KOREAN, kLanguageKorean, "Korean"},
};
}  // namespace

CMainFrame::CMainFrame() {
    MapMessage(WM_PROTOCOL_REPLY, [this](WPARAM w, LPARAM l) { return OnReplyData(w, l); });
    MapMessage(WM_PROTOCOL_WRITE_ACK, [this](WPARAM w, LPARAM l) { return OnUpdateResult(w, l); });
    MapMessage(WM_PROTOCOL_LOGON_EVENT, [this](WPARAM w, LPARAM l) { return OnSessionEvent(w, l); });
    MapMessage(WM_PROTOCOL_LINE_LOST, [this](WPARAM w, LPARAM l) { return OnLineDisconnected(w, l); });
    MapMessage(WM_SEARCH_ITEM, [this](WPARAM w, LPARAM l) { return OnSearchItem(w, l); });
    MapMessage(WM_COPYDATA, [this](WPARAM w, LPARAM l) { return OnCopyData(w, l); });
    MapCommands();
}

CMainFrame::~CMainFrame() { platform::WithdrawWindowTitle(this); }

void CMainFrame::MapCommands() {
    MapCommand(ID_CONNECT, [this] { OnConnect(); });
    MapCommand(ID_DISCONNECT, [this] { OnDisconnect(); });
    MapCommand(ID_SET_CONNECTION_TYPE, [this] { OnSetConnectionType(); });
    MapCommand(ID_RELOAD, [this] { OnReload(); });
    MapCommand(ID_DEBUG_WINDOW, [this] { OnDebugWindow(); });
    MapCommand(ID_ITEM_WINDOW, [this] { OnItemWindow(); });
    MapCommand(ID_MPB_VERSION_INFO, [this] { OnMpbVersionInfo(); });
    for (const LanguageChoice& choice : kLanguages)
        MapCommand(choice.command, [this, &choice] { OnLanguage(choice.language); });
    MapCommand(ID_HELP_INDEX, [this] { OnHelpIndex(); });
    MapCommand(ID_HELP, [] { App().OnHelp(); });
    MapCommand(ID_APP_ABOUT, [] { App().OnAppAbout(); });
    MapCommand(ID_FILE_NEW, [] {});
    MapCommand(ID_APP_EXIT, [this] { SendMessage(WM_CLOSE); });
    MapCommand(ID_VIEW_TOOLBAR, [this] { ShowControlBar(&m_toolBar, !m_toolBar.IsVisible()); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { ShowControlBar(&m_statusBar, !m_statusBar.IsVisible()); });

    MapUpdateCommand(ID_CONNECT, [](CCmdUI* ui) { ui->Enable(!App().m_loggedOn); });
    MapUpdateCommand(ID_DISCONNECT, [](CCmdUI* ui) { ui->Enable(App().m_loggedOn); });
    MapUpdateCommand(ID_SET_CONNECTION_TYPE, [](CCmdUI* ui) { ui->Enable(!App().m_loggedOn); });
    MapUpdateCommand(ID_RELOAD, [this](CCmdUI* ui) {
        ui->Enable(App().m_loggedOn && dynamic_cast<CCategoryWindow*>(MDIGetActive()) != nullptr);
    });
    MapUpdateCommand(ID_DEBUG_WINDOW, [](CCmdUI* ui) {
        const bool loggedOn = App().m_loggedOn != 0;
        ui->Enable(loggedOn);
        ui->SetCheck(loggedOn && App().m_protocol.IsOpenedTraceDlg() ? 1 : 0);
    });
    MapUpdateCommand(ID_ITEM_WINDOW, [](CCmdUI* ui) { ui->Enable(TRUE); });
    MapUpdateCommand(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsVisible() ? 1 : 0); });
    MapUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(m_statusBar.IsVisible() ? 1 : 0); });
}

// ---- creation ----

MainFrameSize FirstMainFrameSize(int screenWidth, int screenHeight) {
    // Room for the largest category window beside the Item Window on a 1366 x 768 screen,
    // with the desktop's panel and the window's title bar; a smaller screen bounds it.
    constexpr int kWidth = 1280, kHeight = 680, kTitleBar = 40;
    return {std::min(kWidth, screenWidth), std::min(kHeight, screenHeight - kTitleBar)};
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    MainFrameSize size = FirstMainFrameSize(1366, 728);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = FirstMainFrameSize(screen->availableGeometry().width(), screen->availableGeometry().height());
    cs.cx = size.width;
    cs.cy = size.height;
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT) {
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                CBRS_SIZE_DYNAMIC) ||
        !m_toolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    static const UINT kIndicators[] = {UINT(ID_SEPARATOR), UINT(ID_INDICATOR_CAPS), UINT(ID_INDICATOR_NUM),
                                       UINT(ID_INDICATOR_SCRL)};
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, int(std::size(kIndicators))))
        return -1;
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
    AddAcceleratorOnlyCommands();
    // Another program finds the main window by its title to hand it a server address.
    platform::PublishWindowTitle(this, kAppTitle);
    if (!CreateSearchField()) return 0;
    CreateItemWindow(true);
    return 0;
}

bool CMainFrame::CreateSearchField() {
    const int index = m_toolBar.CommandToIndex(ID_SEARCH_PLACEHOLDER);
    if (index < 0) return false;
    m_toolBar.SetButtonInfo(index, IDC_SEARCH_EDIT, TBBS_SEPARATOR, 100);
    RECT rect;
    m_toolBar.GetItemRect(index, &rect);
    if (!m_toolBar.m_searchEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rect, &m_toolBar,
                                       IDC_SEARCH_EDIT))
        return false;
    // A field of the toolbar is taken by a click: the keys of a main window that becomes
    // active (after the log-on, after a message) land in the Item Window instead.
    if (QWidget* field = m_toolBar.m_searchEdit.GetWidget()) field->setFocusPolicy(Qt::ClickFocus);
    return true;
}

bool CMainFrame::CreateItemWindow(bool dock) {
    if (!m_itemBar.GetSafeHwnd()) {
        if (!m_itemBar.Create(this, "Caldra", IDD_ITEM_TREE, CBRS_LEFT)) return false;
        m_itemBar.SetBarStyle(m_itemBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        m_itemBar.EnableDocking(CBRS_ALIGN_ANY);
    }
    m_itemTree.SetMainFrame(this);
    if (!m_itemTree.GetSafeHwnd() && !m_itemTree.Create(IDD_ITEM_TREE, &m_itemBar)) return false;
    if (dock) DockControlBar(&m_itemBar, AFX_IDW_DOCKBAR_LEFT);
    return true;
}

void CMainFrame::AddAcceleratorOnlyCommands() {
    QWidget* host = GetWidget();
    if (!host) return;
    for (const AcceleratorOnly& accelerator : kAcceleratorOnly) {
        auto* action = new QAction(host);
        action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)));
        host->addAction(action);
        AddCommandAction(accelerator.command, action);
    }
}

// ---- category windows ----

namespace {
// A new category window from the application's document template, not yet shown.
std::unique_ptr<CCategoryWindow> NewCategoryWindow(CMultiDocTemplate& tmpl, CMainFrame* frame) {
    std::unique_ptr<CMDIChildWnd> child = tmpl.CreateNewFrame(tmpl.CreateNewDocument(), frame);
    if (!dynamic_cast<CCategoryWindow*>(child.get())) return nullptr;
    return std::unique_ptr<CCategoryWindow>(static_cast<CCategoryWindow*>(child.release()));
}
}  // namespace

int CMainFrame::OpenPgmWindow(const char* title, int category, int pgm) {
    CCaldraApp& app = App();
    if (!app.m_loggedOn) return 0;
    if (CCategoryWindow* open = FindCategoryWindow(category)) {
        open->ShowWindow(SW_SHOWNORMAL);
        MDIActivate(open);
        app.m_currentCategory = category;
        app.m_currentPgm = pgm;
        // The window corrects the PGM to the page it shows (a category node has none).
        open->SelectPgm(pgm);
        return 1;
    }
    CMultiDocTemplate* tmpl = app.GetDocTemplate();
    std::unique_ptr<CCategoryWindow> window = tmpl ? NewCategoryWindow(*tmpl, this) : nullptr;
    if (!window) return 0;
    window->SetCategoryAndPgm(category, pgm);
    window->SetTitle(title);
    CCategoryWindow* shown = window.get();
    m_openCategories[category] = std::move(window);
    app.m_currentCategory = category;
    tmpl->InitialUpdateFrame(shown);
    return 1;
}

CCategoryWindow* CMainFrame::FindCategoryWindow(int category) const {
    auto it = m_openCategories.find(category);
    return it == m_openCategories.end() ? nullptr : it->second.get();
}

void CMainFrame::ReleaseCategoryWindow(CCategoryWindow* window) {
    for (auto it = m_openCategories.begin(); it != m_openCategories.end(); ++it) {
        if (it->second.get() != window) continue;
        std::unique_ptr<CCategoryWindow> released = std::move(it->second);
        m_openCategories.erase(it);
        if (CPageCall::InProgress())
            m_retiredWindows.push_back(std::move(released));
        else
            // The window may still be on the stack of its own close handler.
            platform::DeleteLater(std::move(released));
        return;
    }
}

void CMainFrame::DestroyAllCategoryWindows() {
    auto windows = std::move(m_openCategories);
    m_openCategories.clear();
    for (auto& [category, window] : windows) {
        if (CPageCall::InProgress()) {
            // A page of it may be waiting in a nested loop: out of sight now, gone later.
            window->ShowWindow(SW_HIDE);
            m_retiredWindows.push_back(std::move(window));
            continue;
        }
        window->DestroyWindow();
        platform::DeleteLater(std::move(window));
    }
}

void CMainFrame::DisposeRetiredWindows() {
    auto retired = std::move(m_retiredWindows);
    m_retiredWindows.clear();
    // The caller is still on the stack of a handler of one of them.
    for (auto& window : retired) platform::DeleteLater(std::move(window));
}

// ---- replies ----

bool CMainFrame::IsLoadChainRunning() const {
    return m_waitPlanType || m_waitMpbVersion || m_waitFlexPlan || m_waitFlexPlanA || m_waitSlots;
}

void CMainFrame::CountReplyReceived() {
    CCaldraApp& app = App();
    app.DecrementPendingReplies();
    if (app.GetPendingReplies() <= 0) {
        app.ClearPendingReplies();
        app.CloseWaitDialog();
    }
}

LRESULT CMainFrame::OnReplyData(WPARAM wParam, LPARAM lParam) {
    // The console's answer carries nothing to read.
    if (wParam == kConsoleAnswer) {
        OnConsolePrompt();
        return 0;
    }
    std::unique_ptr<CReplyArray> reply(reinterpret_cast<CReplyArray*>(lParam));
    CCaldraApp& app = App();
    if (reply)
        app.m_replyBuffer.Assign(*reply);
    else
        app.m_replyBuffer.Empty();
    reply.reset();

    if (wParam != 0) {
        // A refusal (or a result in wParam): counted, read by nobody.
        CountReplyReceived();
        app.ResetReplyCursor();
        return 0;
    }
    if (IsLoadChainRunning()) {
        OnLoadChainReply();
        return 0;
    }
    DeliverReplyToPage();
    return 0;
}

void CMainFrame::DeliverReplyToPage() {
    CCaldraApp& app = App();
    ProgrammingPage* page = nullptr;
    bool pageMissing = false;
    if (CCategoryWindow* window = FindCategoryWindow(app.m_currentCategory)) {
        page = window->FindPgmPage(app.m_currentPgm);
        pageMissing = page == nullptr;
    }
    // Counted even when nobody takes it, so a stray reply leaves no count behind
    // for the reply watchdog to end the session over.
    CountReplyReceived();
    app.ResetReplyCursor();
    if (pageMissing) {
        AfxMessageBox("Can't Find appropriate Page!");
        return;
    }
    if (!page) return;
    CPageCall call;
    page->SetReceived(1);
    page->OnReceiveData();
}

LRESULT CMainFrame::OnUpdateResult(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<CReplyArray> result(reinterpret_cast<CReplyArray*>(lParam));
    CCaldraApp& app = App();
    app.DecrementPendingReplies();
    const bool last = app.GetPendingReplies() <= 0;
    if (last) app.ClearPendingReplies();
    if (wParam == 0) {
        if (last) {
            // One refused part fails the whole write: no success after a failure.
            if (app.WasWriteRefused()) {
                app.EndWaitCancel();
            } else {
                app.EndWaitOk();
                if (!g_quietUpdate) AfxMessageBox("Update VARO System successfully");
            }
        }
    } else {
        app.NoteWriteRefused();
        if (last) app.EndWaitCancel();
        AfxMessageBox("Can't update VARO System successfully");
    }
    app.ResetReplyCursor();
    return 0;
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

void CMainFrame::StartSessionTimer(UINT_PTR id) {
    for (const SessionTimer& timer : kSessionTimers) {
        if (timer.id != id) continue;
        SetTimer(id, timer.periodMs);
        m_runningTimers[id] = timer.periodMs;
    }
}

void CMainFrame::StopSessionTimer(UINT_PTR id) {
    KillTimer(id);
    m_runningTimers.erase(id);
}

UINT CMainFrame::SessionTimerPeriod(UINT_PTR id) const {
    auto it = m_runningTimers.find(id);
    return it == m_runningTimers.end() ? 0 : it->second;
}

void CMainFrame::OpenConnectingWindow() {
    CCaldraApp& app = App();
    DestroyConnectingWindow();
    auto connecting = std::make_unique<CCommunicatingDlg>(this);
    connecting->m_text = "Now open connection";
    connecting->m_caption = "Connecting Status";
    if (!connecting->Create(IDD_COMMUNICATING, this)) return;
    connecting->ShowWindow(SW_SHOW);
    app.m_connectingDlg = std::move(connecting);
}

void CMainFrame::DestroyConnectingWindow() {
    CCaldraApp& app = App();
    if (!app.m_connectingDlg) return;
    app.m_connectingDlg->DestroyWindow();
    // A message box of the log-on may still run inside one of its handlers.
    platform::DeleteLater(std::move(app.m_connectingDlg));
}

void CMainFrame::DestroyLogonDialog() {
    CCaldraApp& app = App();
    if (!app.m_logonDlg) return;
    app.m_logonDlg->DestroyWindow();
    platform::DeleteLater(std::move(app.m_logonDlg));
}

void CMainFrame::ShowLogonDialog() {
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

void CMainFrame::StoreServerHistory(const CString& address) {
    CCaldraApp& app = App();
    bool everyEntrySame = true;
    for (int i = 0; i < LinkProfile::kHistoryEntries; ++i) {
        const CString entry = app.GetProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(i));
        if (entry.CompareNoCase(address) != 0) everyEntrySame = false;
    }
    if (!everyEntrySame) app.WriteProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(0), address);
}

void CMainFrame::OnConsolePrompt() {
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
    if (app.m_protocol.LogOnReq(g_logonPassword)) {
        CountReplyReceived();
        app.ResetReplyCursor();
        return;
    }
    DestroyConnectingWindow();
    PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogonRefused, 0);
    app.m_loggedOn = 0;
    StartSessionTimer(kLogonRetryTimer);
}

// ---- the load chain: five reads that describe the connected system ----

void CMainFrame::OnLoadChainReply() {
    using Step = void (CMainFrame::*)();
    struct ChainStep {
        int CMainFrame::*waiting;
        Step onReply;
    };
    static constexpr ChainStep kChain[] = {
        {&CMainFrame::m_waitPlanType, &CMainFrame::OnPlanTypeReply},
        {&CMainFrame::m_waitMpbVersion, &CMainFrame::OnMpbVersionReply},
        {&CMainFrame::m_waitFlexPlan, &CMainFrame::OnFlexPlanReply},
        {&CMainFrame::m_waitFlexPlanA, &CMainFrame::OnFlexPlanAReply},
        {&CMainFrame::m_waitSlots, &CMainFrame::OnSlotReply},
    };
    for (const ChainStep& step : kChain) {
        if (this->*step.waiting) {
            (this->*step.onReply)();
            return;
        }
    }
}

void CMainFrame::OnPlanTypeReply() {
    CCaldraApp& app = App();
    app.ResetReplyCursor();
    app.m_planType = int(app.ReadReplyByte());
    app.ResetReplyCursor();
    EnableWindow(TRUE);
    m_waitPlanType = 0;
    app.ClearPendingReplies();
    Sleep(kStepPauseMs);
    m_waitMpbVersion = 1;
    app.ShowWaitDialog();
    app.RequestSysiMpbverL();
}

void CMainFrame::OnMpbVersionReply() {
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
    EnableWindow(TRUE);
    app.ResetReplyCursor();
}

void CMainFrame::OnFlexPlanReply() {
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

void CMainFrame::OnFlexPlanAReply() {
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

void CMainFrame::OnSlotReply() {
    CCaldraApp& app = App();
    const int slot = int(app.ReadReplyByte());
    app.ReadReplyByte();
    const int boardType = int(app.ReadReplyByte());
    const int port = int(app.ReadReplyByte());
    m_boardSlots.SetSlot(slot, boardType, port);
    app.DecrementPendingReplies();
    if (app.GetPendingReplies() <= 0) {
        app.ClearPendingReplies();
        app.CloseWaitDialog();
        m_waitSlots = 0;
    }
    app.ResetReplyCursor();
}

// ---- session events ----

LRESULT CMainFrame::OnSessionEvent(WPARAM wParam, LPARAM lParam) {
    // The refusal's reason and the special command's answer are read by nobody.
    std::unique_ptr<CReplyArray> data(reinterpret_cast<CReplyArray*>(lParam));
    using Handler = bool (CMainFrame::*)();
    struct SessionEvent {
        WPARAM code;
        Handler handle;
    };
    static constexpr SessionEvent kEvents[] = {
        {kLogonAccepted, &CMainFrame::OnLogonAccepted},     {kLogonRefused, &CMainFrame::OnLogonRefused},
        {kLogOffAccepted, &CMainFrame::OnLogOffAccepted},   {kLogOffRefused, &CMainFrame::OnLogOffRefused},
        {kLogStateAsked, &CMainFrame::OnLogStateAsked},     {kConnectionFailed, &CMainFrame::OnConnectionFailed},
    };
    bool resetCursor = true;
    for (const SessionEvent& event : kEvents)
        if (event.code == wParam) resetCursor = (this->*event.handle)();
    if (resetCursor) App().ResetReplyCursor();
    return 0;
}

bool CMainFrame::OnLogonAccepted() {
    CCaldraApp& app = App();
    DestroyConnectingWindow();
    EnableWindow(TRUE);
    // An acceptance nobody is waiting for (the retry guard gave up) logs nothing on.
    if (!app.m_logonDlg) return false;
    DestroyLogonDialog();
    app.m_loggedOn = 1;
    StartSessionTimer(kReplyWatchdogTimer);
    DestroyAllCategoryWindows();
    m_waitMpbVersion = m_waitFlexPlan = m_waitFlexPlanA = m_waitSlots = 0;
    m_waitPlanType = 1;
    if (app.RequestPPINOPlanType(kOperationRead, 0) == -1) {
        // Nothing will answer: end the session rather than leave a disabled window waiting.
        AfxMessageBox("Can't Get Numbering Plan Data");
        m_waitPlanType = 0;
        ForceLogOff();
        return true;
    }
    EnableWindow(FALSE);
    return true;
}

bool CMainFrame::OnLogonRefused() {
    CCaldraApp& app = App();
    g_logonPassword.RemoveAll();
    DestroyConnectingWindow();
    EnableWindow(TRUE);
    if (!app.m_logonDlg) return false;
    DestroyLogonDialog();
    app.m_protocol.Close();
    AfxMessageBox("Can't login to VARO System");
    return true;
}

bool CMainFrame::OnLogOffAccepted() {
    CCaldraApp& app = App();
    app.m_protocol.Close();
    app.m_loggedOn = 0;
    g_logonPassword.RemoveAll();
    StopSessionTimer(kLogonRetryTimer);
    // With the link closed no reply can come, so there is nothing left to watch.
    StopSessionTimer(kReplyWatchdogTimer);
    m_waitPlanType = m_waitMpbVersion = m_waitFlexPlan = m_waitFlexPlanA = m_waitSlots = 0;
    DestroyAllCategoryWindows();
    return true;
}

bool CMainFrame::OnLogOffRefused() {
    AfxMessageBox("Log Off Failed");
    return true;
}

bool CMainFrame::OnLogStateAsked() {
    App().m_protocol.LogStateReq();
    return true;
}

bool CMainFrame::OnConnectionFailed() {
    if (MessageBox(this, "Connection is faied, Do you wish to reconnect?", "VARO Caldra", MB_YESNO) != IDYES)
        App().m_loggedOn = 0;
    return true;
}

// ---- timers ----

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kReplyWatchdogTimer: OnReplyWatchdogTick(); break;
    case kLogonRetryTimer: OnLogonRetryTick(); break;
    case kOpenWatchdogTimer: OnOpenWatchdogTick(); break;
    default: break;
    }
}

void CMainFrame::OnReplyWatchdogTick() {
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
    PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, 0);
}

void CMainFrame::OnLogonRetryTick() {
    CCaldraApp& app = App();
    if (app.m_loggedOn) {
        StopSessionTimer(kLogonRetryTimer);
        return;
    }
    EnableWindow(TRUE);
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

void CMainFrame::OnOpenWatchdogTick() {
    CCaldraApp& app = App();
    StopSessionTimer(kOpenWatchdogTimer);
    AfxMessageBox("Can't open connection. Please check your connection type");
    if (app.m_logonDlg) app.m_logonDlg->EnableLogonControls(TRUE);
    app.m_protocol.Close();
    DestroyConnectingWindow();
}

// ---- starting and ending a session ----

LRESULT CMainFrame::OnLineDisconnected(WPARAM, LPARAM) {
    AfxMessageBox("Physical Line is disconnected");
    ForceLogOff();
    return 0;
}

LRESULT CMainFrame::OnCopyData(WPARAM, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data) return 0;
    // The address ends at the data's end or at a terminating zero, whichever comes first.
    const char* bytes = static_cast<const char*>(data->lpData);
    int length = 0;
    while (bytes && DWORD(length) < data->cbData && bytes[length] != '\0') ++length;
    const CString address(bytes ? std::string(bytes, size_t(length)) : std::string());

    CCaldraApp& app = App();
    // A session that is open or opening keeps its link; the address serves the next log-on.
    if (app.m_loggedOn || app.m_connectingDlg) {
        StoreServerHistory(address);
        return 0;
    }
    app.CloseWaitDialog();
    ShowLogonDialog();
    StoreServerHistory(address);
    if (app.m_logonDlg) app.m_logonDlg->OnOK();
    return 0;
}

void CMainFrame::OnConnect() {
    App().CloseWaitDialog();
    ShowLogonDialog();
}

void CMainFrame::OnDisconnect() {
    App().m_protocol.LogOffReq();
    ResetSession();
}

void CMainFrame::ResetSession() {
    g_logonPassword.RemoveAll();
    StationGroupsRead = 0;
}

void CMainFrame::ForceLogOff() {
    CCaldraApp& app = App();
    app.ClearPendingReplies();
    app.CloseWaitDialog();
    StationGroupsRead = 0;
    PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, 0);
}

// ---- commands ----

void CMainFrame::OnSetConnectionType() { App().m_protocol.Setting(); }

void CMainFrame::OnReload() {
    if (!App().m_loggedOn) return;
    if (auto* window = dynamic_cast<CCategoryWindow*>(MDIGetActive())) window->Reload();
}

void CMainFrame::OnDebugWindow() {
    CCaldraApp& app = App();
    if (!app.m_loggedOn) return;
    app.m_protocol.SetTrace(!app.m_protocol.IsOpenedTraceDlg());
}

void CMainFrame::OnItemWindow() {
    if (m_itemBar.GetSafeHwnd() && m_itemTree.GetSafeHwnd()) {
        ShowControlBar(&m_itemBar, TRUE);
        return;
    }
    if (CreateItemWindow(false)) ShowControlBar(&m_itemBar, TRUE);
}

void CMainFrame::OnMpbVersionInfo() {
    CCaldraApp& app = App();
    if (!app.m_loggedOn) {
        AfxMessageBox("This information will be displayed when you logged in the VARO system!!");
        return;
    }
    // One window at a time: an open one is brought forward with what is stored now.
    if (app.m_versionDlg && app.m_versionDlg->GetSafeHwnd()) {
        app.m_versionDlg->Refresh();
        app.m_versionDlg->ShowWindow(SW_SHOW);
        app.m_versionDlg->SetFocus();
        return;
    }
    app.m_versionDlg = std::make_unique<CMpbVersionDlg>();
    if (!app.m_versionDlg->Create(IDD_MPB_VERSION, nullptr)) {
        app.m_versionDlg.reset();
        return;
    }
    app.m_versionDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnLanguage(int language) {
    for (const LanguageChoice& choice : kLanguages) {
        if (choice.language != language) continue;
        platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, DWORD(language));
        g_languageSelect = language;
        AfxMessageBox(choice.notice);
        return;
    }
}

void CMainFrame::OnHelpIndex() { AfxMessageBox("Refer to the user guide for detail information.!!"); }

LRESULT CMainFrame::OnSearchItem(WPARAM, LPARAM) {
    const CString text = m_toolBar.m_searchEdit.GetWindowText();
    if (!HasItemMatching(text)) {
        AfxMessageBox("Can't find match item");
        return 0;
    }
    CSearchResultDlg results(this);
    results.m_searchText = text;
    if (results.DoModal() == IDOK) m_itemTree.SelectPgm(results.m_selectedPgm);
    return 0;
}

void CMainFrame::OnClose() {
    CCaldraApp& app = App();
    if (app.m_loggedOn) {
        OnDisconnect();
        app.m_protocol.Close();
        StopSessionTimer(kReplyWatchdogTimer);
        StopSessionTimer(kLogonRetryTimer);
    }
    CMDIFrameWnd::OnClose();
}
