/*
 * Catches Enter in the search field before dispatch and posts WM_SEARCH_ITEM to the main window;
 * everything else goes to CToolBar.
 */
#include "SearchToolBar.h"

#include "core/WinApp.h"

BOOL CSearchToolBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_searchEdit.GetSafeHwnd() &&
        pMsg->hwnd == m_searchEdit.GetSafeHwnd()) {
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_SEARCH_ITEM, 0, 0);
        return TRUE;
    }
    return CToolBar::PreTranslateMessage(pMsg);
}
