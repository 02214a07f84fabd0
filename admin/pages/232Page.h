#pragma once
// PGM 232, System Speed Zone: ten zones, each the range of system speed bins that belongs
// to it and whether toll checking applies; below MPB 2.2Bh also the range of stations
// that may use it, from 2.2Cb a list of the stations with access to it in place of that
// range, from 2.2Da an authorisation check. Nothing is read when shown and Apply writes
// nothing: "Select" reads the chosen zone (and from 2.2Cb its access list), whose reply
// opens CSpeedZoneDlg; its OK writes the zone at once, its "Station Speed Access Assign"
// the access list, the dialog staying open.
#include <functional>
#include <vector>

#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM232 = 201;       // System Speed Zone
inline constexpr UINT IDD_SPEED_ZONE = 293;   // the zone's dialog

inline constexpr int IDC_SPEED_ZONE_NUMBER = 1165;
inline constexpr int IDC_SPEED_ZONE_SELECT = 1308;
// The dialog's controls.
inline constexpr int IDC_ZONE_FIRST_BIN = 1119;
inline constexpr int IDC_ZONE_LAST_BIN = 1120;
inline constexpr int IDC_ZONE_FIRST_STATION = 1121;
inline constexpr int IDC_ZONE_LAST_STATION = 1122;
inline constexpr int IDC_ZONE_TOLL_ON = 1010;
inline constexpr int IDC_ZONE_TOLL_OFF = 1011;
inline constexpr int IDC_ZONE_ACCESS_ASSIGN = 1743;
inline constexpr int IDC_ZONE_AUTH_ZONE = 1747;
inline constexpr int IDC_ZONE_AUTH = 1746;

inline constexpr int kSpeedZones = 10;
// An access list goes to the system in frames of at most this many stations.
inline constexpr int kStationsPerAccessFrame = 25;

inline constexpr const char* kSpeedBinRangeMessage = "Enter valied Speed Bin Range";
inline constexpr const char* kZoneStationMessage = "Enter valid station value";
inline constexpr const char* kZoneStationRangeMessage = "Enter valied Station Range";
inline constexpr const char* kZoneAuthMessage = "You should select the On or Off.";
inline constexpr const char* kAccessListVersionMessage = "This feature is avaiable from MPB 2.2Cb!.";

// The Auth list's entries by position, which is what the zone record carries.
inline constexpr const char* kZoneAuthWords[] = {"OFF", "ON", "Not Used"};
inline constexpr int kZoneAuthOn = 1;
inline constexpr int kZoneAuthNotUsed = 2;

// The speed bins a zone may cover on a system category: 2200 to the category's last bin;
// the hotel systems' bins end below 2200, and start at 200 as in the other tables.
struct SpeedZoneBins {
    int low, high;
};
constexpr SpeedZoneBins SpeedZoneBinsOf(int systemCategory) {
    switch (systemCategory) {
        case 16: return {2200, 4999};
        case 32: return {2200, 3499};
        case 48: return {200, 799};
        case 64: return {200, 299};
        case 96: return {2200, 6999};
        case 112: return {200, 799};
        default: return {2200, 4999};
    }
}

// The stations an access list may hold on a system category.
constexpr int SpeedAccessStationsOf(int systemCategory) {
    switch (systemCategory) {
        case 32:
        case 64: return 128;
        case 96:
        case 112: return 600;
        default: return 300;
    }
}

// One frame of an access list's write: its operation and the stations it carries.
struct SpeedAccessFrame {
    BYTE op;
    int first;
    int count;
};
// Up to 24 stations (none too) go in one write; more in groups of 25, each group but the
// last a part (0x11) and the last, of 1 to 25, the last part (0x1F).
std::vector<SpeedAccessFrame> SpeedAccessFrames(int stations);

// A zone as the dialog edits it.
struct SpeedZone {
    int firstBin = 0;
    int lastBin = 0;
    int firstStation = 0;
    int lastStation = 0;
    int toll = 1;                   // 1 On, 0 Off
    int auth = kZoneAuthNotUsed;    // the Auth list's position
};

class CLogonState;

class CSpeedZoneDlg : public CDialog {
public:
    CSpeedZoneDlg(const CLogonState& logon, CWnd* parent = nullptr);

    SpeedZone m_zone;
    // The zone's number, shown from MPB 2.2Cb.
    int m_zoneNumber = 0;
    // What "Station Speed Access Assign" does from 2.2Cb: the page edits and writes the
    // zone's access list, with this dialog as the parent of what it opens.
    std::function<void(CWnd& parent)> m_onAccessAssign;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnAuthChange();
    void OnAccessAssign();
    // The checks of OK in their order, each with its message.
    bool CheckZone();
    bool HasAuth() const;

    const CLogonState& m_logon;
};

class C232Page : public CPropertyBasePage {
public:
    C232Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

    // The access list of the zone last selected, in order.
    const std::vector<int>& AccessList() const { return m_accessList; }
    // The zone of the last zone reply; 0 before any.
    int ZoneNumber() const { return m_zoneItem; }

protected:
    BOOL OnInitDialog() override;
    void OnReplyDialog(int dialog) override;

private:
    void OnSelectZone();
    void TakeZone();
    void TakeAccessList();
    void AssignAccess(CWnd& parent);
    int WriteZone(const SpeedZone& zone);
    int WriteAccessList();

    // The list position of the last Select: the zone less one.
    int m_selectedSpeedZone = -1;
    // Which of the two reads of a Select are still to be answered.
    bool m_zoneReplyPending = false;
    bool m_accessZoneReplyPending = false;
    // The zone as read, and the zone number its reply named.
    bool m_zoneRead = false;
    int m_zoneItem = 0;
    SpeedZone m_zone;
    std::vector<int> m_accessList;
};
