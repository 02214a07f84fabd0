#pragma once
// PGM 100, Location Information: the nation code, chosen from the nations of 100.dat,
// and the customer site name; read when shown, written together by Apply.
#include <memory>

#include "shell/DataTable.h"
#include "shell/PropertyBasePage.h"

class C100Page : public CPropertyBasePage {
public:
    C100Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    int m_nation = -1;        // the combo's selection
    CString m_siteName;
    int m_nationValue = -1;   // the 100.dat value of the code last read or written

    static constexpr int kLongestSiteName = 23;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CDataTable> m_nations;
};

// 100.dat holds a nation code as the decimal number written with the code's hex digits
// (0x0082 is 82). One code breaks the rule: 0xB27F reads as 2855, and 2855 is written
// as 0x0B27 (which of the two the system expects on a write is not known).
int NationValueOfCode(unsigned code);
WORD NationCodeOfValue(int value);

inline constexpr const char* kNationQuestion =
    "Notice! Check your DB Protection on MPB by DIP switch 8. If DB is protected, you can't change the nation "
    "code.\nBut the site name will be changed if you want to change the site name with PGM 100.";
