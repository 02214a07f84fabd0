/*
 * Passes what is asked of a category window on to the sheet inside its CCaldraView, and keeps the
 * reply route on the page being shown. The sheet is looked up afresh through the active view each
 * time; while there is none, requests to it are skipped and FindPgmPage returns null. Page
 * switches and focus changes both set the route, so replies follow the operator between windows.
 */
#include "ChildFrame.h"

#include "CaldraView.h"
#include "PropertyBaseSheet.h"
#include "ReplyRoute.h"

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // Without the thick frame the operator cannot drag the window to another size.
    cs.style &= ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME);
    cs.style |= WS_BORDER;
    return CCategoryWindow::PreCreateWindow(cs);
}

CPropertyBaseSheet* CChildFrame::GetSheet() const {
    auto* view = dynamic_cast<CCaldraView*>(GetActiveView());
    return view ? view->GetSheet() : nullptr;
}

void CChildFrame::SelectPgm(int pgm) {
    auto* view = dynamic_cast<CCaldraView*>(GetActiveView());
    if (!view || !view->GetSheet()) return;
    view->SelectPgm(pgm);
    // Replies are for the page shown now: a category node or a PGM without a page keeps the last one.
    if (m_route) m_route->SetPage(view->GetSheet()->GetCategory(), view->GetSheet()->GetActivePgm());
}

ProgrammingPage* CChildFrame::FindPgmPage(int pgm) {
    CPropertyBaseSheet* sheet = GetSheet();
    return sheet ? sheet->FindPgmPage(pgm) : nullptr;
}

void CChildFrame::Reload() {
    if (CPropertyBaseSheet* sheet = GetSheet()) sheet->ReloadActivePage();
}

void CChildFrame::ShowHelp() {
    if (CPropertyBaseSheet* sheet = GetSheet()) sheet->ShowHelp();
}

void CChildFrame::OnSetFocus(CWnd* pOldWnd) {
    CCategoryWindow::OnSetFocus(pOldWnd);
    CPropertyBaseSheet* sheet = GetSheet();
    if (sheet && m_route) m_route->SetPage(sheet->GetCategory(), sheet->GetActivePgm());
}
