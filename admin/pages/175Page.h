#pragma once
// PGM 175, Print Serial Port Selection: the serial port of each of twelve kinds of output,
// each a record of its value table, one read, one write of twelve bytes by Apply. The
// port of Caldra itself is shown only, yet written back as read.
#include "shell/FormPage.h"
#include "shell/GatewaySystem.h"

inline constexpr UINT IDD_PGM175 = 176;  // Print Serial Port Selection

inline constexpr int k175Caldra = 1173;

inline constexpr FormRow k175Rows[] = {
    {1163, "Off-line SMDR/Statistics Print", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1164, "ADMIN Print", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1165, "TRAFFIC", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1166, "SMDI Print", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1168, "Call Information", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1170, "Info/On-line SMDR", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1171, "Trace", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {1172, "Debug", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175"},
    {k175Caldra, "Caldra (Display Only)", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175_1"},
    {1174, "PC Attendant", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175_2"},
    {1175, "CTI", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175_3"},
    {1176, "Remote Diagnostic", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "175_4"},
};

class C175Page : public CFormPage {
public:
    C175Page() : CFormPage(IDD_PGM175, k175Rows) {}

    // Caldra's own port is never the operator's to change, read or not.
    int OnReceiveData() override {
        CFormPage::OnReceiveData();
        if (CWnd* caldra = GetDlgItem(k175Caldra)) caldra->EnableWindow(FALSE);
        return TRUE;
    }

protected:
    int Send(int op, const std::vector<int>& values) override {
        std::optional<CByteArray> bytes = FormBytes(values);
        return bytes ? Services().SystemGateway().RequestSYSPortSelect(op, *bytes) : -1;
    }
};
