#pragma once
// PGM 160, System Attribute l: ring-back and music choices, dial-tone, conference and
// SMDR switches, and three fields of later MPB versions that stay disabled below them.
// A form of drop-down lists; its template is laid out from the same rows.
#include "SystemBaseIds.h"
#include "resources/ResourceIds.h"
#include "shell/FormPage.h"

// In the order of the item's data.
inline constexpr FormRow k160Rows[] = {
    {1163, "Attendant Call Queuing Ringback Tone", nullptr, FieldCoding::Flag, "RBT|MOH"},
    {1164, "CAMP, MOH/RBT", nullptr, FieldCoding::Flag, "RBT|MOH"},
    {1165, "CO Line Choice", nullptr, FieldCoding::Flag, "LAST|ROUND"},
    {1166, "DISA Retry Counter", nullptr, FieldCoding::Index, nullptr, 0, 9},
    {1168, "ICM Continuous Dial-Tone", nullptr, FieldCoding::Flag, "CONTINUE|DISCONTINUE"},
    {1170, "CO Dial Tone Detect", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1171, "External Night Ring", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1172, "Hold Preference", nullptr, FieldCoding::Flag, "SYS|EXEC"},
    {1173, "Multi-line Conference", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1174, "SMDR Print LCR Convert", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1175, "Conference Warning Tone", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1176, "Offnet Prompt Usage", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1167, "Offnet DTMF Tone", nullptr, FieldCoding::Flag, "ON|OFF"},
    // "RBT" travels as 0 here, though as 1 in the first two fields.
    {1578, "CO Voice Path Connect", nullptr, FieldCoding::Index, "DGT|IMM", 0, 0, nullptr, "2.2Be"},
    {1177, "Transfer Tone", nullptr, FieldCoding::Index, "RBT|MOH", 0, 0, nullptr, "2.2Be"},
    {1178, "CO to CO Xfer CPT Detect", nullptr, FieldCoding::Index, "OFF|ON", 0, 0, nullptr, "2.2Fb"},
};

class C160Page : public CFormPage {
public:
    C160Page() : CFormPage(IDD_PGM160, k160Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override;
};
