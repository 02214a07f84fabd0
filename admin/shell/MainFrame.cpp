/*
 * Runs the main window: commands, protocol messages and the windows that show the programming
 * pages. The constructor maps messages and commands to handlers, and OnCreate builds the bars, the
 * search field and the Item Window. The Item Window's tree opens pages through OpenPgmWindow,
 * which sets the route; a reply that the load chain does not take follows that route in
 * DeliverReplyToPage, so the route and m_openCategories have to agree. A window that closes while
 * a page call is running waits in m_retiredWindows until the outermost call has ended, because its
 * code may still be on the stack.
 */
#include "MainFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "AboutDlg.h"
#include "CategoryPages.h"
#include "CommunicatingDlg.h"
#include "GatewayCommon.h"
#include "ItemTable.h"
#include "LanguageSelect.h"
#include "MpbVersionDlg.h"
#include "PageServices.h"
#include "ReplyBuffer.h"
#include "ReplyRoute.h"
#include "SearchResultDlg.h"
#include "ProgrammingPage.h"
#include "core/MessageBox.h"
#include "core/Profile.h"
#include "core/Sync.h"
#include "core/WinApp.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"
#include "link/LinkProfile.h"
#include "resources/ResourceIds.h"
#include "text/LanguageText.h"
#include "ui/CmdUI.h"
#include "ui/MultiDocTemplate.h"

namespace {
// OnCreate publishes exactly this text, and other programs look the window up by it, so a change
// here also breaks them.
const char* const kAppTitle = "VARO-Series Caldra Software";

// Commands that have an accelerator but no menu item.
struct AcceleratorOnly {
    UINT command;
    const char* keys;
};
// A row gives only the key. The command itself still needs its MapCommand in MapCommands, or the
// key does nothing.
constexpr AcceleratorOnly kAcceleratorOnly[] = {
    {ID_HELP_INDEX, "Ctrl+I"},
    {ID_HELP, "F1"},
};

// The language value is what OnLanguage stores and compares; notice is the text it shows once the
// choice is stored.
struct LanguageChoice {
    UINT command;
    int language;
    const char* notice;
};
// MapCommands makes one command of each row and OnLanguage searches the same rows, so a new
// language needs a row here as well as its menu item. The command handlers keep references to the
// rows, which therefore must live as long as the program.
constexpr LanguageChoice kLanguages[] = {
    {ID_LANGUAGE_ENGLISH, kLanguageEnglish, "English"},
    {ID_LANGUAGE_KOREAN, kLanguageKorean, "Korean"},
};
}  // namespace

CMainFrame::CMainFrame(MainFrameParts parts) : m_parts(std::move(parts)) {
    MapMessage(WM_PROTOCOL_REPLY, [this](WPARAM w, LPARAM l) { return OnReplyData(w, l); });
    MapMessage(WM_PROTOCOL_WRITE_ACK, [this](WPARAM w, LPARAM l) { return OnUpdateResult(w, l); });
    MapMessage(WM_PROTOCOL_LOGON_EVENT, [this](WPARAM w, LPARAM l) { return m_parts.session.OnSessionEvent(w, l); });
    MapMessage(WM_PROTOCOL_LINE_LOST, [this](WPARAM w, LPARAM l) { return OnLineDisconnected(w, l); });
    MapMessage(WM_SEARCH_ITEM, [this](WPARAM w, LPARAM l) { return OnSearchItem(w, l); });
    MapMessage(WM_COPYDATA, [this](WPARAM w, LPARAM l) { return OnCopyData(w, l); });
    MapCommands();
    // The hook is shared by all page calls and holds this frame's pointer, so the destructor has
    // to clear it before the frame goes.
    CPageCall::SetOutermostCallEnded([this] { DisposeRetiredWindows(); });
}

CMainFrame::~CMainFrame() {
    CPageCall::SetOutermostCallEnded(nullptr);
    platform::WithdrawWindowTitle(this);
}

bool CMainFrame::LoggedOn() const { return m_parts.session.State().IsLoggedOn() != 0; }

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
    MapCommand(ID_HELP, [this] { OnHelp(); });
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(ID_FILE_NEW, [] {});
    // Leaves by way of WM_CLOSE, so that OnClose logs off and closes the link before the window is
    // destroyed.
    MapCommand(ID_APP_EXIT, [this] { SendMessage(WM_CLOSE); });
    MapCommand(ID_VIEW_TOOLBAR, [this] { ShowControlBar(&m_toolBar, !m_toolBar.IsVisible()); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { ShowControlBar(&m_statusBar, !m_statusBar.IsVisible()); });

    MapUpdateCommand(ID_CONNECT, [this](CCmdUI* ui) { ui->Enable(!LoggedOn()); });
    MapUpdateCommand(ID_DISCONNECT, [this](CCmdUI* ui) { ui->Enable(LoggedOn()); });
    MapUpdateCommand(ID_SET_CONNECTION_TYPE, [this](CCmdUI* ui) { ui->Enable(!LoggedOn()); });
    // The active child must be a category window, since only that can reload; OnReload tests the
    // same two conditions again.
    MapUpdateCommand(ID_RELOAD, [this](CCmdUI* ui) {
        ui->Enable(LoggedOn() && dynamic_cast<CCategoryWindow*>(MDIGetActive()) != nullptr);
    });
    MapUpdateCommand(ID_DEBUG_WINDOW, [this](CCmdUI* ui) {
        const bool loggedOn = LoggedOn();
        ui->Enable(loggedOn);
        ui->SetCheck(loggedOn && m_parts.gateway.m_protocol.IsOpenedTraceDlg() ? 1 : 0);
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
    // A 1366 x 728 area gives 1280 x 680, as 728 - 40 = 688 still leaves the full height. A 1024 x
    // 600 area gives 1024 x 560: the full width, and the height less the title bar.
    return {std::min(kWidth, screenWidth), std::min(kHeight, screenHeight - kTitleBar)};
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // Stands when Qt reports no primary screen; the result is then 1280 x 680.
    MainFrameSize size = FirstMainFrameSize(1366, 728);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = FirstMainFrameSize(screen->availableGeometry().width(), screen->availableGeometry().height());
    cs.cx = size.width;
    cs.cy = size.height;
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return TRUE;
}

// Returning -1 refuses the whole window, which happens only when the toolbar or the status bar
// fails. A missing search field or Item Window still returns 0, and the frame comes up without it.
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
    // Without the search field the Item Window is not made here either; the ID_ITEM_WINDOW command
    // creates it on demand.
    if (!CreateSearchField()) return 0;
    CreateItemWindow(true);
    return 0;
}

bool CMainFrame::CreateSearchField() {
    const int index = m_toolBar.CommandToIndex(ID_SEARCH_PLACEHOLDER);
    if (index < 0) return false;
    // The placeholder button becomes a separator 100 wide that carries the edit field's id. This
    // has to come before GetItemRect, which must return the widened place for the field to fill.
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

// The bar and the tree inside it are each created only if they have no window yet, so a call after
// a partial failure makes just the missing one. The bar comes first because it is the tree's
// parent. OnCreate asks for docking; OnItemWindow does not.
bool CMainFrame::CreateItemWindow(bool dock) {
    if (!m_itemBar.GetSafeHwnd()) {
        if (!m_itemBar.Create(this, "Caldra", IDD_ITEM_TREE, CBRS_LEFT)) return false;
        m_itemBar.SetBarStyle(m_itemBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        m_itemBar.EnableDocking(CBRS_ALIGN_ANY);
    }
    m_itemTree.SetPgmWindowOpener(
        [this](const char* title, int category, int pgm) { return OpenPgmWindow(title, category, pgm); });
    if (!m_itemTree.GetSafeHwnd() && !m_itemTree.Create(IDD_ITEM_TREE, &m_itemBar)) return false;
    if (dock) DockControlBar(&m_itemBar, AFX_IDW_DOCKBAR_LEFT);
    return true;
}

void CMainFrame::AddAcceleratorOnlyCommands() {
    QWidget* host = GetWidget();
    if (!host) return;
    for (const AcceleratorOnly& accelerator : kAcceleratorOnly) {
        // The action is a Qt child of the host widget, which deletes it; nothing here has to free
        // it.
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
    // The type is tested while child still owns the window, so a window of another type is freed
    // on return. Only after the test is it released and cast, which makes the static_cast valid.
    if (!dynamic_cast<CCategoryWindow*>(child.get())) return nullptr;
    return std::unique_ptr<CCategoryWindow>(static_cast<CCategoryWindow*>(child.release()));
}
}  // namespace

// Returns true when the item was refused and the user has been told. A pgm of -1 means the
// category node itself, refused only if the category has a row in CategoryPages and none of that
// row's PGMs has a page. Without a hasPage function, or for a category with no row, nothing is
// refused.
bool CMainFrame::RefuseUnbuiltItem(int category, int pgm) const {
    if (!m_parts.hasPage) return false;
    CString text;
    if (pgm != -1) {
        if (m_parts.hasPage(pgm)) return false;
        CString title = GetItemTitle(category, pgm);
        // An item without a title is named by its number, so PGM 190 would read "PGM 190 is not
        // built yet".
        if (title.IsEmpty()) title.Format("PGM %d", pgm);
        text.Format("%s is not built yet: this version of Caldra has no page for it.", title.c_str());
    } else {
        const auto row = std::ranges::find(CategoryPages, category, &CategoryPagesRow::category);
        if (row == CategoryPages.end() || std::ranges::any_of(row->pgms, m_parts.hasPage)) return false;
        text.Format("%s is not built yet: this version of Caldra has no page of its items.", row->label);
    }
    AfxMessageBox(text);
    return true;
}

// Returns 1 when a window for the category is open afterwards, and 0 when logged off, refused or
// not created. There is at most one window for a category: a second request reuses the first and
// only changes its page.
int CMainFrame::OpenPgmWindow(const char* title, int category, int pgm) {
    if (!LoggedOn()) return 0;
    // Another item's page must never stand in for an item that has none.
    if (RefuseUnbuiltItem(category, pgm)) return 0;
    if (CCategoryWindow* open = FindCategoryWindow(category)) {
        open->ShowWindow(SW_SHOWNORMAL);
        MDIActivate(open);
        // Set before SelectPgm, because setting it afterwards would overwrite the page the window
        // has settled on.
        m_parts.route.SetPage(category, pgm);
        // The window corrects the PGM to the page it shows (a category node has none).
        open->SelectPgm(pgm);
        return 1;
    }
    CMultiDocTemplate* tmpl = m_parts.docTemplate ? m_parts.docTemplate() : nullptr;
    std::unique_ptr<CCategoryWindow> window = tmpl ? NewCategoryWindow(*tmpl, this) : nullptr;
    if (!window) return 0;
    // Category, PGM, shell and title are all given before InitialUpdateFrame brings the window up.
    // By then the window must also be in m_openCategories with the route naming its category, as
    // DeliverReplyToPage finds the page through both.
    window->SetCategoryAndPgm(category, pgm);
    window->SetShell(m_parts.pages, m_parts.route, [this](CCategoryWindow* closed) { ReleaseCategoryWindow(closed); });
    window->SetTitle(title);
    // Taken before the move, which leaves window null; the map is the owner from then on.
    CCategoryWindow* shown = window.get();
    m_openCategories[category] = std::move(window);
    m_parts.route.SetCategory(category);
    tmpl->InitialUpdateFrame(shown);
    return 1;
}

CCategoryWindow* CMainFrame::FindCategoryWindow(int category) const {
    auto it = m_openCategories.find(category);
    return it == m_openCategories.end() ? nullptr : it->second.get();
}

// Called by a category window that is closing, and matched by address rather than by category. A
// window that is no longer in the map, because DestroyAllCategoryWindows or TakeCategoryWindows
// has moved it out, is ignored.
void CMainFrame::ReleaseCategoryWindow(CCategoryWindow* window) {
    for (auto it = m_openCategories.begin(); it != m_openCategories.end(); ++it) {
        if (it->second.get() != window) continue;
        std::unique_ptr<CCategoryWindow> released = std::move(it->second);
        // Erasing invalidates the iterator, so ownership is moved out first and the loop is left
        // by the return below.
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
    // The map is emptied before any window is destroyed. A window that reports its closing during
    // DestroyWindow then finds no entry, and ReleaseCategoryWindow can't delete it a second time
    // or disturb this loop.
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
    // Moved to a local list first, so a window retired while these are handed over goes into a
    // fresh list and not into the one being walked.
    auto retired = std::move(m_retiredWindows);
    m_retiredWindows.clear();
    // The caller is still on the stack of a handler of one of them.
    for (auto& window : retired) platform::DeleteLater(std::move(window));
}

// Ownership passes to the caller. Until PutBackCategoryWindows returns them, FindCategoryWindow
// does not see these windows, so no reply reaches their pages.
std::map<int, std::unique_ptr<CCategoryWindow>> CMainFrame::TakeCategoryWindows() {
    auto windows = std::move(m_openCategories);
    m_openCategories.clear();
    return windows;
}

void CMainFrame::PutBackCategoryWindows(std::map<int, std::unique_ptr<CCategoryWindow>> windows) {
    for (auto& [category, window] : windows) {
        if (!window) continue;
        // A window opened for the category in the meantime wins. If category 3 was taken out and
        // then opened anew, the old window 3 is destroyed here and the new one stays.
        if (m_openCategories.contains(category)) {
            window->DestroyWindow();
            platform::DeleteLater(std::move(window));
            continue;
        }
        m_openCategories[category] = std::move(window);
    }
}

// ---- replies ----

LRESULT CMainFrame::OnReplyData(WPARAM wParam, LPARAM lParam) {
    // The console's answer carries nothing to read.
    if (IsConsoleAnswer(wParam, lParam)) {
        m_parts.session.OnConsolePrompt();
        return 0;
    }
    // From here the array belongs to this function and is freed on every path. The console's
    // answer has to be sorted out before this, since its lParam is not to be taken as an array.
    std::unique_ptr<CReplyArray> reply(reinterpret_cast<CReplyArray*>(lParam));
    // The initialisation reply is the one with a result in wParam and an array: it goes
    // to its page like any reply. A refusal comes without an array.
    const bool refusal = wParam != 0 && !reply;
    ReplyBuffer& buffer = m_parts.reply;
    if (reply)
        buffer.Assign(*reply);
    else
        buffer.Empty();
    // The refusal test has to come before this, as reply is null from here on whatever came.
    reply.reset();

    if (refusal) {
        // Counted, read by nobody.
        m_parts.gateway.CountReplyReceived();
        buffer.ResetReplyCursor();
        return 0;
    }
    // While a step of the load chain is waiting, the reply is the chain's and no page gets to see
    // it.
    if (m_parts.session.IsLoadChainRunning()) {
        m_parts.session.OnLoadChainReply();
        return 0;
    }
    DeliverReplyToPage();
    return 0;
}

// Follows the route from category to window and from PGM to page. If the category's window is
// closed, the reply is dropped silently; if the window is open but lacks the page, the user gets a
// message.
void CMainFrame::DeliverReplyToPage() {
    ProgrammingPage* page = nullptr;
    bool pageMissing = false;
    if (CCategoryWindow* window = FindCategoryWindow(m_parts.route.GetCategory())) {
        page = window->FindPgmPage(m_parts.route.GetPgm());
        pageMissing = page == nullptr;
    }
    // Counted even when nobody takes it, so a stray reply leaves no count behind
    // for the reply watchdog to end the session over.
    m_parts.gateway.CountReplyReceived();
    m_parts.reply.ResetReplyCursor();
    if (pageMissing) {
        AfxMessageBox("Can't Find appropriate Page!");
        return;
    }
    if (!page) return;
    // Marks a page's code as being on the stack. If OnReceiveData runs a nested message loop and
    // its window is closed there, the window is retired and not deleted, so the page still exists
    // when the loop returns.
    CPageCall call;
    page->SetReceived(1);
    page->OnReceiveData();
}

// Takes the answer to one part of a write; the wait ends with the last part. With three answers
// due and the second refused, the second notes the refusal and shows the failure, and the third,
// though accepted, finds the refusal noted and ends the wait with EndWaitCancel and no success
// message.
LRESULT CMainFrame::OnUpdateResult(WPARAM wParam, LPARAM lParam) {
    // The array's content is not used; it is held only so that it gets freed.
    std::unique_ptr<CReplyArray> result(reinterpret_cast<CReplyArray*>(lParam));
    CGatewayCommon& gateway = m_parts.gateway;
    gateway.DecrementPendingReplies();
    // A count below 0 is taken as the last answer too, so an answer more than expected can't leave
    // the wait standing.
    const bool last = gateway.GetPendingReplies() <= 0;
    if (last) gateway.ClearPendingReplies();
    if (wParam == 0) {
        if (last) {
            // One refused part fails the whole write: no success after a failure.
            if (gateway.WasWriteRefused()) {
                gateway.EndWaitCancel();
            } else {
                gateway.EndWaitOk();
                // g_quietUpdate silences only the success message; a refusal is shown regardless.
                if (!g_quietUpdate) AfxMessageBox("Update VARO System successfully");
            }
        }
    } else {
        // Noted on every refusal, not just the last, so that a later accepted part can't turn the
        // write into a success. The wait is ended before the message box, which blocks until the
        // user answers.
        gateway.NoteWriteRefused();
        if (last) gateway.EndWaitCancel();
        AfxMessageBox("Can't update VARO System successfully");
    }
    m_parts.reply.ResetReplyCursor();
    return 0;
}

// ---- the session: CLogonSession, to which Sabrel's session messages are forwarded ----

LRESULT CMainFrame::OnSessionEvent(WPARAM wParam, LPARAM lParam) { return m_parts.session.OnSessionEvent(wParam, lParam); }

void CMainFrame::OnTimer(UINT_PTR nIDEvent) { m_parts.session.OnTimer(nIDEvent); }

void CMainFrame::StoreServerHistory(const CString& address) {
    CWinApp& app = *AfxGetApp();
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
    // No LogOffReq as in OnDisconnect, because the line that would carry it is gone.
    m_parts.session.ForceLogOff();
    return 0;
}

// Another program hands over a server address, and the log-on then starts as if the user had
// pressed OK in the dialog.
LRESULT CMainFrame::OnCopyData(WPARAM, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data) return 0;
    // The address ends at the data's end or at a terminating zero, whichever comes first.
    const char* bytes = static_cast<const char*>(data->lpData);
    // The size is tested before each byte is read, so data without a zero is not read past its
    // end. With cbData 8, "host1" followed by a zero gives length 5; with cbData 5 and no zero it
    // is 5 as well. A null lpData gives an empty address.
    int length = 0;
    while (bytes && DWORD(length) < data->cbData && bytes[length] != '\0') ++length;
    const CString address(bytes ? std::string(bytes, size_t(length)) : std::string());

    CLogonSession& session = m_parts.session;
    // A session that is open or opening keeps its link; the address serves the next log-on.
    if (LoggedOn() || session.ConnectingWindow()) {
        StoreServerHistory(address);
        return 0;
    }
    m_parts.gateway.CloseWaitDialog();
    session.ShowLogonDialog();
    // Stored before OnOK, which starts the log-on, so the new address is already in place for it.
    StoreServerHistory(address);
    if (CLogonDlg* logon = session.LogonDialog()) logon->OnOK();
    return 0;
}

void CMainFrame::OnConnect() {
    m_parts.gateway.CloseWaitDialog();
    m_parts.session.ShowLogonDialog();
}

void CMainFrame::OnDisconnect() {
    // Sent before the session state is reset. The system's answer is not waited for here; it comes
    // later as a WM_PROTOCOL_LOGON_EVENT.
    m_parts.gateway.m_protocol.LogOffReq();
    m_parts.session.ResetSession();
}

// ---- commands ----

void CMainFrame::OnSetConnectionType() { m_parts.gateway.m_protocol.Setting(); }

void CMainFrame::OnReload() {
    if (!LoggedOn()) return;
    if (auto* window = dynamic_cast<CCategoryWindow*>(MDIGetActive())) window->Reload();
}

void CMainFrame::OnDebugWindow() {
    if (!LoggedOn()) return;
    CProtocol& protocol = m_parts.gateway.m_protocol;
    // The present state is asked of the protocol object, as the menu's check mark does, so the two
    // can't disagree.
    protocol.SetTrace(!protocol.IsOpenedTraceDlg());
}

void CMainFrame::OnItemWindow() {
    if (m_itemBar.GetSafeHwnd() && m_itemTree.GetSafeHwnd()) {
        ShowControlBar(&m_itemBar, TRUE);
        return;
    }
    if (CreateItemWindow(false)) ShowControlBar(&m_itemBar, TRUE);
}

void CMainFrame::OnMpbVersionInfo() {
    if (!LoggedOn()) {
        AfxMessageBox("This information will be displayed when you logged in the VARO system!!");
        return;
    }
    // One window at a time: an open one is brought forward with what is stored now.
    if (m_versionDlg && m_versionDlg->GetSafeHwnd()) {
        m_versionDlg->Refresh();
        m_versionDlg->ShowWindow(SW_SHOW);
        m_versionDlg->SetFocus();
        return;
    }
    // The window reads the session's own state through this pointer, so the session has to outlive
    // it. An earlier dialog object whose window has been closed is replaced here.
    m_versionDlg = std::make_unique<CMpbVersionDlg>(&m_parts.session.State());
    if (!m_versionDlg->Create(IDD_MPB_VERSION, nullptr)) {
        // Drops the object without a window, so the next request starts anew.
        m_versionDlg.reset();
        return;
    }
    m_versionDlg->ShowWindow(SW_SHOW);
}

// The registry value keeps the choice beyond this run and g_languageSelect applies it to the
// running program; both must be set together. A language with no row in kLanguages changes
// nothing.
void CMainFrame::OnLanguage(int language) {
    for (const LanguageChoice& choice : kLanguages) {
        if (choice.language != language) continue;
        platform::MachineRegistry::SetInt(kLanguageSelectKey, kLanguageSelectValue, DWORD(language));
        g_languageSelect = language;
        AfxMessageBox(choice.notice);
        return;
    }
}

void CMainFrame::OnHelp() {
    if (!LoggedOn()) return;
    if (auto* window = dynamic_cast<CCategoryWindow*>(MDIGetActive())) window->ShowHelp();
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CMainFrame::OnHelpIndex() { AfxMessageBox("Refer to the user guide for detail information.!!"); }

LRESULT CMainFrame::OnSearchItem(WPARAM, LPARAM) {
    const CString text = m_toolBar.m_searchEdit.GetWindowText();
    // Tested first, so the result dialog opens only when there is something to list.
    if (!HasItemMatching(text)) {
        AfxMessageBox("Can't find match item");
        return 0;
    }
    CSearchResultDlg results(this);
    results.m_searchText = text;
    if (results.DoModal() == IDOK) m_itemTree.SelectPgm(results.m_selectedPgm);
    return 0;
}

// The log-off request needs the link, so it goes out before Close. The timers run on this frame,
// so they are stopped before the base class closes it. When logged off, only the base class acts.
void CMainFrame::OnClose() {
    if (LoggedOn()) {
        OnDisconnect();
        m_parts.gateway.m_protocol.Close();
        m_parts.session.StopSessionTimer(kReplyWatchdogTimer);
        m_parts.session.StopSessionTimer(kLogonRetryTimer);
    }
    CMDIFrameWnd::OnClose();
}
