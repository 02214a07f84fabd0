#pragma once
// PGM 155, Board Attributes: the R2 CRC check of the DCOB board in a chosen rack slot.
// Nothing is read when the page is shown: choosing a slot reads that board, and Apply
// writes it when the slot holds a DCOB. The system has the item from MPB 2.2Ah on.
#include "shell/PropertyBasePage.h"

class C155Page : public CPropertyBasePage {
public:
    C155Page();

    // Reads nothing: a board is read when its slot is chosen.
    int RequestData() override { return TRUE; }
    int OnReceiveData() override;
    int ApplyData() override;

    int m_slot = -1;      // position in the slot list: slot m_slot + 1
    int m_r2Crc = -1;     // 0 DISABLE, 1 ENABLE
    int m_readSlot = 0;   // the slot the last reply was for; 0 none
    int m_r2CrcRead = -1; // the byte read when the list has no entry for it

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool Available() const;
    void OnSlotChosen();
};

inline constexpr const char* kBoardAttributesVersionMessage = "This feature is available from MPB 2.2Ah!!\n";
