#pragma once
// A list box whose items carry check boxes.
#include "ListBox.h"

class CCheckListBox : public CListBox {
public:
    // BS_AUTO3STATE lets SetCheck show the third state.
    void SetCheckStyle(UINT style);
    int GetCheck(int index) const;
    void SetCheck(int index, int check);
    // A disabled item shows its check but the operator cannot change it.
    void Enable(int index, BOOL enabled = TRUE);
    BOOL IsEnabled(int index) const;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
