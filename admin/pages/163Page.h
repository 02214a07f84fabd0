#pragma once
// PGM 163, Alarm Attributes: how the system's alarm contact behaves, four lists of two
// words each.
#include "SystemBaseIds.h"
#include "shell/FormPage.h"

// In the order of the item's data.
inline constexpr FormRow k163Rows[] = {
    {1163, "Alarm Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1164, "Alarm Contact Type", nullptr, FieldCoding::Flag, "CLOSE|OPEN"},
    {1165, "Alarm Mode", nullptr, FieldCoding::Flag, "ALARM|BELL"},
    {1166, "Alarm Signal Mode", nullptr, FieldCoding::Flag, "RPT|ONCE"},
};

class C163Page : public CFormPage {
public:
    C163Page() : CFormPage(IDD_PGM163, k163Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override;
};
