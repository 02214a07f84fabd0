#pragma once
// PGM 101, RACK Slot Assignment: the board type and logical port of each rack slot.
// The read is answered by every slot; a write sends the selected slot.
#include <array>
#include <memory>

#include "shell/PropertyBasePage.h"

class CDataTable;

class C101Page : public CPropertyBasePage {
public:
    // VARO-L's rack; smaller models use the first 12 or 27.
    static constexpr int kMaxSlots = 54;

    C101Page();
    ~C101Page() override;

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    // Per slot (slot number - 1): what was last read or written, -1 while unknown.
    std::array<int, kMaxSlots> m_boardType;
    std::array<int, kMaxSlots> m_port;
    int m_selectedSlot = -1;  // list index
    int m_portField = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSlotSelected();
    void OnBoardTypeChosen();
    // The slot's stored board type and port shown in the controls.
    void ShowSlot(int index);
    int ChosenBoardType() const;

    std::unique_ptr<CDataTable> m_boardTypes;  // 101.dat of the model
};
