/*
 * Builds a window of tabs and buttons around a list of pages and moves between them. DoModal and
 * Create both go through Build; after that a tab click arrives in OnTabChanged and a button in
 * OnCommand. A page is asked through LeaveActive before it is left and entered through Activate.
 * The order of m_pages matches the order of the tabs, and m_active is the index of the page last
 * activated, or -1. m_programmatic marks tab changes made by the sheet itself, which OnTabChanged
 * ignores.
 */
#include "PropertySheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ControlFactory.h"
#include "DialogTemplate.h"
#include "HostWidgets.h"
#include "ModalHooks.h"
#include "core/WinApp.h"

using namespace platform::detail;

CPropertySheet::CPropertySheet(const char* caption, CWnd* pParentWnd, UINT iSelectPage)
    : m_caption(caption), m_startPage(iSelectPage) {
    m_pParentWnd = pParentWnd;
}

CPropertySheet::~CPropertySheet() {
    // Pages still listed are alive: a page leaves the list when it is destroyed.
    for (CPropertyPage* p : m_pages) p->m_sheet = nullptr;
    m_tabs = nullptr;
    ReleaseWidget();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page) return;
    page->m_sheet = this;
    page->SetParentWnd(this);
    m_pages.push_back(page);
    // Before Build there are no tabs, so the page is only listed; Build passes it through here
    // again to make its window.
    if (!m_tabs) return;
    auto* host = new QWidget;
    // When BuildWindow answers false the page still gets a bare host and a tab, so tab indexes
    // keep matching m_pages.
    if (!page->BuildWindow(host)) {
        page->AttachWidget(host, true);
        page->CreateHandle();
    }
    m_tabs->addTab(host, TabText(page->GetCaption().c_str()));
}

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[size_t(index)];
    m_pages.erase(m_pages.begin() + index);
    // The list and m_active are put right before the window goes, because its tab goes with it and
    // OnTabChanged may run. Removing page 0 while page 2 is active makes m_active 1, the index the
    // current tab moves to, so that page is not activated again.
    if (m_active == index) m_active = -1;
    else if (m_active > index) --m_active;
    page->m_sheet = nullptr;
    page->m_initialized = false;
    page->DestroyWindow();
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return (index >= 0 && index < GetPageCount()) ? m_pages[size_t(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)] == page) return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    if (m_active >= 0) return GetPage(m_active);
    // With no active page, as before Build, this is the page the sheet is set to open on.
    return GetPage(int(m_startPage));
}

CTabCtrl* CPropertySheet::GetTabControl() const { return static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL)); }

void CPropertySheet::SetTitle(const char* caption) {
    m_caption = caption;
    if (GetWidget() && GetWidget()->isWindow()) GetWidget()->setWindowTitle(m_caption.toQString());
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_tabs) {
        // Not built yet: Build opens the sheet on this page.
        m_startPage = UINT(index);
        return TRUE;
    }
    if (index == m_active) return TRUE;
    if (!LeaveActive()) return FALSE;
    m_programmatic = true;
    m_tabs->setCurrentIndex(index);
    m_programmatic = false;
    // OnTabChanged skipped the change made under m_programmatic, so the page is activated here.
    // The old page has already agreed to be left, and must not be asked twice.
    if (m_active != index) Activate(index);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

bool CPropertySheet::Build(QWidget* host, bool modal) {
    AttachWidget(host, true);
    CreateHandle();
    m_bModal = modal;
    // -1 means not ended yet; DoModal tests for it before it starts the loop.
    m_nModalResult = -1;
    m_ending = false;
    if (host->isWindow()) host->setWindowTitle(m_caption.toQString());

    auto* lay = new QVBoxLayout(host);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setSpacing(8);
    m_tabs = new QTabWidget(host);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->tabBar()->setExpanding(false);
    lay->addWidget(m_tabs);

    auto tab = std::make_unique<CTabCtrl>();
    tab->SetControlIdentity(AFX_IDC_TAB_CONTROL, this);
    tab->AttachWidget(m_tabs->tabBar(), false);
    AddControl(AFX_IDC_TAB_CONTROL, std::move(tab));

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    using platform::dlg::Button;
    using platform::dlg::DefButton;
    for (const platform::ControlTemplate& c : {DefButton(IDOK, "OK"), Button(IDCANCEL, "Cancel"),
                                               Button(ID_APPLY_NOW, "&Apply"), Button(IDHELP, "Help")}) {
        CUiWnd* b = CreateControl(*this, host, c);
        b->GetWidget()->setMinimumWidth(UnitsFor(host).X(50));
        row->addWidget(b->GetWidget());
        // A modeless sheet shows no buttons of its own unless its owner shows them.
        if (c.id == IDHELP || !modal) b->GetWidget()->hide();
    }
    // Nothing has been changed yet; PageModified enables Apply once a page calls SetModified.
    GetDlgItem(ID_APPLY_NOW)->EnableWindow(FALSE);
    lay->addLayout(row);
    InstallKeyHook(host, this);

    std::vector<CPropertyPage*> pages;
    // AddPage appends to m_pages, so the list is emptied first or the pages would be listed twice.
    pages.swap(m_pages);
    for (CPropertyPage* p : pages) AddPage(p);
    // Connected only after the pages are in, since QTabWidget already reports a current tab when
    // the first one is added.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, Life(), [this](int i) { OnTabChanged(i); });

    // A start page past the end opens the first one: 5 with three pages gives 0.
    int start = int(m_startPage) < GetPageCount() ? int(m_startPage) : 0;
    if (GetPageCount()) {
        m_programmatic = true;
        m_tabs->setCurrentIndex(start);
        m_programmatic = false;
        Activate(start);
    }
    return true;
}

void CPropertySheet::OnTabChanged(int index) {
    if (m_programmatic || index < 0 || index == m_active) return;
    if (!LeaveActive()) {
        // The tab bar has already switched by now, so a refusal has to switch it back.
        m_programmatic = true;
        m_tabs->setCurrentIndex(m_active);
        m_programmatic = false;
        return;
    }
    if (auto* tab = dynamic_cast<CUiWnd*>(GetTabControl())) {
        NMHDR hdr;
        tab->NotifyOwnerEx(&hdr, TCN_SELCHANGE);
    }
    // The owner's handler for TCN_SELCHANGE may have destroyed the window or removed pages, so
    // both are checked again.
    if (m_tabs && index < GetPageCount()) Activate(index);
}

void CPropertySheet::Activate(int index) {
    m_active = index;
    CPropertyPage* page = GetPage(index);
    if (!page) return;
    if (!page->m_initialized) {
        // Set before the call, so that a page switch made inside OnInitDialog cannot initialise
        // the page a second time.
        page->m_initialized = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

bool CPropertySheet::LeaveActive() {
    CPropertyPage* page = m_active >= 0 ? GetPage(m_active) : nullptr;
    // A page that was not shown yet has nothing to check and can be left.
    return !page || !page->m_initialized || page->OnKillActive();
}

void CPropertySheet::ApplyAll() {
    // Pages not shown yet are skipped. One whose OnApply answers FALSE stays modified, which keeps
    // Apply enabled.
    for (CPropertyPage* p : m_pages)
        if (p->m_initialized && p->OnApply()) p->m_modified = false;
    PageModified();
}

// Called from the page's destructor: corrects the indexes as RemovePage does, but leaves the page
// itself alone.
void CPropertySheet::ForgetPage(CPropertyPage* page) {
    int i = GetPageIndex(page);
    if (i < 0) return;
    m_pages.erase(m_pages.begin() + i);
    if (m_active == i) m_active = -1;
    else if (m_active > i) --m_active;
}

void CPropertySheet::PageModified() {
    bool any = false;
    for (CPropertyPage* p : m_pages) any = any || p->m_modified;
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(any);
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

int CPropertySheet::DoModal() {
    // A sheet that already has a window, modal or not, cannot be run again.
    if (GetWidget()) return -1;
    auto* host = new DialogHost(this, OwnerWidget(m_pParentWnd));
    host->setWindowModality(Qt::ApplicationModal);
    Build(host, true);
    OnInitDialog();
    // OnInitDialog may already have called EndDialog; then no loop runs, but ModalEnded is still
    // called with the result.
    if (m_nModalResult == -1 && GetWidget()) {
        host->adjustSize();
        CenterWindow();
        ModalStarting(*this, kTemplateId);
        // Tested again because an observer that answers before the loop may have ended the sheet
        // in ModalStarting.
        if (m_nModalResult == -1) host->exec();
    }
    int result = m_nModalResult;
    ModalEnded(*this, kTemplateId, result);
    host->Detach();
    DestroyWindow();
    m_bModal = false;
    return result;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD) {
    if (GetWidget()) return FALSE;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    auto* parentUi = dynamic_cast<CUiWnd*>(m_pParentWnd);
    // The default style of -1 has all bits set, WS_CHILD among them, so it is ruled out before the
    // bit is tested.
    const bool child = dwStyle != DWORD(-1) && (dwStyle & WS_CHILD) && parentUi && parentUi->GetWidget();
    QWidget* host = child ? new QWidget : static_cast<QWidget*>(new DialogHost(this, OwnerWidget(m_pParentWnd)));
    Build(host, false);
    if (child) parentUi->AdoptChild(host);
    OnInitDialog();
    if (GetWidget()) {
        host->adjustSize();
        if (!child && (dwStyle == DWORD(-1) || (dwStyle & WS_VISIBLE))) host->show();
    }
    return TRUE;
}

BOOL CPropertySheet::DestroyWindow() {
    // Each page that goes takes its tab and moves the current one: no page is left or
    // shown for that, so none is checked (a box each) or made on the way out.
    m_programmatic = true;
    for (CPropertyPage* p : m_pages) {
        // The pages stay listed, so a sheet opened again initialises them afresh.
        p->m_initialized = false;
        p->DestroyWindow();
    }
    m_programmatic = false;
    if (auto* host = dynamic_cast<DialogHost*>(GetWidget())) host->Detach();
    // With m_tabs null, AddPage and SetActivePage go back to only recording what Build will use.
    m_tabs = nullptr;
    m_active = -1;
    return CUiWnd::DestroyWindow();
}

void CPropertySheet::EndDialog(int nResult) {
    // Stored before the host is ended, as DoModal takes its result from here.
    m_nModalResult = nResult;
    if (m_bModal) m_ending = true;
    EndHost(GetWidget(), m_bModal, nResult);
}

void CPropertySheet::PressButton(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0); }

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // CUiWnd gets the command first; the sheet's own handling runs only if it was not taken there.
    if (CUiWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(DWORD(wParam)) != BN_CLICKED) return FALSE;
    switch (LOWORD(DWORD(wParam))) {
    case IDOK:
        // A page that refuses to be left keeps the sheet open, with nothing applied.
        if (!LeaveActive()) return TRUE;
        ApplyAll();
        EndDialog(IDOK);
        return TRUE;
    case IDCANCEL:
        // Cancel does not ask the active page, so invalid input cannot hold the sheet open; the
        // pages shown so far get OnReset.
        for (CPropertyPage* p : m_pages)
            if (p->m_initialized) p->OnReset();
        EndDialog(IDCANCEL);
        return TRUE;
    case ID_APPLY_NOW:
        if (LeaveActive()) ApplyAll();
        return TRUE;
    default: return FALSE;
    }
}

// Closing the window takes the same path as Cancel, OnReset included.
void CPropertySheet::OnClose() { PressButton(IDCANCEL); }
