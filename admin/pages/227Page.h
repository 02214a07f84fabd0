#pragma once
// PGM 227, Authorization Code Table: the system's 5-digit authorization codes, numbered
// from 1 (600, 164, 300, 128 or 1000 by the raw system category code). One code at a
// time: the operator chooses its number and reads it with "Select Code"; "Enter New Auth
// Code" (through "Enter Digit") and "Delete Value" write it at once. Nothing is read when
// shown and Apply writes nothing. The code is shown in an edit of the page rather than a
// list row, so the page uses the entry-table family's dialog but not its list.
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM227 = 196;  // Authorization Code Table

inline constexpr int IDC_AUTH_CODE_NUMBER = 1165;
inline constexpr int IDC_AUTH_SELECT_CODE = 1305;
inline constexpr int IDC_AUTH_DELETE_VALUE = 1124;
inline constexpr int IDC_AUTH_CODE_DIGITS = 1306;
inline constexpr int IDC_AUTH_ENTER_NEW_CODE = 1307;
inline constexpr int kAuthCodeDigits = 5;

inline constexpr const char* kSelectCodeIndex = "Select code index";
inline constexpr const char* kAuthCodeLength = "You must enter 5 digit";

// The codes of the connected system, by its raw category code.
constexpr int AuthCodeCount(int rawCategory) {
    switch (rawCategory) {
        case 32: return 164;
        case 48: return 300;
        case 64: return 128;
        case 96:
        case 112: return 1000;
        default: return 600;
    }
}

class C227Page : public CPropertyBasePage {
public:
    C227Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

    // The code number of the last reply, which the writes go to; 0 before any.
    int CodeNumber() const { return m_code; }

protected:
    BOOL OnInitDialog() override;

private:
    void OnSelectCode();
    void OnEnterNewCode();
    void OnDeleteValue();
    void EnableWrites(BOOL enable);

    int m_code = 0;
};
