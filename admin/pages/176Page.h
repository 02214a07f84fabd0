#pragma once
// PGM 176, Pulse Dial/Speed Ratio: the make/break ratio of pulse dialling.
#include "shell/FormPage.h"
#include "shell/GatewaySystem.h"

inline constexpr UINT IDD_PGM176 = 177;  // Pulse Dial/Speed Ratio

// The ratio travels as the list's position; the third entry is empty.
inline constexpr FormRow k176Rows[] = {
    {1186, "Pulse Dial Ratio", nullptr, FieldCoding::Index, "10 PPS 60/40 %|10 PPS 66/33 %|"},
};

class C176Page : public CFormPage {
public:
    C176Page() : CFormPage(IDD_PGM176, k176Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override {
        // The read carries the ratio too, as 0.
        return Services().SystemGateway().RequestSYSPDSpeedRation(op, values.empty() ? 0 : values[0]);
    }
};
