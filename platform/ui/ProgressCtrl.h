/*
 * Declares a progress bar control whose SetPos, OffsetPos, SetStep and StepIt return the value
 * from before the call.
 */
#pragma once
// Progress bar.
#include "UiWnd.h"

class CProgressCtrl : public CUiWnd {
public:
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);  // the previous position
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
};
