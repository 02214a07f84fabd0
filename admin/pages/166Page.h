#pragma once
// PGM 166, CO-to-CO COS: the class of service of CO-to-CO connections by day and by
// night or weekend, each 1 to 7.
#include "SystemBaseIds.h"
#include "shell/FormPage.h"

inline constexpr FormRow k166Rows[] = {
    {1130, "Day COS", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 7},
    {1131, "Night/Weekend COS", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 7},
};

class C166Page : public CFormPage {
public:
    C166Page() : CFormPage(IDD_PGM166, k166Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override;
};
