#pragma once
// PGM 105, Flexible Number Plan - Station Number: the station number of every station
// port, changed or removed one port at a time, or numbered as a range from the first
// port (CSetStationRangeDlg). Each change is written at once; Apply writes nothing.
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

class C105Page : public CPropertyBasePage {
public:
    C105Page();

    int RequestData() override;
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;

private:
    CListCtrl* List() const;
    void ChangeStation();
    void RemoveStation();
    void SetStationRange();
    void EnableRangeButton();
};

// The consecutive numbers From to To given to the ports from the chosen one on; both 0
// erase every station number.
class CSetStationRangeDlg : public CDialog {
public:
    // stationCapacity: the ports of the connected model.
    explicit CSetStationRangeDlg(int stationCapacity, CWnd* parent = nullptr);

    int m_from = 0;
    int m_to = 0;
    int m_port = -1;  // index of the physical port, 0 for port 1

    // The highest number four decimal digits carry.
    static constexpr int kHighestNumber = 9999;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    int m_stationCapacity;
};

// A range bound as the range write carries it: digits 1 and 2 of its four, then 3 and 4,
// each digit in one byte (1234 gives 0x0102 and 0x0304).
void SplitRangeBound(int number, WORD& high, WORD& low);
