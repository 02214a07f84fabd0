#pragma once
// PGM 144 and 145, where an incoming call on a CO line rings in each of the four ring
// modes (Day, Night, On Demand, Weekend): a station range with a ring delay, a hunt
// group or a VMIB message. PGM 145 shows the four modes of one CO line side by side.
// Neither reads when shown nor writes on Apply.
#include <array>

#include "ui/Dialog.h"
#include "shell/PropertyBasePage.h"

// The ring modes, the item byte of both pages' records.
inline constexpr int kRingModes = 4;
// PGM 144: the CO line range, its "Setting" and the mode buttons in mode order.
inline constexpr int kRingFrom = 1158, kRingTo = 1159, kRingSetting = 1157;
inline constexpr int kRingModeButtons[kRingModes] = {1130, 1131, 1265, 1264};
// The destination choice a mode button offers, in destination type order.
inline constexpr const char* kRingDestinations[] = {"Station", "Hunt Group", "VMIB Message"};
// CCoRingAssignDlg: the stations and the delay list.
inline constexpr int kRingStationFrom = 1130, kRingStationTo = 1131, kRingDelayList = 1155;
// A delay not assigned in the value array of a write.
inline constexpr WORD kRingDelayNotAssigned = 65535;
// PGM 145: the CO line choice and the list of each mode, in mode order.
inline constexpr int kDisplayCoLine = 1463;
inline constexpr int kDisplayLists[kRingModes] = {1462, 1169, 1168, 1170};
inline constexpr const char* kRingModeNames[kRingModes] = {"Day", "Night", "On Demand", "Weekend"};

class C145Page : public CPropertyBasePage {
public:
    C145Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;

private:
    void OnCoLineChosen();
};

// The station range and ring delay of one mode (dialog 244): the stations are shown,
// the delay is chosen, "Not Assigned" first (-1).
class CCoRingAssignDlg : public CDialog {
public:
    explicit CCoRingAssignDlg(CWnd* parent = nullptr);

    int m_mode = 0;
    int m_fromStation = 0;
    int m_toStation = 0;
    int m_delay = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class C144Page : public CPropertyBasePage {
public:
    C144Page();

    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

    int m_from = 0;
    int m_to = 0;

protected:
    BOOL OnInitDialog() override;
    // The editor of the reply's destination type (the dialog number), writing on OK.
    void OnReplyDialog(int type) override;

private:
    // The destination a read answered, kept for its editor.
    struct RingReply {
        int mode = 0;
        int type = 0;
        std::array<int, 3> values{};
    };

    void OnSetting();
    void OnMode(int mode);
    void EditStations(int mode, int first, int last, int delay);
    void EditHuntGroup(int mode, int group);
    void EditMessage(int mode, int message, int marker);
    void Write(int mode, WORD type, CWordArray values);

    RingReply m_reply;
};
