#pragma once
// PGM 165, Auto Attendant DVU Annc.#: the DVU announcement the auto attendant plays
// (0 to 70) and whether the auto attendant is used.
#include "shell/FormPage.h"
#include "shell/GatewaySystem.h"

inline constexpr UINT IDD_PGM165 = 166;  // Auto Attendant DVU Annc.#

// In the order of the item's data.
inline constexpr FormRow k165Rows[] = {
    {1169, "DVU announcement number(0 ~ 70)", nullptr, FieldCoding::Number, nullptr, 0, 70},
    {1428, "Auto Attendant Usage", nullptr, FieldCoding::Flag, "ON|OFF"},
};

class C165Page : public CFormPage {
public:
    C165Page() : CFormPage(IDD_PGM165, k165Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override {
        // The read carries the two bytes too, as 0 and 0.
        const int number = values.size() > 0 ? values[0] : 0;
        const int usage = values.size() > 1 ? values[1] : 0;
        return Services().SystemGateway().RequestSYSAutoAttdDVUAnnc(op, number, usage);
    }
};
