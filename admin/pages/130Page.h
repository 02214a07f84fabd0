#pragma once
// PGM 130 and 131, the station displays: the stations holding a day or night COS level,
// and the stations that may access a CO group. Both read nothing when shown and write
// nothing; "Get Data" asks for the key chosen and the reply lists "Station n" lines.
// Both need MPB 2.2Bb.
#include <vector>

#include "shell/PropertyBasePage.h"

inline constexpr int kDisplayGetData = 1572;
inline constexpr int kDisplayStations = 1528;
inline constexpr int kDisplayCosType = 1570;
inline constexpr int kDisplayCosLevel = 1571;
inline constexpr int kDisplayCoGroup = 1569;

inline constexpr const char* k130NeedsVersion = "This feature is available from 2.2Bb.\n";
inline constexpr const char* k131NeedsVersion = "This feature is available MPB 2.2Bb.\n";

class CStationDisplayPage : public CPropertyBasePage {
public:
    using CPropertyBasePage::CPropertyBasePage;

    int RequestData() override { return TRUE; }

    // The lines of the station list, in order.
    std::vector<CString> Stations() const;

protected:
    // Empties the list, then adds count stations read from the reply.
    void ListStations(int count);
    // Selects entry index of the drop-down list id, when it has one.
    void Select(int id, int index);
};

class C130Page : public CStationDisplayPage {
public:
    C130Page();

    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnGetData();
};

class C131Page : public CStationDisplayPage {
public:
    C131Page();

    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnGetData();
};
