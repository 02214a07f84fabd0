#pragma once
// PGM 230, DID Digit Conversion Table: the number of DID digits received from the PBX (2,
// 3, 4, or 5 shown as "Check PGM 146") and a conversion of exactly four dial digits, one
// record read when shown and written by Apply. From MPB 2.2Aa the item belongs to PGM 146:
// the sheet refuses the page, and the page itself reads and writes nothing there.
#include <vector>

#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM230 = 199;  // DID Digit Conversion Table

inline constexpr int IDC_DID_DIGIT_COUNT = 1311;
inline constexpr int IDC_DID_CONVERSION = 1318;
inline constexpr int kDidConversionDigits = 4;

inline constexpr FormRow k230Rows[] = {
    {IDC_DID_DIGIT_COUNT, "DID Received Digit Number from PBX", nullptr, FieldCoding::Listed,
     "2|3|4|Check PGM 146", 2, 5},
};

inline constexpr const char* kDidConversionRefused = "You must enter 4 digits";
inline constexpr const char* kCheckPgm146 = "Check PGM146.";

class C230Page : public CFormPage {
public:
    C230Page();

    int RequestData() override;
    // The count, then the conversion's digits into their edit.
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;
    int Send(int op, const std::vector<int>& values) override;

private:
    // From 2.2Aa the item is PGM 146's: the notice, and nothing is sent.
    bool MovedToPgm146() const;

    CString m_digits;  // the conversion a write sends
};
