#pragma once
// PGM 324, the network numbering plan table: 72 bins on an office system. The page reads
// nothing when shown; "Select Bin Number" reads the bin chosen into the page's fields,
// Apply writes it and "Delete" clears it. A bin's record grows with the MPB version
// (digit repeat from 2.1Aa, four addresses read from 2.2Ah and written from 2.2Ba, the
// net CO type from 2.2Ba), and its address part is a calling number or IP addresses, as
// its selector says.
#include <optional>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM324 = 314;  // Network Numbering Plan Table

inline constexpr int kPlanBinList = 1392;
inline constexpr int kPlanSelectBin = 1391;
inline constexpr int kPlanDelete = 1393;
inline constexpr int kPlanCode = 1385;
inline constexpr int kPlanNetCoGroup = 1429;
inline constexpr int kPlanSystemUsage = 1389;
inline constexpr int kPlanNetCoType = 1559;
inline constexpr int kPlanCallingNumber = 1386;
inline constexpr int kPlanAddresses[] = {1388, 1555, 1556, 1557};
inline constexpr int kPlanAlternateDialBin = 1387;
inline constexpr int kPlanDestination = 1390;
inline constexpr int kPlanDigitRepeat = 1532;

inline constexpr int kPlanBins = 72;
inline constexpr int kPlanCodeLength = 16;
inline constexpr int kPlanNumberLength = 16;
inline constexpr int kPlanDialBinLength = 4;

class C324Page : public CPropertyBasePage {
public:
    C324Page();

    // Reads nothing: a bin is read when chosen.
    int RequestData() override { return TRUE; }
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnSelectBin();
    void OnDelete();
    void OnSystemUsageChosen();

    int SelectedBin() const;
    bool HasNetCoType() const;
    // Whether the address part is IP addresses rather than a calling number, by the
    // selector the read and the write use: the net CO type from 2.2Ba, the system usage
    // below.
    bool AddressesSelected() const;
    void EnableAddressPart(bool addresses);
    // The list's position, else the value read while none is chosen, else 255.
    int ListValue(int id, const std::optional<int>& read) const;
    void ClearAddresses();

    std::optional<int> m_repeatRead;  // a value the list has no entry for, kept to write back
    std::optional<int> m_typeRead;
};
