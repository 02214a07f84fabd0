#pragma once
// PGM 177, SMDR Attributes: how the system saves and prints call details, what counts
// as a long-distance call, digit hiding, the currency, the cost per metering pulse and
// up to five long-distance codes.
#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM177 = 178;  // SMDR Attributes
inline constexpr int k177Currency = 1195;
inline constexpr int k177Cost = 1196;
inline constexpr int k177Codes = 1199;
inline constexpr int k177AddCode = 1200;
inline constexpr int k177ChangeCode = 1201;
inline constexpr int k177RemoveCode = 1202;

// Bytes 1 to 11 of the record, in its order.
inline constexpr FormRow k177Rows[] = {
    {1187, "SMDR Save Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1188, "SMDR Print Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1189, "SMDR Record Call Type", nullptr, FieldCoding::Flag, "LD CALL|ALL CALL"},
    {1190, "SMDR Long Dist. Call Dig. Counter", nullptr, FieldCoding::Listed, nullptr, 7, 15},
    {1192, "Print Incoming Call", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1193, "Print Lost Call", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1191, "Records in detail", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1194, "SMDR Dial Digit Hidden", nullptr, FieldCoding::Index, nullptr, 0, 9},
    {1197, "SMDR Fraction", nullptr, FieldCoding::Index, nullptr, 0, 5},
    {1121, "SMDR Start TMR", nullptr, FieldCoding::Number, nullptr, 0, 250},
    {1198, "SMDR Hidden Dgt", nullptr, FieldCoding::Index, "LEFT|RIGHT"},
};

inline constexpr int kCurrencyLength = 3;
inline constexpr int kCostLength = 6;
inline constexpr int kMostLongDistanceCodes = 5;

class CListBox;

class C177Page : public CFormPage {
public:
    C177Page();

    // The rows, then the currency, the cost's characters and the long-distance codes.
    int OnReceiveData() override;
    // The whole record of 25 bytes; refused, nothing sent, for a cost that is not six
    // digits or a start timer out of range.
    int ApplyData() override;

    CString m_currency;
    CString m_cost;

protected:
    int Send(int op, const std::vector<int>& values) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListBox* Codes() const;
    // "Add" and "Change": the code typed, checked; none when refused or cancelled.
    std::optional<CString> AskCode(const CString& preset);
    void AddCode();
    void ChangeCode();
};
