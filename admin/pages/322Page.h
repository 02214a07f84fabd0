#pragma once
// PGM 322, the networking attributes of a CO line range, and PGM 323, the centralized
// attendant table index, VPN CO group and CAS prefix code (below MPB 2.2Aa only): office
// systems only.
#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM322 = 312;  // Networking CO Line Attributes
inline constexpr UINT IDD_PGM323 = 313;  // Centralized Attendant & VPN CO Group Assignment

inline constexpr RangeHeader k322RangeHeader{RangeKind::CoLine, 1122, 1257, 1258};

// In the order of the reply's data. From MPB 2.2Ah the system still reports OutSend and
// OutTrans but takes 0 for them, and the CO type is written in their place.
inline constexpr FormRow k322Rows[] = {
    {1384, "NET CO Group", nullptr, FieldCoding::Index, nullptr, 0, 24},
    {1131, "NET CO OutSend", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1132, "NET CO OutTrans", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1559, "Net CO Type", nullptr, FieldCoding::Index, "PSTN|NET", 0, 0, nullptr, "2.2Ah"},
};

// The two lists of PGM 323; the CAS prefix code follows them, 8 DigitCodes.
inline constexpr FormRow k323Rows[] = {
    {1371, "CAS Num Table Index", nullptr, FieldCoding::Index, nullptr, 0, 71},
    {1177, "VPN CO Group", nullptr, FieldCoding::Index, nullptr, 0, 24},
};
inline constexpr int kCasPrefixCode = 1430;
inline constexpr int kCasPrefixLength = 8;

class C322Page : public CRangeFormPage {
public:
    C322Page() : CRangeFormPage(IDD_PGM322, k322Rows, k322RangeHeader) {}

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    int SendRange(int op, int from, int to, const std::vector<int>& values) override;
};

class C323Page : public CFormPage {
public:
    C323Page() : CFormPage(IDD_PGM323, k323Rows) {}

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int Send(int op, const std::vector<int>& values) override;

private:
    CByteArray m_prefix;  // what the next write sends after the lists
};
