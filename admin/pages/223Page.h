#pragma once
// PGM 223, LCR Table Initialization: a command page. It reads nothing and Apply writes
// nothing; each of its four buttons writes one initialisation at once, without a
// question: a day zone's DMT indexes in every LDT entry, the CO group or the alternative
// DMT index of every DMT entry, or all LCR tables.
#include <array>

#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM223 = 192;

inline constexpr int IDC_INIT_DAY_ZONE = 1302;
inline constexpr std::array<int, 3> kInitDmtLists{1175, 1176, 1292};
inline constexpr int IDC_INIT_DAY_ZONE_BUTTON = 1298;
inline constexpr int IDC_INIT_CO_GROUP = 1303;
inline constexpr int IDC_INIT_CO_GROUP_BUTTON = 1299;
inline constexpr int IDC_INIT_ALTERNATIVE = 1304;
inline constexpr int IDC_INIT_ALTERNATIVE_BUTTON = 1300;
inline constexpr int IDC_INIT_ALL_BUTTON = 1301;

inline constexpr const char* kSelectDayZoneFirst = "You must select Day Zone first";
inline constexpr const char* kSelectDmtIndexFirst = "You must select DMT Index first";
inline constexpr const char* kSelectCoGroupFirst = "You must select CO Group first";

class C223Page : public CPropertyBasePage {
public:
    C223Page();

    int RequestData() override { return TRUE; }

protected:
    BOOL OnInitDialog() override;

private:
    void InitDayZone();
    void InitCoGroup();
    void InitAlternativeDmt();
    void InitAll();
};
