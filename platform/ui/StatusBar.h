#pragma once
// A status bar of panes: ID_SEPARATOR is the stretching message pane, the indicator ids
// show their short texts.
#include <vector>

#include "ControlBar.h"

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    int CommandToIndex(UINT id) const;
    int GetCount() const { return int(m_ids.size()); }

private:
    std::vector<UINT> m_ids;
};
