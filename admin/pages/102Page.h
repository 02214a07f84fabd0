#pragma once
// PGM 102, WTIB Port Number Assignment: the number of WTIB ports, in steps of 8.
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/FormPage.h"

inline constexpr FormRow k102Rows[] = {
    {IDC_WTIB_PORT, "WTIB Port Number", "#:idd102_static_wtib_port_number", FieldCoding::Listed, nullptr, 8, 192,
     nullptr, nullptr, nullptr, 8},
};

class C102Page : public CFormPage {
public:
    C102Page();

    // An entry chosen is written even before a read: the count is the operator's choice.
    int ApplyData() override;

    // The entry shown, -1 for none; entry i stands for 8 x (i + 1) ports.
    int PortIndex() const;

protected:
    BOOL OnInitDialog() override;
    int Send(int operation, const std::vector<int>& values) override;
    // 8 to 80 on VARO-S, 8 to 192 on the other models.
    int ListHigh(const FormRow& row) const override;
};
