#pragma once
// The main frame of a multi-document program: its client area holds child frames.
// Commands go to the active child first; the menu shown is the active child's when it
// has one; the title shows the active child's.
#include "FrameWnd.h"

class CMDIChildWnd;
class QMdiArea;

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIChildWnd* MDIGetActive() const;
    void MDIActivate(CWnd* child);
    void MDICascade();
    void MDITile();
    void MDINext();
    std::vector<CMDIChildWnd*> GetChildren() const;
    CFrameWnd* GetActiveFrame() override;
    QMdiArea* MdiArea() const { return m_area; }

    // The child frames' area fills the client area.
    BOOL Create(const char* title, DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = RECT{},
                CWnd* pParentWnd = nullptr, UINT nMenuId = 0) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

protected:
    QWidget* CreateHostWidget(const CREATESTRUCT& cs) override;
    UINT EffectiveMenuId() const override;

private:
    friend class CMDIChildWnd;
    void OnSubWindowActivated(QWidget* sub);
    // A hidden child in front hands its place to the shown child activated last, or to none.
    void OnChildHidden(CMDIChildWnd* child);
    QMdiArea* m_area = nullptr;
    HWND m_activeChild = nullptr;
};
