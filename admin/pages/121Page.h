#pragma once
// PGM 121, Preset Call Forward: where one station's calls go without dialling: nowhere,
// a station, or a station (hunt) group. Nothing is read when the page is shown: "Set
// Station Number" chooses the station and reads its destination, the Set Destination
// dialog (CDestinationDlg) writes a new one, "Remove Preset Call Forward" writes none.
// Apply writes nothing.
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

class C121Page : public CPropertyBasePage {
public:
    C121Page();

    // Reads nothing: a station's destination is read when the station is chosen.
    int RequestData() override { return TRUE; }
    int OnReceiveData() override;

    int m_type = -1;  // combo position = destination type: 0 none, 1 station, 2 hunt group
    int m_station = 0;
    int m_destination = 0;

    static constexpr int kHighestNumber = 9999;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SetStationNumber();
    void SetPresetStation();
    void RemovePresetCallForward();
    void EnableDestinationButtons(bool enable);
};

// Set Destination: a station or a station group as the preset call forward of the
// station given, written by the dialog itself. It closes with IDOK only once the system
// has taken the write; m_type and m_destination then hold what was written.
class CDestinationDlg : public CDialog {
public:
    // services: the station numbers and groups it checks, the gateway it writes through.
    explicit CDestinationDlg(IPageServices& services, CWnd* parent = nullptr);

    int m_station = 0;      // the caller's: whose preset call forward is set
    int m_type = 0;         // after IDOK: 1 station, 2 station group
    int m_destination = 0;  // after IDOK: the number as entered (a group's number)

    static constexpr int kMaxDestinationLength = 4;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CLogonState& Logon() const { return m_services.Logon(); }
    IPageServices& Services() const { return m_services; }

    IPageServices& m_services;
    int m_typeIndex = -1;  // 0 "Station", 1 "Hunt Group"
    CString m_text;
};

// Our own refusal: without a type the write would go out as type 0, no destination.
inline constexpr const char* kSelectDestinationType = "Select the destination type.";
