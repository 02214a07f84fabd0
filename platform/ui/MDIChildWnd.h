#pragma once
// A child frame inside an MDI frame, with its own views and, optionally, its own menu.
// Without WS_THICKFRAME, WS_MAXIMIZEBOX and WS_MINIMIZEBOX in its style it cannot be
// resized, maximised or minimised.
#include "FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
public:
    BOOL Create(const char* title, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                const RECT& rect = RECT{}, CMDIFrameWnd* pParentWnd = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwStyle = WS_CHILD | WS_OVERLAPPEDWINDOW,
                   CWnd* pParentWnd = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    // bActivate tells whether this child becomes active or stops being so.
    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void ActivateFrame(int nCmdShow = -1) override;
    void InitialUpdateFrame(BOOL bMakeVisible = TRUE) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Sizes the child around its views; a fixed child keeps that size.
    void FitToContent();

protected:
    QWidget* CreateHostWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
