#pragma once
// PGM 110, Station ID Assignment: the ID type of a station range, of one station or of
// all stations, and for the DSS/DLS map types the station they are associated with.
// Besides the range dialog the page browses the stations one at a time (Select, Next,
// Previous), each choice read at once.
#include <memory>

#include "shell/DataTable.h"
#include "shell/PropertyBasePage.h"

class C110Page : public CPropertyBasePage {
public:
    C110Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    // The ID type codes of the DSS/DLS map, which carry an associated station.
    static constexpr int kFirstMapType = 2;
    static constexpr int kLastMapType = 9;
    // The last map type a VARO-S office system takes an associated station for.
    static constexpr int kLastMapTypeOfSmallOffice = 5;

    int m_to = 0;
    int m_associated = 0;
    int m_from = 0;
    int m_oneStation = 0;
    CString m_rangeText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsStation(int number) const;
    void ReadRange(int from, int to);
    void ChooseRange();
    void AllStations();
    void SelectStation();
    void NextStation();
    void PreviousStation();
    void OnIdTypeChosen();
    void ChooseAssociatedStation();
    void EnableAssociatedSetting(bool enable);

    std::unique_ptr<CDataTable> m_idTypes;
};
