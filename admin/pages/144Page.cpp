/*
 * Two pages deal with where calls on CO lines ring: PGM 144 edits one mode for a range of lines,
 * PGM 145 displays all four modes of one line. On PGM 144 the user sets a range, then a mode
 * button asks for the destination type and sends a read. The reply is parsed into m_reply and
 * opens the editor for its type, which writes on OK to the line range the reply named. On PGM 145
 * choosing a line sends one read per mode, and each reply fills the list of the mode it carries,
 * so the order of the replies does not matter.
 */
#include "144Page.h"

#include <optional>

#include "core/MessageBox.h"
#include "CoLineIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayCoLine.h"
#include "shell/ConnectedSystem.h"
#include "shell/PageHelpers.h"
#include "shell/RangeDlg.h"
#include "shell/SetStatusDlg.h"
#include "shell/ValueEntryDlg.h"
#include "ui/ComboBox.h"
#include "ui/ListCtrl.h"

namespace {
// These values are both the type codes of the requests and the positions in kRingDestinations, so
// the two must stay in the same order.
constexpr WORD kStations = 0, kHuntGroup = 1, kVmibMessage = 2;
constexpr int kDay = 0, kNight = 1;
// Read as the delay or message, it means none is set; it is also written as the marker of a
// message without "#". A missing delay is written as kRingDelayNotAssigned instead.
constexpr int kNotAssignedOnWire = 255;
constexpr int kMostDelay = 9;
constexpr int kMostMessage = 70;
constexpr int kMessageMarker = 12;  // the DigitCode of "#" after a message number
constexpr WORD kNoGroup = 65535;

// What one destination of the display shows, by mode: Day keeps one blank after
// "Hunt" and "VM", the other modes more; On Demand and Weekend show no delay.
CString DisplayText(int mode, WORD type, int first, int second) {
    // Only Day and Night show the second value. With 620 and 3, Night gives "Hunt   620(3)" and
    // Weekend "Hunt   620(0)".
    const bool day = mode == kDay, withSecond = mode == kDay || mode == kNight;
    const CString bracket = withSecond ? "(" + FormatInt(second) + ")" : CString("(0)");
    switch (type) {
    case kStations: return "Station " + FormatInt(first) + bracket;
    case kHuntGroup: return CString(day ? "Hunt " : "Hunt   ") + FormatInt(first) + bracket;
    default: return CString(day ? "VM " : "VM    ") + FormatInt(first) + bracket;
    }
}
}  // namespace

// The ring assignment dialog.

CCoRingAssignDlg::CCoRingAssignDlg(CWnd* parent) : CDialog(IDD_CO_RING_ASSIGN, parent) {}

BOOL CCoRingAssignDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemInt(kRingStationFrom, UINT(m_fromStation));
    SetDlgItemInt(kRingStationTo, UINT(m_toStation));
    if (auto* delays = dynamic_cast<CComboBox*>(GetDlgItem(kRingDelayList))) {
        delays->AddString("Not Assigned");
        // On Demand and Weekend ring at once: no delay but 0.
        const int most = m_mode == kDay || m_mode == kNight ? kMostDelay : 0;
        for (int d = 0; d <= most; ++d) delays->AddString(FormatInt(d));
        // "Not Assigned" takes index 0, so a delay sits one place further down: -1 selects index 0
        // and 3 selects index 4. A delay beyond the list, such as 5 in Weekend, selects nothing.
        delays->SetCurSel(m_delay + 1 < delays->GetCount() ? m_delay + 1 : -1);
    }
    return TRUE;
}

void CCoRingAssignDlg::OnOK() {
    const auto* delays = dynamic_cast<CComboBox*>(GetDlgItem(kRingDelayList));
    // Undoes the shift of OnInitDialog. With nothing selected GetCurSel gives -1 and the delay
    // becomes -2, which EditStations treats like -1, as it tests only for a negative delay.
    m_delay = delays ? delays->GetCurSel() - 1 : -1;
    EndDialog(IDOK);
}

// PGM 144.

C144Page::C144Page() : CPropertyBasePage(IDD_PGM144) {
    MapClicked(kRingSetting, [this] { OnSetting(); });
    // The mode is captured by value, so each button keeps its own number after the loop has ended.
    for (int mode = 0; mode < kRingModes; ++mode) MapClicked(UINT(kRingModeButtons[mode]), [this, mode] { OnMode(mode); });
}

BOOL C144Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    SetDlgItemInt(kRingFrom, 0);
    SetDlgItemInt(kRingTo, 0);
    return TRUE;
}

void C144Page::OnSetting() {
    int from = 0, to = 0;
    // Cancelling keeps the earlier range and leaves the mode buttons as they are.
    if (!ChooseRange(this, Logon(), RangeKind::CoLine, from, to)) return;
    m_from = from;
    m_to = to;
    SetDlgItemInt(kRingFrom, UINT(m_from));
    SetDlgItemInt(kRingTo, UINT(m_to));
    for (int id : kRingModeButtons)
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
}

void C144Page::OnMode(int mode) {
    // Cancelling here or in the station range dialog ends the action before any request goes out.
    CSetStatusDlg choice(this);
    for (const char* destination : kRingDestinations) choice.m_items.Add(destination);
    if (choice.DoModal() != IDOK || choice.m_selection < 0) return;
    CWordArray values;
    const WORD type = WORD(choice.m_selection);
    // Only a station read names which stations it asks about; for the other types the value array
    // stays empty.
    if (type == kStations) {
        CRangeDlg stations(Logon(), this);
        stations.SetStationMode();
        stations.m_caption = "Enter Station Range";
        if (stations.DoModal() != IDOK) return;
        values.Add(WORD(stations.m_from));
        values.Add(WORD(stations.m_to));
    }
    BeginRequest();
    Services().CoLineGateway().RequestCOLRingAssign(kOperationRead, WORD(m_from), WORD(m_to), mode, type, values);
}

// The fields must be read in the order they arrive: mode, status, first and last line, type, then
// three values whose meaning depends on the type.
int C144Page::OnReceiveData() {
    // An editor already on its way shows the reply it was opened for.
    if (IsReplyDialogPending()) return TRUE;
    if (Reply().GetReplyLength() < 3) return TRUE;
    const int mode = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();  // status
    // The range is taken from the reply, and Write uses it later, so an edit goes to the lines
    // whose values were shown.
    m_from = int(Reply().ReadReplyByte());
    m_to = int(Reply().ReadReplyByte());
    SetDlgItemInt(kRingFrom, UINT(m_from));
    SetDlgItemInt(kRingTo, UINT(m_to));
    // Tested after the range has been shown but before m_reply changes, so an unknown mode opens
    // no editor.
    if (mode < 0 || mode >= kRingModes) return TRUE;
    // What the destination's editor needs; a value the reply lacks reads 0.
    m_reply = {mode, int(Reply().ReadReplyByte()), {}};
    for (int& value : m_reply.values) value = int(Reply().ReadReplyByte());
    OpenDialogFromReply(m_reply.type);
    return TRUE;
}

// The dialog number is ignored, because m_reply already holds the type along with the mode and
// values. An unknown type opens nothing.
void C144Page::OnReplyDialog(int) {
    const auto& [mode, type, values] = m_reply;
    switch (type) {
    case kStations: EditStations(mode, values[0], values[1], values[2]); break;
    case kHuntGroup: EditHuntGroup(mode, values[0]); break;
    case kVmibMessage: EditMessage(mode, values[0], values[1]); break;
    default: break;
    }
}

void C144Page::EditStations(int mode, int first, int last, int delay) {
    CCoRingAssignDlg dlg(this);
    dlg.m_mode = mode;
    dlg.m_fromStation = first;
    dlg.m_toStation = last;
    // The dialog knows a missing delay as -1, the read gives 255 and the write takes 65535, so it
    // is converted on the way in and again on the way out.
    dlg.m_delay = delay == kNotAssignedOnWire ? -1 : delay;
    if (dlg.DoModal() != IDOK) return;
    CWordArray values{WORD(first), WORD(last), dlg.m_delay < 0 ? kRingDelayNotAssigned : WORD(dlg.m_delay)};
    Write(mode, kStations, values);
}

void C144Page::EditHuntGroup(int mode, int group) {
    CValueEntryDlg dlg(this);
    dlg.m_caption = "Enter Hunt Group Number";
    dlg.m_label = "Hunt Group Number";
    // An unassigned group opens as an empty entry instead of showing 65535.
    if (group != kNoGroup) dlg.m_value = FormatInt(group);
    if (dlg.DoModal() != IDOK) return;
    CStringArray refused;
    for (const char* c : {"P", "E", "p", "e"}) refused.Add(c);
    if (!CheckDigits(dlg.m_value, refused)) return;
    // The digit check lets "D", "#" and "*" by: a text that is no number ("5D") is no group,
    // never its leading digits; nor is a number past an int, never wrapped onto a group.
    const std::optional<int> number = WholeNumber(dlg.m_value);
    if (!number || !Logon().IsValidStationGroup(*number)) {
        AfxMessageBox("Enter valid station group number");
        return;
    }
    Write(mode, kHuntGroup, CWordArray{WORD(*number)});
}

void C144Page::EditMessage(int mode, int message, int markerRead) {
    CValueEntryDlg dlg(this);
    dlg.m_caption = "Enter VMIB Message";
    dlg.m_label = "VMIB Message";
    // Message 5 read with marker 12 is shown as "5#", the same form the parsing below accepts.
    if (message != kNotAssignedOnWire) dlg.m_value = FormatInt(message) + (markerRead == kMessageMarker ? "#" : "");
    if (dlg.DoModal() != IDOK) return;
    // Unlike the hunt group entry, this one refuses "*" too; "#" must pass because it may end the
    // text.
    CStringArray refused;
    for (const char* c : {"P", "E", "p", "e", "*"}) refused.Add(c);
    CString text = dlg.m_value;
    if (!CheckDigits(text, refused)) return;
    WORD marker = kNotAssignedOnWire;
    // "12#" becomes message 12 with marker 12, while "12" keeps marker 255. The "#" has to come
    // off before WholeNumber sees the text.
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '#') {
        text = text.Left(text.GetLength() - 1);
        marker = kMessageMarker;
    }
    // Only a trailing "#" is the marker: a text left that is no number ("7D", "12#3") is no
    // message, never its leading digits; nor is a number past an int, never its low bits.
    const std::optional<int> number = WholeNumber(text);
    if (!number || *number < 0 || *number > kMostMessage) {
        AfxMessageBox("Limit Exceed");
        return;
    }
    Write(mode, kVmibMessage, CWordArray{WORD(*number), marker});
}

// Everything but the CO line range comes from the caller; the range is the page's current one.
void C144Page::Write(int mode, WORD type, CWordArray values) {
    Services().CoLineGateway().RequestCOLRingAssign(kOperationWrite, WORD(m_from), WORD(m_to), mode, type, values);
}

// PGM 145.

C145Page::C145Page() : CPropertyBasePage(IDD_PGM145) {
    MapNotification(kDisplayCoLine, CBN_SELCHANGE, [this] { OnCoLineChosen(); });
}

BOOL C145Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* lines = GetControl<CComboBox>(kDisplayCoLine)) {
        const int highest = GetModelCapacity(Logon().GetSystemCategory()).highestCoLine;
        // Lines are added from 1 upwards without gaps, so line n sits at index n - 1;
        // OnCoLineChosen and OnReceiveData both rely on this.
        for (int line = 1; line <= highest; ++line) lines->AddString(CString("CO Line ") + FormatInt(line));
    }
    for (int id : kDisplayLists) {
        if (auto* list = GetControl<CListCtrl>(id)) {
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
            list->InsertColumn(0, "Dest. & Delay", LVCFMT_CENTER, 120);
        }
    }
    return TRUE;
}

void C145Page::OnCoLineChosen() {
    if (!Logon().IsMpbVersionAtLeast("2.0Ba")) {
        AfxMessageBox("This feature is available from 2.0Ba!!");
        return;
    }
    const auto* lines = GetControl<CComboBox>(kDisplayCoLine);
    const int chosen = lines ? lines->GetCurSel() : -1;
    if (chosen < 0) return;
    BeginRequest();
    // One read per mode, all for the same line; the first that returns -1 ends the loop, and the
    // remaining modes are not asked for.
    for (int mode = 0; mode < kRingModes; ++mode)
        if (Services().CoLineGateway().RequestCOLRingAssignDisplay(mode, kOperationRead, WORD(chosen + 1)) == -1) return;
}

int C145Page::OnReceiveData() {
    if (Reply().GetReplyLength() < 2) return TRUE;
    const int mode = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();  // status
    const int line = int(Reply().ReadReplyByte());
    const WORD type = WORD(Reply().ReadReplyByte());
    if (mode < 0 || mode >= kRingModes) return TRUE;
    // Shows the line the reply is about. Selecting it from code raises no CBN_SELCHANGE in
    // Windows, so this does not start another round of reads.
    if (auto* lines = GetControl<CComboBox>(kDisplayCoLine); lines && line >= 1 && line <= lines->GetCount())
        lines->SetCurSel(line - 1);
    auto* list = GetControl<CListCtrl>(kDisplayLists[mode]);
    if (!list) return TRUE;
    // Cleared before the type is checked, so a reply with an unknown type leaves this mode's list
    // empty instead of showing the previous line's destinations.
    list->DeleteAllItems();
    if (type != kStations && type != kHuntGroup && type != kVmibMessage) return TRUE;
    // A length of 12 gives (12 - 2) / 2 = 5 rows; the integer division drops an odd value at the
    // end.
    const int pairs = (Reply().GetReplyLength() - 2) / 2;
    for (int i = 0; i < pairs; ++i) {
        // Stations and their delays are read as packed decimal, the others as they come.
        const bool packed = type == kStations;
        // The two reads are separate statements because each advances the reply; as arguments of
        // one call their order would not be guaranteed.
        const int first = packed ? Reply().ReadReplyBcd() : int(Reply().ReadReplyByte());
        const int second = packed ? Reply().ReadReplyBcd() : int(Reply().ReadReplyByte());
        list->InsertItem(i, DisplayText(mode, type, first, second));
    }
    return TRUE;
}
