#pragma once
// PGM 171, Music: the background music and music-on-hold sources, the ICM box music
// channel, and up to five single-line stations that supply music on hold (SLT MOH).
#include "shell/FormPage.h"

inline constexpr UINT IDD_PGM171 = 172;  // Music
inline constexpr int k171MohStations = 1270;
inline constexpr int k171AddMoh = 1123;
inline constexpr int k171RemoveMoh = 1124;

// The three sources travel as their list's position: the records of 171.dat, 171_1.dat
// and 171_2.dat are valued by position.
inline constexpr FormRow k171Rows[] = {
    {1178, "BGM Type", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "171"},
    {1179, "MOH Type", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "171_1"},
    {1180, "ICM Box Music Channel", nullptr, FieldCoding::TableValue, nullptr, 0, 0, "171_2"},
};

inline constexpr int kMostMohStations = 5;

class CListBox;

class C171Page : public CFormPage {
public:
    C171Page();

    // The three sources as rows, then the SLT MOH stations (packed decimal, 0 for none).
    int OnReceiveData() override;
    // The three sources, then the stations in list order and 0 up to five.
    int ApplyData() override;

protected:
    int Send(int op, const std::vector<int>& values) override;

private:
    CListBox* MohStations() const;
    // "Add SLT MOH": a station of the numbering plan not listed yet, while fewer than five are.
    void AddMohStation();
};
