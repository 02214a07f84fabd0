/*
 * Assigns an ID type, and for some types an associated station, to a range of stations. The ways
 * of choosing a range end in ReadRange; the reply then sets the range, type and associated station
 * in OnReceiveData, which also unlocks the type combo. Changes stay on the page until ApplyData
 * writes them for the range held in m_from and m_to. A single station is simply a range whose two
 * ends are equal.
 */
#include "110Page.h"

#include "core/MessageBox.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "shell/StationNumberDlg.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
constexpr const char* kInvalidStation = "Enter valid station value";
// The raw system category of a VARO-S office system.
constexpr int kSmallOffice = 32;
}  // namespace

bool C110Page::IsStation(int number) const { return Logon().Stations().ContainsStation(number) != 0; }

C110Page::C110Page() : CPropertyBasePage(IDD_PGM110) {
    MapClicked(IDC_ID_RANGE_SETTING, [this] { ChooseRange(); });
    MapClicked(IDC_ALL_STATIONS, [this] { AllStations(); });
    MapClicked(IDC_ONE_STATION, [this] {
        // The station edit starts disabled in OnInitDialog and opens when this choice is clicked.
        if (CWnd* edit = GetDlgItem(IDC_ONE_STATION_NUMBER)) edit->EnableWindow(TRUE);
    });
    MapClicked(IDC_STATION_RANGE, [this] { UpdateData(TRUE); });
    MapClicked(IDC_SELECT_STATION, [this] { SelectStation(); });
    MapClicked(IDC_NEXT_STATION, [this] { NextStation(); });
    MapClicked(IDC_PREVIOUS_STATION, [this] { PreviousStation(); });
    MapClicked(IDC_ASSOCIATED_SETTING, [this] { ChooseAssociatedStation(); });
    MapNotification(IDC_ID_TYPE, CBN_SELCHANGE, [this] { OnIdTypeChosen(); });
}

BOOL C110Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // The type table depends on the system category, so the combo must be filled from it before a
    // reply selects an entry.
    m_idTypes = std::make_unique<CDataTable>(CDataTable::PathFor(Logon().GetSystemCategory(), "110").c_str());
    if (auto* types = GetControl<CComboBox>(IDC_ID_TYPE)) {
        m_idTypes->FillComboBox(*types);
        // The combo stays locked until a reply has supplied a type.
        types->EnableWindow(FALSE);
    }
    EnableAssociatedSetting(false);
    if (CWnd* edit = GetDlgItem(IDC_ONE_STATION_NUMBER)) edit->EnableWindow(FALSE);
    return TRUE;
}

void C110Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ONE_STATION_NUMBER, m_oneStation);
    DDX_Text(pDX, IDC_ID_TO, m_to);
    DDX_Text(pDX, IDC_ASSOCIATED_STATION, m_associated);
    DDX_Text(pDX, IDC_ID_FROM, m_from);
    DDX_Text(pDX, IDC_STATION_RANGE_TEXT, m_rangeText);
}

void C110Page::EnableAssociatedSetting(bool enable) {
    if (CWnd* button = GetDlgItem(IDC_ASSOCIATED_SETTING)) button->EnableWindow(enable);
}

// Sends the read with zero for type and associated station, which have a meaning in a write. The
// answer arrives later in OnReceiveData, so callers must not expect new values on return.
void C110Page::ReadRange(int from, int to) {
    BeginRequest();
    Services().StationGateway().RequestSTNIDSet(kOperationRead, WORD(from), WORD(to), 0, 0);
}

int C110Page::RequestData() {
    if (!UpdateData(TRUE)) return TRUE;
    // Nothing is read before a range has been chosen: the wait window would stay open.
    if (m_from == 0 || m_to == 0) return TRUE;
    ReadRange(m_from, m_to);
    return TRUE;
}

int C110Page::OnReceiveData() {
    auto* types = GetControl<CComboBox>(IDC_ID_TYPE);
    if (types) types->EnableWindow(FALSE);
    EnableAssociatedSetting(false);
    m_associated = 0;
    // Item (the ID type), status, From, To, the associated station in packed decimal.
    const int type = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    // The reads consume the reply in order, so these lines must keep their sequence.
    m_from = int(Reply().ReadReplyByte());
    m_to = int(Reply().ReadReplyByte());
    m_associated = Reply().ReadReplyBcd();
    if (types) {
        // The combo works with positions and the reply with type codes, hence the lookup; without
        // a table the selection is cleared with -1.
        types->SetCurSel(m_idTypes ? m_idTypes->IndexOfValue(type) : -1);
        types->EnableWindow(TRUE);
    }
    // The button was disabled above, so types outside 2 to 9 leave it that way.
    if (type >= kFirstMapType && type <= kLastMapType) EnableAssociatedSetting(true);
    MarkFilled();
    UpdateData(FALSE);
    return TRUE;
}

void C110Page::OnIdTypeChosen() {
    auto* types = GetControl<CComboBox>(IDC_ID_TYPE);
    const int index = types ? types->GetCurSel() : -1;
    if (index < 0) return;
    // Index i stands for type i + 1.
    EnableAssociatedSetting(index + 1 >= kFirstMapType && index + 1 <= kLastMapType);
}

void C110Page::ChooseRange() {
    int from = 0, to = 0;
    // The members follow the reply, not the dialog.
    if (!::ChooseRange(this, Logon(), RangeKind::Station, from, to)) return;
    ReadRange(from, to);
}

void C110Page::AllStations() {
    // The stations of the first and the last port that have one: a port without a
    // station would send a number no station has.
    const CStationNumberTable& table = Logon().Stations();
    // Keeps the first and the last number found in port order. If ports 1 to 4 hold none, 100, 101
    // and none, the range becomes 100 to 101.
    int first = 0, last = 0;
    for (int port = 1; port <= table.GetCapacity(); ++port) {
        const int number = table.GetEntry(port);
        if (number == CStationNumberTable::kNoStation || number <= 0) continue;
        if (first == 0) first = number;
        last = number;
    }
    // Zero is free to mean "none found", since the loop skips numbers that are not positive.
    if (first == 0) {
        AfxMessageBox(kInvalidStation);
        return;
    }
    m_from = first;
    m_to = last;
    ReadRange(m_from, m_to);
    UpdateData(FALSE);
}

void C110Page::SelectStation() {
    if (!UpdateData(TRUE)) return;
    if (!IsStation(m_oneStation)) {
        AfxMessageBox(kInvalidStation);
        return;
    }
    // Both ends are set to the one station, which also satisfies the equality test in
    // ChooseAssociatedStation.
    m_from = m_to = m_oneStation;
    ReadRange(m_from, m_to);
    UpdateData(FALSE);
}

// Moves to the single station after the upper end: from 100 to 105 it goes to 106. Both ends and
// the target must be existing stations, so a gap in the numbering stops the step with a message.
void C110Page::NextStation() {
    // Next steps from the range shown, whatever the edits hold.
    if (!IsStation(m_from) || !IsStation(m_to) || !IsStation(m_to + 1)) {
        AfxMessageBox(kInvalidStation);
        return;
    }
    m_oneStation = m_from = m_to = m_to + 1;
    ReadRange(m_from, m_to);
    UpdateData(FALSE);
}

// Moves to the single station before the lower end: from 100 to 105 it goes to 99, if 99 is a
// station.
void C110Page::PreviousStation() {
    if (!UpdateData(TRUE)) return;
    if (!IsStation(m_from) || !IsStation(m_to) || !IsStation(m_from - 1)) {
        AfxMessageBox(kInvalidStation);
        return;
    }
    m_oneStation = m_from = m_to = m_from - 1;
    ReadRange(m_from, m_to);
    UpdateData(FALSE);
}

void C110Page::ChooseAssociatedStation() {
    // An associated station is accepted for one station at a time, so a wider range is refused
    // before the dialog opens.
    if (m_from != m_to) {
        AfxMessageBox("Start range and Stop Range should be same in DSS/DLS MAP!!");
        return;
    }
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_label = "Station Number";
    dlg.m_caption = "Enter Station Number";
    dlg.RequireKnownStation();
    if (dlg.DoModal() != IDOK) return;
    // A station cannot be associated with itself; m_from stands for both ends here, as they were
    // just found equal.
    if (dlg.m_value == m_from) {
        AfxMessageBox("Associated Station Number is same as DSS station number!!");
        return;
    }
    // This changes the page alone; the system learns of it in ApplyData.
    m_associated = dlg.m_value;
    UpdateData(FALSE);
}

// Writes the type to the whole range, with the associated station if the type takes one on this
// system. On a small office system the map types end at 5, so type 6 goes out with 0 as its
// station there, while elsewhere it carries m_associated.
int C110Page::ApplyData() {
    const int lastMapType = Logon().GetSystemCategoryCode() == kSmallOffice ? kLastMapTypeOfSmallOffice : kLastMapType;
    // Without a range a reply has shown, the write would go to stations 0 to 0.
    if (!CheckFilled() || !UpdateData(TRUE)) return FALSE;
    auto* types = GetControl<CComboBox>(IDC_ID_TYPE);
    // Combo positions count from 0 and types from 1: position 1 is type 2, the first map type.
    const int type = (types ? types->GetCurSel() : -1) + 1;
    if (type >= kFirstMapType && type <= lastMapType) {
        // Both checks come before the request, so a refused station leaves the system unchanged
        // and the page as it was.
        if (!CheckDigits(FormatInt(m_associated), m_refusedDigits)) return FALSE;
        if (!IsStation(m_associated)) {
            AfxMessageBox(kInvalidStation);
            return FALSE;
        }
        Services().StationGateway().RequestSTNIDSet(kOperationWrite, WORD(m_from), WORD(m_to), type, WORD(m_associated));
        return TRUE;
    }
    Services().StationGateway().RequestSTNIDSet(kOperationWrite, WORD(m_from), WORD(m_to), type, 0);
    return TRUE;
}
