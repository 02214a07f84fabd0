#pragma once
// Push button, check box, radio button or group box.
#include "UiWnd.h"

class CButton : public CUiWnd {
public:
    int GetCheck() const;
    void SetCheck(int check);
    // Creates a push button at run time as a child of parent.
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
