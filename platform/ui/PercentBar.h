#pragma once
// A percentage bar: filled to position / range, "n%" centred over it. Setting the value it
// already has does not repaint; a value above the range fills it.
#include "UiWnd.h"

class CPercentBar : public CUiWnd {
public:
    // Range and position 0 after; repaints at once.
    void SetRange(int range);
    void SetPos(int value);
    int GetRange() const;
    int GetPos() const;
    // The percentage shown: position x 100 / range, 0 for an empty range.
    int GetPercent() const;
    // How often the bar has painted itself.
    int PaintCount() const;
};
