#pragma once
// PGM 104, Numbering Plan Type: one of eight plan types; writing one also gives the
// application's station number table that type's default numbering.
#include "shell/PropertyBasePage.h"

class C104Page : public CPropertyBasePage {
public:
    C104Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    // The type read or chosen, 1 to 8; 0 while neither has happened.
    int m_planType = 0;

protected:
    BOOL OnInitDialog() override;

private:
    void ShowPlanType();
};

inline constexpr const char* kPlanTypeReloadNotice =
    "After changing numbering plan type, you must reload all item related with numbering plan.(PGM105,106,107,190,191)";
