#pragma once
// A bar docked at an edge of a frame. This base is a docking window that hosts one
// child window (a dialog created with the bar as parent), with a title, a close button
// that hides it, and floating by double-click on its title.
#include "UiWnd.h"

class CFrameWnd;

class CControlBar : public CUiWnd {
public:
    virtual BOOL Create(CFrameWnd* frame, const char* title, UINT id, DWORD dwStyle = CBRS_LEFT);
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style) { m_barStyle = style; }
    BOOL IsFloating() const;
    BOOL IsVisible() const { return IsWindowVisible(); }
    CFrameWnd* GetDockingFrame() const { return m_frame; }
    void AdoptChild(QWidget* child) override;

protected:
    CFrameWnd* m_frame = nullptr;
    DWORD m_barStyle = 0;
    DWORD m_dockStyle = 0;
};
