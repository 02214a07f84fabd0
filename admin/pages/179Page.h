#pragma once
// PGM 179, Linked Station Pairs Table: every station of the system with the station it is
// linked with (a master and its slave, shown from both sides), one reply per station.
// "Change Linked Pair" links the selected station to a slave through CLinkedPairDlg and
// "Remove Selected Pair" unlinks it, each writing its one pair at once and updating both
// rows; Apply writes nothing. Stations are read as packed decimal and written in binary.
#include "shell/PropertyBasePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM179 = 180;       // Linked Station Pairs Table
inline constexpr UINT IDD_LINKED_PAIR = 247;  // Add Linked Station Pair
inline constexpr int k179List = 1172;
inline constexpr int k179Change = 1205;
inline constexpr int k179Remove = 1206;
inline constexpr int k179RemoveAll = 1207;  // in the template, hidden, without an action
inline constexpr int kLinkedPairMaster = 1142;
inline constexpr int kLinkedPairSlave = 1206;

inline constexpr int kMostLinkedPairs = 64;
inline constexpr WORD kNoPartner = 0xFFFF;
inline constexpr const char* kLinkedPairsFull = "You can make linked pair up to 64 pairs.\n";
inline constexpr const char* kSlaveCannotChange =
    "You can't change slave station.  If you want change slave station, you must remove slave station first.";
inline constexpr const char* kInvalidStation = "Enter valid station value";
// Our own refusals: a station linked with itself, or a slave taken from another pair,
// would leave rows that no longer match what the system holds.
inline constexpr const char* kSameMasterSlave = "Master and slave station must be different.";
inline constexpr const char* kSlaveAlreadyLinked = "The slave station is already linked. Remove its pair first.";

class CListCtrl;

class C179Page : public CPropertyBasePage {
public:
    C179Page();

    // Empties the list and reads the table: one reply per station of the model.
    int RequestData() override;
    // One row per reply: the station and its partner, "0" for none.
    int OnReceiveData() override;
    // Every change was written when it was made.
    int ApplyData() override { return TRUE; }

protected:
    BOOL OnInitDialog() override;

private:
    CListCtrl* List() const;
    void ChangeLinkedPair();
    void RemoveSelectedPair();
    // The row whose "Link" is exactly text; -1 when none is.
    int FindStationRow(const CString& text) const;
};

// Add Linked Station Pair: the master (preset, not editable) and the slave the operator
// enters. It checks nothing; the page does.
class CLinkedPairDlg : public CDialog {
public:
    explicit CLinkedPairDlg(CWnd* parent = nullptr) : CDialog(IDD_LINKED_PAIR, parent) {}

    int m_master = 0;
    int m_slave = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
