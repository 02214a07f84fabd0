#pragma once
// PGM 186, DCOB System Attributes, a form of the system-wide R2 timers and line
// settings, and PGM 187, DCOB CO Line Attributes, a form over a CO line range of the
// digit types and CLI settings. From MPB 2.2Ah the DCOB type is set per CO line in PGM
// 187, and PGM 186 writes 0 in its place.
#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM186 = 316;  // DCOB System Attributes
inline constexpr UINT IDD_PGM187 = 319;  // DCOB CO Line Attributes

inline constexpr int k186CoType = 1163;
// The DCOB CO type's entry that only says where the type is set from 2.2Ah.
inline constexpr int k186CoTypeElsewhere = 3;

// In the order of the reply; the R2 ready timer is one 16-bit element.
inline constexpr FormRow k186Rows[] = {
    {k186CoType, "DCOB CO Type", nullptr, FieldCoding::Index, "Sweden/Cyprus|Italy|Korea/Australia|Check PGM187-F4"},
    {1164, "Metering Type", nullptr, FieldCoding::Index, "Not Used|When received the Metering signal"},
    {1165, "R2 OUT Manage Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 50},
    {1166, "R2 IN Manage Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 50},
    {1168, "R2 Disappear Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 50},
    {1170, "R2 Pulse Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 30},
    {1171, "R2 Ready Timer", nullptr, FieldCoding::Index, nullptr, 0, 500},
    {1172, "Dial Tone Delay Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 30},
    {1173, "Line Status", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 9},
    {1174, "Calling Category", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 9},
    {1175, "DNIS Service", nullptr, FieldCoding::Flag, "ON|OFF"},
    {1176, "CLI Digits Numbers", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 10},
};

inline constexpr RangeHeader k187RangeHeader{RangeKind::CoLine, 1154, 1127, 1128};

// After the range: the line settings, and from 2.2Ah the DCOB type.
inline constexpr FormRow k187Rows[] = {
    {1361, "IN Digit Type", nullptr, FieldCoding::Index, "PULSE|DTMF|RFC"},
    {1362, "OUT Digit Type", nullptr, FieldCoding::Index, "PULSE|DTMF|RFC"},
    {1363, "Number of CLI Digits", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 15},
    {1564, "DCOB Type", nullptr, FieldCoding::Index, "0(Cyprus)|1(Italy)|2(Korea)", 0, 0, nullptr, "2.2Ah"},
};

inline constexpr const char* kDcobTypeInPgm187 = "Check PGM187-Flex4 for DCOB Type.\n";
inline constexpr const char* kDcobTypeNotValid = "This value is not valid in this version.\n";
inline constexpr const char* kEnterValidCoRange = "Enter the valid CO range!!!";

class C186Page : public CFormPage {
public:
    C186Page() : CFormPage(IDD_PGM186, k186Rows) {}

    // From 2.2Ah the CO type's list shows where the type is set and stays disabled.
    int OnReceiveData() override;
    // Below 2.2Ah the marker entry is refused; from it the CO type is written as 0.
    int ApplyData() override;

protected:
    int Send(int op, const std::vector<int>& values) override;
};

class C187Page : public CRangeFormPage {
public:
    C187Page() : CRangeFormPage(IDD_PGM187, k187Rows, k187RangeHeader) {}

    // Refused with its own message until a range has been read.
    int ApplyData() override;

protected:
    int SendRange(int op, int from, int to, const std::vector<int>& values) override;
};
