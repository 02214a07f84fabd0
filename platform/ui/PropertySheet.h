#pragma once
// A property sheet: a tab per page, in the order the pages were added, and the buttons
// OK, Cancel and Apply (ID_APPLY_NOW) below. A page is built with the sheet and
// initialised (OnInitDialog) when it is first shown. Modal (DoModal) or modeless
// (Create); a modeless sheet keeps its buttons hidden until shown by its owner.
#include <vector>

#include "PropertyPage.h"
#include "TabCtrl.h"
#include "UiWnd.h"

class QTabWidget;

class CPropertySheet : public CUiWnd {
public:
    explicit CPropertySheet(const char* caption = "", CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // The sheet does not own its pages; they must outlive it (keep them as members).
    void AddPage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    CTabCtrl* GetTabControl() const;
    void SetTitle(const char* caption);

    virtual int DoModal();
    // Modeless; with a parent that takes children (a view), the sheet becomes its child.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = DWORD(-1), DWORD dwExStyle = 0);
    // After the window and its first page exist.
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    // Presses OK, Cancel or Apply as the operator would.
    void PressButton(int id);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    BOOL DestroyWindow() override;

    bool IsModal() const { return m_bModal; }
    int GetModalResult() const { return m_nModalResult; }
    // The id under which ScriptedDialogs sees modal sheets.
    static constexpr UINT kTemplateId = 0x5EE7;

private:
    friend class CPropertyPage;
    void PageModified();
    void ForgetPage(CPropertyPage* page);
    bool Build(QWidget* host, bool modal);
    void OnTabChanged(int index);
    void Activate(int index);
    bool LeaveActive();
    void ApplyAll();

    CString m_caption;
    UINT m_startPage;
    std::vector<CPropertyPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
    int m_active = -1;
    bool m_bModal = false;
    int m_nModalResult = -1;
    bool m_programmatic = false;
};
