#pragma once
// IP address entry: four fields of 0 to 255.
#include "UiWnd.h"
#include "core/CString.h"

// Four numbers of 0 to 255 parted by dots, and nothing else.
bool IsDottedAddress(const CString& text);

class CIPAddressCtrl : public CUiWnd {
public:
    void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3);
    void SetAddress(DWORD address);  // f0 in the high byte
    // The number of fields that are not blank. A field the address cannot hold reads as
    // 255 (above it) or 0: check IsValidAddress first.
    int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const;
    int GetAddress(DWORD& address) const;
    void ClearAddress();
    BOOL IsBlank() const;
    // Four numbers of 0 to 255, or four blank fields (0.0.0.0). A field can hold a
    // number above 255 or be left blank beside others: no address the system can take.
    BOOL IsValidAddress() const;
};
