#pragma once
// PGM 170, Modem: whether the system modem is associated with a station or with a CO
// line, and which. A write names a station as kind 4 and its number in binary; a reply
// marks a CO line with kind 2 and gives anything else as a station in packed decimal.
#include "shell/PropertyBasePage.h"

inline constexpr UINT IDD_PGM170 = 171;  // Modem
inline constexpr int k170StationRadio = 1010;
inline constexpr int k170CoLineRadio = 1011;
inline constexpr int k170Station = 1177;
inline constexpr int k170CoLine = 1178;

class C170Page : public CPropertyBasePage {
public:
    // The association as the page shows it: none yet, a station, a CO line.
    static constexpr int kNone = 0, kStation = 1, kCoLine = 2;

    C170Page();

    int RequestData() override;
    int OnReceiveData() override;
    // The station (a station of the numbering plan) or, for any other kind, the CO line
    // (1 to the model's last); nothing is sent after a refusal.
    int ApplyData() override;

    int m_kind = kNone;
    int m_station = 0;
    int m_coLine = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Checks the kind's radio, enables its edit and empties the other to 0.
    void ShowKind(int kind);
};
