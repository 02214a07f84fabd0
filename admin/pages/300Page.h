#pragma once
// PGM 300, Hotel Attributes Setting: the hotel attributes kept per payment bin 0 to 9.
// The page reads nothing when shown; choosing a bin in its list, or "Select", reads that
// bin, and Apply writes the five attribute lists and the payment method to the bin chosen.
#include <array>
#include <optional>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM300 = 302;  // Hotel Attributes Setting

inline constexpr int kBinList = 1429;
inline constexpr int kPaymentMethod = 1430;
inline constexpr int kSelectBin = 1431;
inline constexpr int kPaymentBins = 10;
inline constexpr int kPaymentMethodLength = 7;

// The attribute lists in the order of the record: editable drop-down lists of the
// numbers low to high, each travelling as itself, or of "ON" and "OFF", travelling as
// 1 and 0.
struct HotelAttribute {
    int id;
    const char* group;
    bool onOff;
    int low = 0, high = 0;
};
inline constexpr std::array<HotelAttribute, 5> k300Attributes = {{
    {1336, "Bath Alarm Timer", false, 1, 20},
    {1337, "Base Time in Room Rate", false, 0, 23},
    {1338, "Print CHK IN/OUT/Status Msg", true},
    {1339, "Echo Mode", true},
    {1344, "Toll Charge To Room", true},
}};

class C300Page : public CPropertyBasePage {
public:
    C300Page();

    // Reads nothing: a bin is read once it is chosen.
    int RequestData() override { return TRUE; }
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnBinChange();
    void OnSelectBin();
    void ReadBin(int bin);
    // The value a list writes: its entry's, or, with none shown because the value read
    // lay outside its entries, that value; none for typed text or an empty list.
    std::optional<int> ListValue(size_t attribute) const;

    // Per list, the value read that no entry stands for.
    std::array<std::optional<int>, k300Attributes.size()> m_unshown;
};
