#pragma once
// Animation control: plays our looping busy animation whatever clip it is given.
#include "UiWnd.h"

class CAnimateCtrl : public CUiWnd {
public:
    BOOL Open(UINT resourceId);
    BOOL Open(const char* fileName);
    // repeat -1 loops without end.
    BOOL Play(UINT from = 0, UINT to = UINT(-1), UINT repeat = UINT(-1));
    BOOL Stop();
    BOOL Close();
    bool IsPlaying() const;
};
