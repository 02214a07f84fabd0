#pragma once
// PGM 420 to 423, the system's call-progress tones and ring signals: a T1 and a T2 value
// for each tone or ring pattern, in wire order, each a 16-bit value. The frequencies of
// PGM 420 to 422 are chosen from the value tables 420_1.dat (every T1) and 420_2.dat
// (every T2), whose record values are their positions; the ACNR tone cadences of PGM 423
// are numbers 0 to 255.
#include "400Page.h"

inline constexpr UINT IDD_PGM420 = 219;  // System Tone Frequency
inline constexpr UINT IDD_PGM421 = 220;  // Differential Ring Frequency
inline constexpr UINT IDD_PGM422 = 221;  // Distinct CO Ring Frequency
inline constexpr UINT IDD_PGM423 = 222;  // ACNR Tone Cadence

inline constexpr FormRow k420Rows[] = {
    {1163, "T1", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_1"},
    {1164, "T2", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_2"},
    {1165, "T1", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_1"},
    {1166, "T2", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_2"},
    {1168, "T1", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_1"},
    {1170, "T2", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_2"},
    {1171, "T1", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_1"},
    {1172, "T2", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_2"},
    {1173, "T1", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_1"},
    {1174, "T2", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "420_2"},
};
// The ring pages have the first four tones' lists, for four ring patterns.
inline constexpr std::span<const FormRow> k421Rows{k420Rows, 8};

inline constexpr FormRow k423Rows[] = {
    {1119, "T1", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1120, "T2", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1121, "T1", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1122, "T2", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1123, "T1", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1124, "T2", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1125, "T1", nullptr, FieldCoding::Number, nullptr, 0, 255},
    {1126, "T2", nullptr, FieldCoding::Number, nullptr, 0, 255},
};

// What each T1 and T2 pair stands for, in wire order (the templates' group boxes).
inline constexpr const char* k420Tones[] = {"Dial Tone", "Ring Back Tone", "Busy Tone", "Error Tone",
                                            "Dummy Dial Tone"};
inline constexpr const char* k421Rings[] = {"Ring1", "Ring2", "Ring3", "Ring4"};
inline constexpr const char* k423Tones[] = {"Ring-Back Tone", "Busy Tone", "Error Tone", "S-Dial Tone"};

class C420Page final : public CWordFormPage {
public:
    C420Page() : CWordFormPage(IDD_PGM420, k420Rows, &CGatewayNationSpecific::RequestNSSysToneFreq) {}
};
class C421Page final : public CWordFormPage {
public:
    C421Page() : CWordFormPage(IDD_PGM421, k421Rows, &CGatewayNationSpecific::RequestNSDiffRingFreq) {}
};
class C422Page final : public CWordFormPage {
public:
    C422Page() : CWordFormPage(IDD_PGM422, k421Rows, &CGatewayNationSpecific::RequestNSDistRingFreq) {}
};
class C423Page final : public CWordFormPage {
public:
    C423Page() : CWordFormPage(IDD_PGM423, k423Rows, &CGatewayNationSpecific::RequestNSAcnrToneCadence) {}
};
