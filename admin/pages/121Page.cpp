/*
 * Shows the preset call forward of one station and changes or removes it. Choosing a station sends
 * a read, and the reply fills the type and destination and enables the two buttons. A new
 * destination is entered in CDestinationDlg, which checks it and sends the write itself before it
 * closes; the page then only copies the result into its fields. Removal is sent by the page
 * directly, as a write of type 0 with destination 0.
 */
#include "121Page.h"

#include <iterator>
#include <span>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "shell/StationNumberDlg.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
// The order is that of the type values in requests and replies: OnReceiveData uses the type byte
// as the index into this list.
constexpr const char* kPresetTypes[] = {"Not Assigned", "Station", "Hunt"};
// One entry shorter, so positions are one below the type values: position 0 is sent as type 1,
// position 1 as type 2.
constexpr const char* kDestinationTypes[] = {"Station", "Hunt Group"};
constexpr int kTypeNone = 0, kTypeStation = 1;  // 2: a hunt group

void FillCombo(CDialog& parent, int id, std::span<const char* const> entries) {
    auto* combo = dynamic_cast<CComboBox*>(parent.GetDlgItem(id));
    if (!combo) return;
    combo->ResetContent();
    for (const char* entry : entries) combo->AddString(entry);
}
}  // namespace

C121Page::C121Page() : CPropertyBasePage(IDD_PGM121) {
    MapClicked(IDC_SET_FORWARD_STATION, [this] { SetStationNumber(); });
    MapClicked(IDC_SET_PRESET_STATION, [this] { SetPresetStation(); });
    MapClicked(IDC_REMOVE_PRESET_FORWARD, [this] { RemovePresetCallForward(); });
}

BOOL C121Page::OnInitDialog() {
    // Filled before the base call, which in MFC moves the members into the controls: a combo box
    // can only select an entry it already has.
    FillCombo(*this, IDC_PRESET_TYPE, kPresetTypes);
    CPropertyBasePage::OnInitDialog();
    // The type only shows what the system holds; the dialog changes it.
    if (CWnd* type = GetDlgItem(IDC_PRESET_TYPE)) type->EnableWindow(FALSE);
    if (CWnd* set = GetDlgItem(IDC_SET_PRESET_STATION)) set->EnableWindow(FALSE);
    return TRUE;
}

void C121Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PRESET_TYPE, m_type);
    DDX_Text(pDX, IDC_FORWARD_STATION, m_station);
    // MFC ties a range check to the field exchanged just before it, so each check must directly
    // follow its own DDX call.
    DDV_MinMaxInt(pDX, m_station, 0, kHighestNumber);
    DDX_Text(pDX, IDC_PRESET_DESTINATION, m_destination);
    DDV_MinMaxInt(pDX, m_destination, 0, kHighestNumber);
}

void C121Page::EnableDestinationButtons(bool enable) {
    for (int id : {IDC_REMOVE_PRESET_FORWARD, IDC_SET_PRESET_STATION})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

void C121Page::SetStationNumber() {
    CStationNumberDlg dlg(Logon(), this);
    dlg.RequireKnownStation();
    dlg.m_value = m_station;
    if (dlg.DoModal() != IDOK) return;
    m_station = dlg.m_value;
    // What the page showed belongs to the station before; the reply brings this one's.
    m_type = -1;
    m_destination = 0;
    BeginRequest();
    // The buttons go off only if the read was sent, since the reply is what turns them on again.
    // With -1 they keep their state.
    if (Services().StationGateway().RequestSTNPresetCallForward(0, kOperationRead, WORD(m_station), 0) != -1)
        EnableDestinationButtons(false);
    UpdateData(FALSE);
}

int C121Page::OnReceiveData() {
    // Type (the echoed item), status, station, destination.
    if (Reply().GetElements().GetSize() < 4) return TRUE;
    const int type = int(Reply().ReadReplyByte());
    // The status is not used, but must be read to reach the station behind it.
    Reply().ReadReplyByte();
    m_station = Reply().ReadReplyBcd();
    m_destination = Reply().ReadReplyBcd();
    // A type outside the list, such as 3, becomes -1, which selects no entry.
    m_type = type >= 0 && type < int(std::size(kPresetTypes)) ? type : -1;
    EnableDestinationButtons(true);
    UpdateData(FALSE);
    MarkFilled();
    return TRUE;
}

void C121Page::SetPresetStation() {
    if (!UpdateData(TRUE)) return;
    CDestinationDlg dlg(Services(), this);
    dlg.m_station = m_station;
    // At IDOK the dialog has already written the destination, so nothing is sent here. After any
    // other result the page keeps its old type and destination.
    if (dlg.DoModal() == IDOK) {
        m_type = dlg.m_type;
        m_destination = dlg.m_destination;
    }
    UpdateData(FALSE);
}

void C121Page::RemovePresetCallForward() {
    if (!UpdateData(TRUE)) return;
    if (Services().StationGateway().RequestSTNPresetCallForward(kTypeNone, kOperationWrite, WORD(m_station), 0) == -1) return;
    EnableDestinationButtons(false);
    // What the system now holds for the station: no destination.
    m_type = kTypeNone;
    m_destination = 0;
    UpdateData(FALSE);
}

CDestinationDlg::CDestinationDlg(IPageServices& services, CWnd* parent)
    : CDialog(IDD_SET_DESTINATION, parent), m_services(services) {}

BOOL CDestinationDlg::OnInitDialog() {
    FillCombo(*this, IDC_DESTINATION_TYPE, kDestinationTypes);
    return CDialog::OnInitDialog();
}

void CDestinationDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_DESTINATION_TYPE, m_typeIndex);
    // Kept as text, not as a number, because a group may be typed with a leading * or #.
    DDX_Text(pDX, IDC_DESTINATION_NUMBER, m_text);
    DDV_MaxChars(pDX, m_text, kMaxDestinationLength);
}

// A refused entry leaves the dialog open for correction; it closes once a write has been tried.
void CDestinationDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_typeIndex < 0) {
        AfxMessageBox(kSelectDestinationType);
        return;
    }
    int type = kTypeStation, sent = 0, entered = 0;
    // A text that is no number ("101a") is refused as a number the system lacks is.
    if (m_typeIndex == 0) {
        const std::optional<int> station = WholeNumber(m_text);
        if (!station || !Logon().Stations().ContainsStation(*station)) {
            AfxMessageBox("Enter valid station value");
            return;
        }
        entered = sent = *station;
    } else {
        CString digits = m_text;
        // Only one leading sign is dropped, so "*620" and "620" name the same group.
        if (digits.GetLength() > 0 && (digits[0] == '*' || digits[0] == '#')) digits = digits.Mid(1);
        const std::optional<int> group = WholeNumber(digits);
        const int number = group.value_or(0);
        if (!group || !Logon().IsValidStationGroup(number)) {
            AfxMessageBox("Enter the valid station group number!!!");
            return;
        }
        // A group travels as its index from the first station group on.
        type = m_typeIndex + 1;
        // The index counts from 1. If the first group is 620, then 623 is sent as 623 - 620 + 1 =
        // 4, and the next line turns 4 back into 623 for the page to show.
        sent = number - Logon().GetFirstStationGroup() + 1;
        entered = Logon().GetFirstStationGroup() + sent - 1;
    }
    // A write the system did not take changes nothing the page shows.
    if (Services().StationGateway().RequestSTNPresetCallForward(type, kOperationWrite, WORD(m_station), WORD(sent)) == -1) {
        EndDialog(IDCANCEL);
        return;
    }
    m_type = type;
    m_destination = entered;
    EndDialog(IDOK);
}
