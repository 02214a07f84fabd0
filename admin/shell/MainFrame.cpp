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
CLogonSession& Session() { return GetApp()->m_logonSession; }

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
    MapMessage(WM_PROTOCOL_LOGON_EVENT, [](WPARAM w, LPARAM l) { return Session().OnSessionEvent(w, l); });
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
        Session().OnConsolePrompt();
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
    if (Session().IsLoadChainRunning()) {
        Session().OnLoadChainReply();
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

// ---- the session: CLogonSession, to which Sabrel's session messages are forwarded ----

LRESULT CMainFrame::OnSessionEvent(WPARAM wParam, LPARAM lParam) { return Session().OnSessionEvent(wParam, lParam); }

void CMainFrame::OnTimer(UINT_PTR nIDEvent) { Session().OnTimer(nIDEvent); }

void CMainFrame::StoreServerHistory(const CString& address) {
    CCaldraApp& app = App();
    bool everyEntrySame = true;
    for (int i = 0; i < LinkProfile::kHistoryEntries; ++i) {
        const CString entry = app.GetProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(i));
        if (entry.CompareNoCase(address) != 0) everyEntrySame = false;
    }
    if (!everyEntrySame) app.WriteProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(0), address);
}

// ---- starting and ending a session ----

LRESULT CMainFrame::OnLineDisconnected(WPARAM, LPARAM) {
    AfxMessageBox("Physical Line is disconnected");
    Session().ForceLogOff();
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
    Session().ShowLogonDialog();
    StoreServerHistory(address);
    if (app.m_logonDlg) app.m_logonDlg->OnOK();
    return 0;
}

void CMainFrame::OnConnect() {
    App().CloseWaitDialog();
    Session().ShowLogonDialog();
}

void CMainFrame::OnDisconnect() {
    App().m_protocol.LogOffReq();
    Session().ResetSession();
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
        Session().StopSessionTimer(kReplyWatchdogTimer);
        Session().StopSessionTimer(kLogonRetryTimer);
    }
    CMDIFrameWnd::OnClose();
}
