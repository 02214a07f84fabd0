#pragma once
// IP address entry: four fields of 0 to 255.
#include "UiWnd.h"

class CIPAddressCtrl : public CUiWnd {
public:
    void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3);
    void SetAddress(DWORD address);  // f0 in the high byte
    // The number of fields that are not blank.
    int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const;
    int GetAddress(DWORD& address) const;
    void ClearAddress();
    BOOL IsBlank() const;
};
