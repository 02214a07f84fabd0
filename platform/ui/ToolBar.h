#pragma once
// A toolbar from a toolbar template; a separator can be widened into room for a control
// (SetButtonInfo with TBBS_SEPARATOR and a width), into which a control created with
// the same id and the toolbar as parent goes.
#include "ControlBar.h"

class QToolBar;

inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;

class CToolBar : public CControlBar {
public:
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  RECT borders = RECT{}, UINT id = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);
    int GetCount() const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, RECT* rect) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    QToolBar* Bar() const;
};
