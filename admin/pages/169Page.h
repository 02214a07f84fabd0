#pragma once
// PGM 169, LCD Date/Time/Language Display Mode: how the telephones' displays show the
// time and the date, and in which language.
#include "shell/FormPage.h"
#include "shell/GatewaySystem.h"

inline constexpr UINT IDD_PGM169 = 170;  // LCD Date/Time/Language Display Mode

// In the order of the item's data; the language travels as its record's value in 169.dat.
inline constexpr FormRow k169Rows[] = {
    {1174, "LCD Time Mode", nullptr, FieldCoding::Index, "24 Hour Mode|12 Hour Mode"},
    {1175, "LCD Date Mode", nullptr, FieldCoding::Index, "DD-MM-YY|MM-DD-YY"},
    {1176, "LCD Language", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "169"},
};

class C169Page : public CFormPage {
public:
    C169Page() : CFormPage(IDD_PGM169, k169Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override {
        std::optional<CByteArray> bytes = FormBytes(values);
        return bytes ? Services().SystemGateway().RequestSYSLcdDisplayMode(op, *bytes) : -1;
    }
};
