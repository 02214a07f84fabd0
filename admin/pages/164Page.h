#pragma once
// PGM 164, Attendant Assignment: the system attendant station and up to four main
// attendants, changed on the page and written together by Apply. From MPB 2.2Ba an
// attendant is a station of the numbering plan or the characters of another number,
// each behind its marker; below it every attendant is a station. Stations are read as
// packed decimal and written in binary.
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM164 = 165;  // Attendant Assignment
inline constexpr int k164SystemAttendant = 1166;
inline constexpr int k164Attendants = 1167;
inline constexpr int k164Change = 1122;
inline constexpr int k164Add = 1123;
inline constexpr int k164Remove = 1124;

inline constexpr int kMostAttendants = 4;
inline constexpr const char* kAttendantsFull = "You can add only four attendant";
inline constexpr const char* kAttendantExists = "Station number already exists";

class CListBox;

class C164Page : public CPropertyBasePage {
public:
    C164Page();

    int RequestData() override;
    int OnReceiveData() override;
    // The system attendant, then each attendant: from 2.2Ba a station of the numbering
    // plan as 0xEE and its number, any other as 0xEF, its characters and 0, and the end
    // marker 0xED (0xED00 after characters); below 2.2Ba the numbers alone.
    int ApplyData() override;

    int m_systemAttendant = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListBox* Attendants() const;
    // "Change": a station of the numbering plan only; nothing is written before Apply.
    void ChangeSystemAttendant();
    // "Add": any number not listed yet, while fewer than four are.
    void AddAttendant();
};
