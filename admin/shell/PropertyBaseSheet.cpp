#include "PropertyBaseSheet.h"

#include "CategoryPages.h"
#include "CategoryWindow.h"
#include "ItemTable.h"
#include "LogonState.h"
#include "PageGates.h"
#include "PageServices.h"
#include "PgmPageRegistry.h"
#include "ProgramQuit.h"
#include "ReplyRoute.h"
#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "ui/HelpViewer.h"
#include "ui/FrameWnd.h"
#include "ui/View.h"

namespace {
constexpr const char* kUnknownCategory = "내부 오류 : 프로그램을 종료합니다.";
constexpr const char* kHelpFile = ".\\help\\caldra.hlp";
}  // namespace

CPropertyBaseSheet::CPropertyBaseSheet(IPageServices& services, CReplyRoute& route)
    : m_services(services), m_route(route) {
    MapMessage(WM_PAGE_READY, [this](WPARAM w, LPARAM l) { return OnPageActivated(w, l); });
    MapClicked(ID_APPLY_NOW, [this] { OnApply(); });
    MapClicked(IDOK, [this] { OnCloseCommand(); });
    MapClicked(IDCANCEL, [this] { OnCloseCommand(); });
    MapNotify(AFX_IDC_TAB_CONTROL, TCN_SELCHANGE, [this](NMHDR*, LRESULT*) { OnTabChanged(); });
}

// The pages go before the sheet's window, which they live in.
CPropertyBaseSheet::~CPropertyBaseSheet() { DestroyWindow(); }

int CPropertyBaseSheet::CreatePages(int category) {
    for (const CategoryPagesRow& row : CategoryPages) {
        if (row.category != category) continue;
        m_category = category;
        for (int pgm : row.pgms)
            if (std::unique_ptr<CPropertyPage> page = MakePageForPgm(pgm)) AddPgmPage(std::move(page), pgm);
        return 1;
    }
    AfxMessageBox(kUnknownCategory);
    PostQuitRequest(0);
    return 0;
}

void CPropertyBaseSheet::AddPgmPage(std::unique_ptr<CPropertyPage> page, int pgm) {
    auto* programming = dynamic_cast<ProgrammingPage*>(page.get());
    if (!programming) return;
    programming->SetPgmNumber(pgm);
    programming->SetServices(m_services);
    AddPage(page.get());
    m_pageList.push_back({std::move(page), programming, false});
}

void CPropertyBaseSheet::SelectPgmPage(int pgm) {
    for (const PageEntry& entry : m_pageList) {
        if (entry.programming->GetPgmNumber() != pgm) continue;
        SetActivePage(entry.page.get());
        break;
    }
    LoadShownPageAgain();
}

void CPropertyBaseSheet::LoadShownPageAgain() {
    // A page shown for the first time posts its own notice when its dialog is made.
    PageEntry* entry = GetSafeHwnd() ? EntryAt(GetActiveIndex()) : nullptr;
    if (entry && !entry->activated && entry->page->IsInitialized()) PostMessage(WM_PAGE_READY);
}

ProgrammingPage* CPropertyBaseSheet::FindPgmPage(int pgm) const {
    for (const PageEntry& entry : m_pageList)
        if (entry.programming->GetPgmNumber() == pgm) return entry.programming;
    return nullptr;
}

CPropertyBaseSheet::PageEntry* CPropertyBaseSheet::EntryAt(int index) {
    CPropertyPage* page = GetPage(index);
    for (PageEntry& entry : m_pageList)
        if (page && entry.page.get() == page) return &entry;
    return nullptr;
}

int CPropertyBaseSheet::GetActivePgm() const {
    const CPropertyPage* active = GetActivePage();
    for (const PageEntry& entry : m_pageList)
        if (active && entry.page.get() == active) return entry.programming->GetPgmNumber();
    return -1;
}

void CPropertyBaseSheet::MakeCurrent(const ProgrammingPage& page) const {
    m_route.SetPage(m_category, page.GetPgmNumber());
    m_route.SetSubRequest(0);
}

void CPropertyBaseSheet::EnableApply() {
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
}

// Each handler that reaches a page holds a CPageCall for its whole run: a message box
// or a page's wait may end the session, and this sheet must outlive the handler.
LRESULT CPropertyBaseSheet::OnPageActivated(WPARAM, LPARAM) {
    CPageCall call;
    PageEntry* entry = EntryAt(GetActiveIndex());
    // Each page is loaded on its first display only, however many notices arrive.
    if (!entry || entry->activated) return 0;
    entry->activated = true;
    ProgrammingPage& page = *entry->programming;
    const CLogonState& logon = m_services.Logon();
    if (const char* refusal = PageActivationRefusal(page.GetPgmNumber(), logon.GetSystemCategory(), logon.GetMpbVersion())) {
        AfxMessageBox(refusal);
        return 0;
    }
    MakeCurrent(page);
    page.RequestData();
    page.SetReceived(1);
    EnableApply();
    return 0;
}

void CPropertyBaseSheet::OnApply() {
    CPageCall call;
    PageEntry* entry = EntryAt(GetActiveIndex());
    if (!entry) return;
    ProgrammingPage& page = *entry->programming;
    const CLogonState& logon = m_services.Logon();
    const int pgm = page.GetPgmNumber();
    if (const char* refusal = PageApplyRefusal(pgm, logon.GetSystemCategory(), logon.GetMpbVersion())) {
        AfxMessageBox(refusal);
        return;
    }
    // Taken before the page runs, which may end the session.
    const char* notice = PageApplyNotice(pgm, logon.GetSystemCategory(), logon.GetMpbVersion());
    MakeCurrent(page);
    page.ApplyData();
    if (notice) AfxMessageBox(notice);
}

void CPropertyBaseSheet::ReloadActivePage() {
    CPageCall call;
    PageEntry* entry = EntryAt(GetActiveIndex());
    if (!entry) return;
    MakeCurrent(*entry->programming);
    entry->programming->RequestData();
}

void CPropertyBaseSheet::OnTabChanged() {
    CTabCtrl* tabs = GetTabControl();
    PageEntry* entry = tabs ? EntryAt(tabs->GetCurSel()) : nullptr;
    if (!entry) return;
    MakeCurrent(*entry->programming);
    // Shown before the window was closed: what it shows may be an edit never applied.
    if (!entry->activated && entry->page->IsInitialized()) PostMessage(WM_PAGE_READY);
}

void CPropertyBaseSheet::ShowHelp() {
    const int pgm = GetActivePgm();
    if (pgm < 0) return;
    const CString title = GetItemTitle(m_category, pgm);
    CWnd* main = AfxGetMainWnd();
    WinHelp(main ? main->GetSafeHwnd() : nullptr, kHelpFile, HELP_KEY, reinterpret_cast<UINT_PTR>(title.c_str()));
}

void CPropertyBaseSheet::OnCloseCommand() {
    // The window stays among the open categories and is shown again when its category is chosen.
    if (auto* view = dynamic_cast<CView*>(GetParent()))
        if (CFrameWnd* frame = view->GetParentFrame()) frame->ShowWindow(SW_HIDE);
    // Edits not applied go with the window: each page reads the system again when next shown.
    for (PageEntry& entry : m_pageList) entry.activated = false;
}

BOOL CPropertyBaseSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    struct Shown {
        int id;
        const char* text;
    };
    for (const Shown& button : {Shown{ID_APPLY_NOW, "Apply"}, Shown{IDCANCEL, "Close"}}) {
        CWnd* w = GetDlgItem(button.id);
        if (!w) continue;
        w->SetWindowText(button.text);
        w->ShowWindow(SW_SHOW);
        w->EnableWindow(TRUE);
    }
    return TRUE;
}
