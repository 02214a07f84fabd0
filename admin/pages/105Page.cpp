/*
 * Shows one row per station port and mirrors the numbers in the logon state's station table. A
 * read empties both, and replies arriving in port order build them up again. The change, remove
 * and range buttons each send a write first and touch the list and table only if the send did not
 * fail. Rows and ports on the wire count from 0, table entries from 1, hence the + 1 at each
 * SetEntry. The range dialog checks its bounds before the page splits them into digits.
 */
#include "105Page.h"

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewaySetup.h"
#include "shell/ConnectedSystem.h"
#include "shell/StationNumberDlg.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kPortColumn = 0;
constexpr int kStationColumn = 1;
constexpr int kPlanTypeWithoutRange = 4;
constexpr WORD kEraseAll = 0xFFFF;

int StationCapacity(const CLogonState& logon) { return GetModelCapacity(logon.GetSystemCategory()).stationCapacity; }

// A packed decimal station number as the page shows it: its hexadecimal digits, the
// nibble 0xA standing for the digit 0 ("005" for 0x0A05).
CString PackedText(unsigned packed) {
    // Hex output drops leading zero nibbles, so a leading 0 survives only because it is sent as A.
    // The format must stay lower case for the replacement to find it.
    CString text = CString::Formatted("%x", packed & 0xFFFF);
    text.Replace('a', '0');
    return text;
}
}  // namespace

// A shorter number gets leading zeros: 205 gives 0x0002 and 0x0005. Digits above the thousands are
// lost, so callers must stay within 9999, as the range dialog does.
void SplitRangeBound(int number, WORD& high, WORD& low) {
    const int d1 = number / 1000 % 10, d2 = number / 100 % 10, d3 = number / 10 % 10, d4 = number % 10;
    high = WORD(d1 << 8 | d2);
    low = WORD(d3 << 8 | d4);
}

C105Page::C105Page() : CPropertyBasePage(IDD_PGM105) {
    MapClicked(IDC_CHANGE_STATION, [this] { ChangeStation(); });
    MapClicked(IDC_REMOVE_STATION, [this] { RemoveStation(); });
    MapClicked(IDC_SET_STATION_RANGE, [this] { SetStationRange(); });
}

CListCtrl* C105Page::List() const { return GetControl<CListCtrl>(IDC_STATION_LIST); }

BOOL C105Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->InsertColumn(kPortColumn, "Port number", LVCFMT_CENTER, 100);
        list->InsertColumn(kStationColumn, "Station number", LVCFMT_CENTER, 100);
    }
    EnableRangeButton();
    return TRUE;
}

// Run at the start and again on every read, because the plan type in the logon state can change in
// between.
void C105Page::EnableRangeButton() {
    if (CWnd* button = GetDlgItem(IDC_SET_STATION_RANGE))
        button->EnableWindow(Logon().GetPlanType() != kPlanTypeWithoutRange);
}

int C105Page::RequestData() {
    if (CListCtrl* list = List()) list->DeleteAllItems();
    BeginRequest();
    // Emptied along with the list, since replies set entries only for ports that have a number.
    Logon().Stations().Clear();
    EnableRangeButton();
    CWordArray none;
    return Services().SetupGateway().RequestPPIFlexNumberPlan(kOperationRead, none);
}

int C105Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    if (Reply().GetReplyLength() < 2) return TRUE;
    const int port = int(Reply().ReadReplyByte());
    const unsigned packed = Reply().ReadReplyByte();
    CListCtrl* list = List();
    if (!list) return TRUE;
    // Port 0 marks the start of a new series, so rows left from an earlier one are dropped.
    if (port == 0) list->DeleteAllItems();
    // A port past the model's or out of order would leave gaps in the rows.
    if (port >= StationCapacity(Logon()) || port > list->GetItemCount()) return TRUE;
    const CString station = PackedText(packed);
    // A packed value of 0 means the port has no number: the row shows "0" and the table gets no
    // entry.
    if (packed != 0) Logon().Stations().SetEntry(port + 1, ToInt(station));
    list->InsertItem(port, FormatInt(port + 1));
    list->SetItemText(port, kStationColumn, station);
    MarkFilled();
    return TRUE;
}

void C105Page::ChangeStation() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_label = "Station Number";
    dlg.m_caption = "Enter Station Number";
    // The number is written in 16 bits.
    if (dlg.DoModal() != IDOK || !CheckFits(dlg.m_value, WireField::Word)) return;
    for (int r = 0; r < list->GetItemCount(); ++r) {
        // Compared as numbers, so "005" on another row blocks 5. The selected row is compared too,
        // so entering its present number again is refused.
        if (ToInt(list->GetItemText(r, kStationColumn)) == dlg.m_value) {
            AfxMessageBox("Station number is already used");
            return;
        }
    }
    CWordArray values;
    // A single change is sent as two words, the port index and the new number.
    values.Add(WORD(row));
    values.Add(WORD(dlg.m_value));
    if (Services().SetupGateway().RequestPPIFlexNumberPlan(kOperationWrite, values) == -1) return;
    list->SetItemText(row, kStationColumn, FormatInt(dlg.m_value));
    Logon().Stations().SetEntry(row + 1, dlg.m_value);
}

void C105Page::RemoveStation() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    CWordArray values;
    values.Add(WORD(row));
    // Number 0 takes the station number away; the row then shows "0", just as a reply without a
    // number does.
    values.Add(0);
    if (Services().SetupGateway().RequestPPIFlexNumberPlan(kOperationWrite, values) == -1) return;
    list->SetItemText(row, kStationColumn, "0");
    Logon().Stations().SetEntry(row + 1, CStationNumberTable::kNoStation);
}

void C105Page::SetStationRange() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    // The range is offered for the first row alone, and the dialog opens with port index 0 set to
    // match.
    if (row != 0) {
        AfxMessageBox("You can change station number only from the first physical port");
        return;
    }
    CSetStationRangeDlg dlg(StationCapacity(Logon()), this);
    dlg.m_port = 0;
    if (dlg.DoModal() != IDOK) return;
    // The dialog closes with both bounds 0 only after the operator has confirmed erasing.
    const bool erase = dlg.m_from == 0 && dlg.m_to == 0;
    CWordArray values;
    WORD fromHigh = 0, fromLow = 0, toHigh = 0, toLow = 0;
    if (!erase) {
        SplitRangeBound(dlg.m_from, fromHigh, fromLow);
        SplitRangeBound(dlg.m_to, toHigh, toLow);
    }
    // The first of the five words is either the starting port or the erase mark; when erasing, the
    // four digit words stay 0.
    values.Add(erase ? kEraseAll : WORD(dlg.m_port));
    values.Add(fromHigh);
    values.Add(fromLow);
    values.Add(toHigh);
    values.Add(toLow);
    if (Services().SetupGateway().RequestPPIFlexNumberPlan(kOperationWrite, values) == -1) return;
    // Both bounds are included: 100 to 103 from port index 0 fills rows 0 to 3 with 100, 101, 102
    // and 103.
    for (int i = 0; i <= dlg.m_to - dlg.m_from; ++i) {
        const int port = dlg.m_port + i;
        // The list may hold fewer rows than the range covers when not all ports have been
        // reported.
        if (port >= list->GetItemCount()) break;
        list->SetItemText(port, kStationColumn, FormatInt(dlg.m_from + i));
        Logon().Stations().SetEntry(port + 1, dlg.m_from + i);
    }
}

CSetStationRangeDlg::CSetStationRangeDlg(int stationCapacity, CWnd* parent)
    : CDialog(IDD_SET_STATION_RANGE, parent), m_stationCapacity(stationCapacity) {}

BOOL CSetStationRangeDlg::OnInitDialog() {
    // The combo needs its entries before m_port can select one, so it is filled ahead of the base
    // call.
    if (auto* ports = dynamic_cast<CComboBox*>(GetDlgItem(IDC_RANGE_PORT)))
        for (int port = 1; port <= m_stationCapacity; ++port) ports->AddString(FormatInt(port));
    return CDialog::OnInitDialog();
}

void CSetStationRangeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_RANGE_PORT, m_port);
    DDX_Text(pDX, IDC_RANGE_FROM, m_from);
    DDX_Text(pDX, IDC_RANGE_TO, m_to);
}

void CSetStationRangeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_from == 0 && m_to == 0) {
        if (AfxMessageBox("Do you want to erase all station number?", MB_YESNO) == IDYES) EndDialog(IDOK);
        return;
    }
    // Four decimal digits carry each bound, and the numbers must end at the last port.
    const bool valid = m_from >= 0 && m_from < m_to && m_to <= kHighestNumber && m_port >= 0 &&
                       m_port + (m_to - m_from) < m_stationCapacity;
    // With 48 ports and port index 0, 100 to 147 passes because 0 + 47 is below 48, while 100 to
    // 148 does not. Equal bounds are refused as well, and so is a missing port choice, which
    // leaves -1.
    if (!valid) {
        AfxMessageBox("Enter Valid Range");
        return;
    }
    EndDialog(IDOK);
}
