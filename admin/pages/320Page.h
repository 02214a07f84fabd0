#pragma once
// PGM 320 and 321, the networking basic and supplementary attributes: forms read when
// shown and written by Apply, on office systems only. 321 carries two IP addresses and
// a recall timer that no form row codes; the page keeps them beside its rows.
#include "shell/FormPage.h"

class CLogonState;

inline constexpr UINT IDD_PGM320 = 310;  // Networking Basic Attributes
inline constexpr UINT IDD_PGM321 = 311;  // Networking Supplementary Attributes

// In the order of the item's data; Net CC Retain Mode from MPB 2.2Bc.
inline constexpr FormRow k320Rows[] = {
    {1372, "Network Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1373, "Network Retry Count", nullptr, FieldCoding::Number, nullptr, 0, 99},
    {1374, "Network CNIP Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1375, "Network CONP Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1376, "Network Signal Method", nullptr, FieldCoding::Flag, "FAC|UUS"},
    {1377, "CAS Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1378, "VPN Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1575, "Net CC Retain Mode", nullptr, FieldCoding::Index, "OFF|ON", 0, 0, nullptr, "2.2Bc"},
};

// The rows of PGM 321: the mode and the two ports travel as the request's own
// arguments, the duration among the bytes between the two addresses.
inline constexpr FormRow k321Rows[] = {
    {1379, "Network Transfer Mode", nullptr, FieldCoding::Flag, "RERT|JOIN"},
    {1380, "TCP Port", nullptr, FieldCoding::Number, nullptr, 0, 9999},
    {1381, "UDP Port", nullptr, FieldCoding::Number, nullptr, 0, 9999},
    {1383, "Duration of BLF status", nullptr, FieldCoding::Number, nullptr, 1, 20},
};
inline constexpr int kBlfManagerIp = 1382;
inline constexpr int kMulticastIp = 1384;
inline constexpr int kRecallTimer = 1385;
inline constexpr int kRecallTimerLength = 3;

// Whether a networking page may read: on an office system; a hotel system is told the
// page is not for it, and a system of no known category is not asked.
bool NetworkPageReads(const CLogonState& logon);

class C320Page : public CFormPage {
public:
    C320Page() : CFormPage(IDD_PGM320, k320Rows) {}

    int RequestData() override;

protected:
    int Send(int op, const std::vector<int>& values) override;
};

class C321Page : public CFormPage {
public:
    C321Page() : CFormPage(IDD_PGM321, k321Rows) {}

    int RequestData() override;
    int OnReceiveData() override;
    // The rows, then the recall timer, 1 to 300.
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int Send(int op, const std::vector<int>& values) override;

private:
    int m_recallTimer = 0;  // what the next write sends
};
