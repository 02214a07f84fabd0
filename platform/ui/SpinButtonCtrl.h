#pragma once
// Up-down buttons beside an edit (its buddy), stepping a number within a range.
#include "UiWnd.h"

class CSpinButtonCtrl : public CUiWnd {
public:
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int pos);  // the previous position; updates the buddy's number
    int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const { return m_buddy; }

private:
    CWnd* m_buddy = nullptr;
};
