#pragma once
// PGM 228, Customer Call Routing: 70 CCR tables of 10 entries, each entry a destination
// (a DestinationKind and its value). Nothing is read when shown: "Select Table Number"
// reads the table chosen in the list, which the system answers entry by entry from MPB
// 2.2Ca and in one record below it. "Set CCR Code" (through CSetCcrDlg, whose checks keep
// it open) and "Delete Value" write one entry at once, to the table whose entries the list
// shows; Apply does nothing. A station travels binary in a write and as packed decimal in
// a reply; a Net Number (from 2.2Ca) as its length and its ASCII digits.
#include <vector>

#include "DestinationKind.h"
#include "shell/EntryTablePage.h"
#include "ui/Dialog.h"

class CLogonState;

inline constexpr UINT IDD_PGM228 = 197;  // Customer Call Routing
inline constexpr UINT IDD_SET_CCR = 291;  // its entry dialog

inline constexpr int IDC_CCR_TABLE = 1320;
inline constexpr int IDC_CCR_SELECT_TABLE = 1154;
inline constexpr int IDC_CCR_ENTRIES = 1172;
inline constexpr int IDC_CCR_SET = 1155;
inline constexpr int IDC_CCR_DELETE_VALUE = 1124;
inline constexpr int IDC_CCR_INPUT_TYPE = 1319;
inline constexpr int IDC_CCR_DATA = 1125;
inline constexpr int kCcrTableNumbers = 70;

// The list's columns after the entry number; the kind is its DestinationKind code, the
// value its text (a station's number, a Net Number's digits).
inline constexpr EntryField k228Fields[] = {
    {IDC_CCR_INPUT_TYPE, "Input Type", nullptr, EntryCoding::Choice,
     "|Station|Hunt|VMIB  Annc|VMIB Annc#|System Speed|Internal Page|External Page|All Call Page|Net Number", 0, 0, 110},
    {IDC_CCR_DATA, "Value", nullptr, EntryCoding::Digits, nullptr, 0, 0, 170, nullptr, "Data"},
};
inline constexpr EntryTable k228Table = {.list = IDC_CCR_ENTRIES, .heading = "Entry Index", .count = 10, .first = 1,
    .key = EntryKey::FirstElement, .readEach = false, .dialog = IDD_SET_CCR, .set = IDC_CCR_SET,
    .setText = "Set CCR Code", .remove = IDC_CCR_DELETE_VALUE, .removeText = "Delete Value", .headingWidth = 80,
    .rowPerReply = true};

class C228Page : public CEntryTablePage {
public:
    C228Page();

    int RequestData() override { return TRUE; }
    // One entry (from 2.2Ca) or every entry of the table (below it) into their rows.
    int OnReceiveData() override;

    // The table whose entries the list shows, the one read last (0: none); writes go there.
    int ShownTable() const { return m_shownTable; }

protected:
    BOOL OnInitDialog() override;
    // The reads; the writes go as the entry's values, below.
    int Send(int op, int entry, const CByteArray& data) override;
    bool EditEntry(int entry, std::vector<CString>& texts) override;
    int SendEntry(int entry, const std::vector<CString>& texts) override;
    int SendCleared(int entry, std::vector<CString>& shown) override;

private:
    void OnSelectTable();
    int SendValues(int op, CWordArray& values);
    // The cells of one entry read from the reply: the kind's text and the value as shown;
    // digitsFollow: a Net Number's digits are the rest of the reply.
    std::vector<CString> EntryCells(int kind, bool digitsFollow);

    int m_shownTable = 0;
};

// "Set CCR Table": the kind (its code, 0 for none) and the data text. OK stays open
// without a kind, and with data the kind's check refuses (its message shown).
class CSetCcrDlg : public CDialog {
public:
    CSetCcrDlg(const CLogonState& logon, const CStringArray& refusedDigits, CWnd* parent = nullptr);

    int m_kind = 0;
    CString m_data;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    bool CheckData(int kind);

    const CLogonState& m_logon;
    const CStringArray& m_refusedDigits;
    int m_position = -1;
};
