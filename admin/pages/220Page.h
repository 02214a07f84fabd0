#pragma once
// PGM 220, LCR Assignment: the LCR access mode and three day zones, each a list of
// weekdays and three time zones of a start and an end hour. Read when shown, written
// by Apply as one record; "Add Day" moves a weekday into a day zone, and "NO" in a time
// zone 2 or 3 list clears both of its day zone's time zones 2 and 3.
#include <array>

#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM220 = 189;
inline constexpr UINT IDD_SELECT_DAY = 290;

inline constexpr int IDC_LCR_ACCESS_MODE = 1231;
inline constexpr int IDC_SELECT_DAY = 1123;

// One day zone's controls: its weekday list, its "Add Day" button, and the start and
// end lists of its time zones 1 to 3.
struct DayZoneControls {
    int days;
    int addDay;
    std::array<std::array<int, 2>, 3> hours;
};
inline constexpr std::array<DayZoneControls, 3> kDayZones{{
    {1275, 1276, {{{1279, 1281}, {1280, 1282}, {1283, 1169}}}},
    {1170, 1277, {{{1284, 1285}, {1286, 1287}, {1288, 1176}}}},
    {1177, 1278, {{{1178, 1181}, {1179, 1182}, {1180, 1183}}}},
}};
inline constexpr const char* kAccessModes[] = {"M00", "M01", "M02", "M11", "M12", "M13"};
inline constexpr const char* kWeekdays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

inline constexpr const char* kDayAlreadyInZone = "Selected day already exist in this day zone";

class C220Page : public CPropertyBasePage {
public:
    C220Page();

    int RequestData() override;
    int OnReceiveData() override;
    // The access mode as the item, then the three day zone blocks; no checks.
    int ApplyData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void AddDay(int zone);
    void NoSelected(int zone, int id);

    // What the last reply held, written back by a list whose entry it lies outside
    // until the operator chooses one.
    BYTE m_accessModeRead = 0;
    std::array<std::array<BYTE, 6>, 3> m_hoursRead{};
};

// Picks a weekday for "Add Day": m_day is its position, -1 when none was chosen.
class CSelectDayDlg : public CDialog {
public:
    explicit CSelectDayDlg(CWnd* parent = nullptr);
    int m_day = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
