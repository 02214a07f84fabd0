#pragma once
// PGM 161, System Attribute ll: privacy, paging and ring switches, ACD printing and
// voice-mail settings; the fields of later MPB versions show "Not Available" below
// them. A form of drop-down lists; its template is laid out from the same rows.
#include "SystemBaseIds.h"
#include "resources/ResourceIds.h"
#include "shell/FormPage.h"

// In the order of the item's data.
inline constexpr FormRow k161Rows[] = {
    {1163, "Network Time/Date Setting", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1164, "Off-Hook Ring Type", nullptr, FieldCoding::Flag, "MUTE|BURST"},
    {1165, "Override 1st CO Group", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1166, "Page Warning Tone", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1168, "Auto Privacy", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1170, "Privacy Warning Tone", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1171, "Single Ring for CO Call", nullptr, FieldCoding::Flag, "YES|NO"},
    {1173, "WTU Auto Release", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1174, "ACD Print Enable", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1175, "ACD Print Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 255},
    {1176, "Clear ACD Database after Print", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1167, "VMIB Prompt Gain", nullptr, FieldCoding::Index, nullptr, 0, 31},
    {1169, "VM With CLI INFO", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1172, "ACD Print Timer Unit", nullptr, FieldCoding::Index, "SEC|HOUR"},
    {1177, "SET VM SMDI TYPE", nullptr, FieldCoding::Index, "TYPE_I|TYPE_II", 0, 0, nullptr, "2.0Ce", "Not Available"},
    {1178, "Incoming Toll Check", nullptr, FieldCoding::Flag, "ON|OFF", 0, 0, nullptr, "2.0Ce", "Not Available"},
    {1558, "NO DSS Indication", nullptr, FieldCoding::Index, "DISABLE|ENABLE", 0, 0, nullptr, "2.2Ah", "Not Available"},
};

class C161Page : public CFormPage {
public:
    C161Page() : CFormPage(IDD_PGM161, k161Rows) {}

protected:
    int Send(int op, const std::vector<int>& values) override;
};
