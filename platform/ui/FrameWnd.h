#pragma once
// A frame window: menu bar from a menu template, toolbars, a status bar, docking bars
// and views in its client area. Menu and toolbar commands arrive as WM_COMMAND and go
// to the active view first, then to the frame; update handlers enable and check them.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "UiWnd.h"

class CView;
class CControlBar;
class CDocument;
class QMainWindow;
class QAction;

inline constexpr int CW_USEDEFAULT = int(0x80000000);

struct CREATESTRUCT {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = 0;
    DWORD dwExStyle = 0;
    CString lpszName;
};
using LPCREATESTRUCT = CREATESTRUCT*;

class CFrameWnd : public CUiWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Title from the string resource, menu from the menu template of the id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(const char* title, DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = RECT{},
                        CWnd* pParentWnd = nullptr, UINT nMenuId = 0);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // After the window exists; -1 makes creation fail.
    virtual int OnCreate(LPCREATESTRUCT cs);

    void SetMenu(UINT nMenuId);
    UINT GetMenuId() const { return m_nMenuId; }
    void SetTitle(const char* title);
    CString GetTitle() const { return m_strTitle; }
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // The document behind the frame's views, kept for the frame's life.
    void SetDocument(std::unique_ptr<CDocument> document);
    CDocument* GetActiveDocument() const { return m_document.get(); }

    // The frame owns its views; the first becomes the active one.
    CView* CreateView(std::unique_ptr<CView> view);
    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view) { m_activeView = view; }
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Runs the views' OnInitialUpdate and shows the frame.
    virtual void InitialUpdateFrame(BOOL bMakeVisible = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    void RecalcLayout(BOOL bNotify = TRUE);

    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* bar, UINT nDockBarId = 0);
    void ShowControlBar(CControlBar* bar, BOOL bShow, BOOL bDelay = FALSE);
    void SetMessageText(const char* text);
    void SetStatusBar(CControlBar* bar) { m_statusBar = bar; }

    // Asks every menu item's and toolbar button's update handler now.
    void UpdateCommandUI();
    // Runs a command as the menu would.
    void Command(UINT id) { SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0); }
    bool IsCommandEnabled(UINT id);
    bool IsCommandChecked(UINT id);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;
    void OnClose() override;
    BOOL DestroyWindow() override;
    void AdoptChild(QWidget* child) override;

    // Layer use: the Qt main window (null for an MDI child) and the client area.
    QMainWindow* MainWindow() const;
    QWidget* ClientArea() const { return m_client; }
    // Toolbar buttons register their actions here so updates reach them.
    void AddCommandAction(UINT id, QAction* action);

protected:
    virtual QWidget* CreateHostWidget(const CREATESTRUCT& cs);
    // The menu of the frame as shown now (an MDI frame shows its active child's).
    virtual UINT EffectiveMenuId() const { return m_nMenuId; }
    void RebuildMenuBar();
    void UpdateAction(QAction* action);

    CString m_strTitle;
    UINT m_nIDResource = 0;
    UINT m_nMenuId = 0;
    QWidget* m_client = nullptr;

private:
    std::vector<std::unique_ptr<CView>> m_views;
    std::unique_ptr<CDocument> m_document;
    CView* m_activeView = nullptr;
    CControlBar* m_statusBar = nullptr;
    std::multimap<UINT, QAction*> m_actions;
    // The menu the menu bar was last made from.
    std::optional<UINT> m_menuBarMenuId;
    DWORD m_dockStyle = 0;
};

namespace platform {
// Runs the program's message loop; closing the main frame ends it.
int RunMessageLoop();
bool InMessageLoop();
// Deletes a window object once the current message has been handled: for a window that
// ends its own life from one of its handlers.
void DeleteLater(std::unique_ptr<CWnd> wnd);
}  // namespace platform
