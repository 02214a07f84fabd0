#pragma once
// PGM 412, the other gain table: the gains of PGM 412 to 416 and, from MPB 2.2Bc, the two
// of PGM 417, each a number 0 to 255 that travels as one byte. The system has the item
// from MPB 2.0As; below it the page reads and writes nothing.
#include "shell/FormPage.h"
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM412 = 357;  // Other Gain Table

// The rows in wire order; the group each pair or three belongs to is the PGM it stands for.
inline constexpr FormRow k412Rows[] = {
    {1464, "SSLIB / F SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1465, "SSLIB / S ACO", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1466, "LSLIB / F SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1467, "LSLIB / S ACO", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1468, "FSLIB / F SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1469, "FSLIB / S ACO", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1470, "SACO / INT_M", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1471, "SACO / S SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1472, "SACO / L SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1473, "LACO / INT_M", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1474, "LACO / S SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1475, "LACO / L SLIB", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1576, "DCO GAIN FROM R2", nullptr, FieldCoding::Number, nullptr, 0, 255, nullptr, "2.2Bc"},
    {1577, "R2 GAIN FROM DCO ", nullptr, FieldCoding::Number, nullptr, 0, 255, nullptr, "2.2Bc"},
};
// The group boxes of the template: each one's text and how many rows it holds, in order.
struct GainGroup {
    const char* text;
    int rows;
};
inline constexpr GainGroup k412Groups[] = {
    {"Short SLIB Gain(PGM412)", 2}, {"Long SLIB Gain(PGM413)", 2}, {"Far SLIB Gain(PGM414)", 2},
    {"Short ACO Gain(PGM415)", 3},  {"Long ACO Gain(PGM416)", 3},  {"DCO/R2 GAIN Table(PGM417)", 2},
};

class C412Page : public CFormPage {
public:
    C412Page() : CFormPage(IDD_PGM412, k412Rows) {}

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

protected:
    int Send(int op, const std::vector<int>& values) override;
};
