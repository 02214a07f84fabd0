/*
 * Lists the station groups and lets one be set up or changed through a chain of modal dialogs. A
 * refresh asks for the group state; its reply rebuilds the rows and sends one general read per
 * group in use, and the sub request number marks the replies to those reads. A row of the list and
 * a place in m_model are the same number, which is how a selection finds its entry. The dialogs
 * work on a draft that is written in parts and enters the model and the list after the write has
 * succeeded.
 */
#include "190Page.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewayStationGroup.h"
#include "shell/LogonSession.h"
#include "shell/StringDataDlg.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kGeneralRead = 1;
constexpr int kWizardWrite = 2;
constexpr int kNumberColumn = 0, kTypeColumn = 1, kPickupColumn = 2;

// The chosen list position is stored as the group's type, so the order here has to match the
// StationGroupType values. Inserting or moving an entry would write a different type than the one
// shown.
constexpr const char* kGroupTypes[] = {"NOT ASSIGN", "Circular", "Terminal", "UCD",
                                       "Ring",       "VM",       "Pick Up",  "Net VM Grp"};
constexpr const char* kPickupChoices[] = {"ON", "OFF"};
// Positions in the list, not the stored attribute, which runs the other way: "ON" is position 0
// but is kept and sent as 1, "OFF" is position 1 and is kept as 0. RunWizard converts in both
// directions.
constexpr int kPickupOn = 0, kPickupOff = 1;
constexpr const char* kNotAssignedStation = "Not Assigned Station";
}  // namespace

void InsertStationGroupColumns(CListCtrl& list) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Wide enough for its heading.
    list.InsertColumn(kNumberColumn, "Group Number", LVCFMT_CENTER, 90);
    list.InsertColumn(kTypeColumn, "Group Type", LVCFMT_CENTER, 140);
    list.InsertColumn(kPickupColumn, "Pick-Up Attr", LVCFMT_CENTER, 100);
}

C190Page::C190Page() : CPropertyBasePage(IDD_PGM190) {
    MapClicked(kGroupSetting, [this] { OnSetting(); });
    MapClicked(kViewGroup, [this] { OnViewGroup(); });
}

BOOL C190Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* list = GetControl<CListCtrl>(kGroupList)) InsertStationGroupColumns(*list);
    return TRUE;
}

// The rows and the model are emptied together before the request, so no old row can point at a
// place the model no longer has. StationGroupsRead is set once the request was sent; PGM 191
// refuses to read until then.
int C190Page::RequestData() {
    BeginRequest();
    ClearSubRequest();
    if (auto* list = GetControl<CListCtrl>(kGroupList)) list->DeleteAllItems();
    m_model.Clear();
    if (Services().StationGroupGateway().RequestSTNGGroupState() != 0) return FALSE;
    StationGroupsRead = 1;
    return TRUE;
}

int C190Page::OnReceiveData() {
    // A general reply fills one row. A negative place means that the reply belongs to no entry of
    // the model, and the row stays as it is.
    if (GetSubRequest() == kGeneralRead) {
        const int place = m_model.ReadGeneral(Reply());
        const StationGroupEntry* entry = place < 0 ? nullptr : m_model.AtPlace(place);
        if (entry && entry->assigned) ShowGroup(place, *entry, false);
        return TRUE;
    }
    const std::vector<int> inUse =
        m_model.ReadGroupState(Reply(), Logon().GetFirstStationGroup(), Logon().GetStationGroupCount());
    if (auto* list = GetControl<CListCtrl>(kGroupList)) {
        list->DeleteAllItems();
        // Every group gets a row, in use or not, starting as not assigned; the general replies
        // then overwrite the rows of those in use. With a first group of 620, place 2 shows 622.
        for (int place = 0; place < m_model.GroupCount(); ++place) {
            list->InsertItem(place, FormatInt(m_model.FirstGroup() + place).c_str());
            list->SetItemText(place, kTypeColumn, CStationGroupModel::TypeText(StationGroupType::NotAssigned).c_str());
        }
    }
    for (int index : inUse) {
        // The sub request is set before the read goes out, since OnReceiveData relies on it to
        // take the answer as a general setting and not as a new group state, which would rebuild
        // the list.
        SetSubRequest(kGeneralRead);
        BeginRequest();
        if (Services().StationGroupGateway().RequestSTNGGeneralSet(kOperationRead, index, 0, 0, {}, 0) != 0)
            return FALSE;
    }
    return TRUE;
}

int C190Page::SelectedPlace() const {
    const auto* list = GetControl<CListCtrl>(kGroupList);
    return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void C190Page::ShowGroup(int place, const StationGroupEntry& entry, bool written) {
    auto* list = GetControl<CListCtrl>(kGroupList);
    // The list may hold fewer rows than the place asks for, or none right after a refresh, so the
    // row is checked here for all callers.
    if (!list || place < 0 || place >= list->GetItemCount()) return;
    list->SetItemText(place, kTypeColumn, CStationGroupModel::TypeText(entry.type, written).c_str());
    list->SetItemText(place, kPickupColumn, CStationGroupModel::PickupText(entry.pickup).c_str());
}

// The dialogs edit a copy; the model and the list take it only once the system has.
void C190Page::OnSetting() {
    // A free group starts from a fresh entry that takes over just the number, so nothing an
    // earlier group left in the model gets into the new one. A group already in use is left to
    // OnViewGroup.
    const int place = SelectedPlace();
    const StationGroupEntry* current = place < 0 ? nullptr : m_model.AtPlace(place);
    if (!current || current->assigned) return;
    StationGroupEntry draft;
    draft.number = current->number;
    draft.assigned = 1;
    CGroupTypeDlg type(this);
    type.m_position = StationGroupType::NotAssigned;
    if (type.DoModal() != IDOK) return;
    draft.type = type.m_position;
    if (!RunWizard(draft) || !WriteGroup(draft)) return;
    m_model.Replace(draft);
    ShowGroup(place, draft, true);
}

void C190Page::OnViewGroup() {
    const int place = SelectedPlace();
    const StationGroupEntry* current = place < 0 ? nullptr : m_model.AtPlace(place);
    if (!current || !current->assigned) return;
    // A copy, so that cancelling a later dialog or a failed write leaves the model's entry and the
    // row as they were. Unlike OnSetting it keeps the members, their priorities and the net number
    // as starting values.
    StationGroupEntry draft = *current;
    CGroupTypeDlg type(this);
    type.m_position = draft.type;
    if (type.DoModal() != IDOK) return;
    draft.type = type.m_position;
    if (!RunWizard(draft) || !WriteGroup(draft)) return;
    m_model.Replace(draft);
    ShowGroup(place, draft, true);
}

// Changes the entry in place as each dialog is confirmed and returns false as soon as one is
// cancelled. The entry may then be half changed, so callers must pass a draft and drop it on
// false.
bool C190Page::RunWizard(StationGroupEntry& entry) {
    CPickupAttrDlg pickup(this);
    pickup.m_position = entry.pickup == 1 ? kPickupOn : kPickupOff;
    if (pickup.DoModal() != IDOK) return false;
    entry.pickup = pickup.m_position == kPickupOn ? 1 : 0;
    // This type has a net number in place of a member list, so the member dialog is skipped and
    // the entry's members stay untouched.
    if (entry.type == StationGroupType::NetVoiceMail) {
        CStringDataDlg net(this);
        net.m_text = entry.netNumber;
        net.m_maxLength = CStationGroupModel::kNetNumberLength;
        if (net.DoModal() != IDOK) return false;
        entry.netNumber = net.m_text;
        return true;
    }
    CGroupMemberDlg members(Logon(), entry, this);
    return members.DoModal() == IDOK;
}

bool C190Page::WriteGroup(const StationGroupEntry& entry) {
    SetSubRequest(kWizardWrite);
    // The member list that is sent is derived from the member slots, so it is rebuilt first, on a
    // copy because the entry is const here.
    StationGroupEntry written = entry;
    written.RebuildMemberList();
    const bool net = entry.type == StationGroupType::NetVoiceMail;
    const CWordArray values = net ? NetNumberValues(entry.netNumber) : written.memberList;
    // The system counts groups from 1 within their range: with a first group of 620, group 622 is
    // sent as index 3.
    const int index = entry.number - m_model.FirstGroup() + 1;
    // Each part sends its own slice of the values under its own operation: a part with first 10
    // and count 5 carries values 10 to 14. The parts go out in order, and parts sent before a
    // failure are not taken back here.
    for (const GeneralWritePart& part : GeneralWriteParts(values.GetSize(), net)) {
        CWordArray members;
        for (int i = part.first; i < part.first + part.count; ++i) members.Add(values[i]);
        // A part that was not sent, or a write that failed, ends the write.
        if (Services().StationGroupGateway().RequestSTNGGeneralSet(part.op, index, entry.type, entry.pickup, members,
                                                                  part.expectedReplies) != 0)
            return false;
    }
    return true;
}

// ---- CStationGroupChoiceDlg ----

CStationGroupChoiceDlg::CStationGroupChoiceDlg(UINT templateId, std::span<const char* const> entries, CWnd* parent)
    : CDialog(templateId, parent), m_entries(entries) {}

BOOL CStationGroupChoiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kGroupChoice))) {
        for (const char* entry : m_entries) list->AddString(entry);
        // A position outside the list selects nothing. OnOK then leaves m_position alone, so an
        // unknown value survives unless the user picks an entry.
        list->SetCurSel(m_position >= 0 && m_position < list->GetCount() ? m_position : -1);
    }
    return TRUE;
}

void CStationGroupChoiceDlg::OnOK() {
    const auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kGroupChoice));
    if (list && list->GetCurSel() >= 0) m_position = list->GetCurSel();
    CDialog::OnOK();
}

// The base keeps a span and copies no strings; that works because the arrays passed here and below
// live as long as the program.
CGroupTypeDlg::CGroupTypeDlg(CWnd* parent) : CStationGroupChoiceDlg(IDD_GROUP_TYPE, kGroupTypes, parent) {}

CPickupAttrDlg::CPickupAttrDlg(CWnd* parent) : CStationGroupChoiceDlg(IDD_PICKUP_ATTR, kPickupChoices, parent) {}

// ---- CGroupMemberDlg ----

CGroupMemberDlg::CGroupMemberDlg(const CLogonState& logon, StationGroupEntry& entry, CWnd* parent)
    : CDialog(IDD_GROUP_MEMBER, parent), m_logon(logon), m_entry(entry) {
    MapClicked(kAddMember, [this] { Add(); });
    MapClicked(kRemoveMember, [this] { Remove(); });
    MapClicked(kMemberUp, [this] { Move(-1); });
    MapClicked(kMemberDown, [this] { Move(1); });
}

// The listed categories hold 32 members; all others may fill every slot of an entry. The result
// must not exceed kMemberSlots, since OnOK indexes the slots by it.
int CGroupMemberDlg::MaxMembers() const {
    switch (m_logon.GetSystemCategory()) {
    case SystemCategory::VaroSOffice:
    case SystemCategory::VaroMHotel:
    case SystemCategory::VaroSHotel:
    case SystemCategory::VaroLHotel: return 32;
    default: return StationGroupEntry::kMemberSlots;
    }
}

BOOL CGroupMemberDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* stations = dynamic_cast<CListBox*>(GetDlgItem(kStationList));
    auto* members = dynamic_cast<CListBox*>(GetDlgItem(kMemberList));
    if (!stations || !members) return TRUE;
    const int ports = GetModelCapacity(m_logon.GetSystemCategory()).stationCapacity;
    // Ports count from 1 up to the model's capacity. A port without a number still gets a line, so
    // the list position stays the port less one.
    for (int port = 1; port <= ports; ++port) {
        const int number = m_logon.Stations().GetEntry(port);
        stations->AddString(number > 0 ? FormatInt(number).c_str() : kNotAssignedStation);
    }
    // Every member the group holds is shown, so that none is dropped unseen.
    for (int slot = 0; slot < m_entry.memberCount; ++slot)
        if (const int station = m_entry.members[size_t(slot)].station; station != 0)
            members->AddString(FormatInt(station).c_str());
    return TRUE;
}

void CGroupMemberDlg::Add() {
    auto* stations = dynamic_cast<CListBox*>(GetDlgItem(kStationList));
    auto* members = dynamic_cast<CListBox*>(GetDlgItem(kMemberList));
    if (!stations || !members || stations->GetCurSel() < 0) return;
    const CString text = stations->GetText(stations->GetCurSel());
    // Compares the whole text, so 10 is not mistaken for 100, and a station can be a member only
    // once. The number of members is not checked until OK.
    if (members->FindStringExact(-1, text.c_str()) != LB_ERR) {
        AfxMessageBox(kStationAlreadyUsed);
        return;
    }
    members->AddString(text.c_str());
}

// The station stays in the station list, where every station always is.
void CGroupMemberDlg::Remove() {
    auto* members = dynamic_cast<CListBox*>(GetDlgItem(kMemberList));
    if (members && members->GetCurSel() >= 0) members->DeleteString(members->GetCurSel());
}

// The bounds are checked before anything is deleted, so a move past either end or without a
// selection changes nothing. Moving row 1 of 3 down deletes it and inserts it at 2, the end of the
// two rows left. Selecting it again lets the button be pressed repeatedly.
void CGroupMemberDlg::Move(int by) {
    auto* members = dynamic_cast<CListBox*>(GetDlgItem(kMemberList));
    if (!members) return;
    const int from = members->GetCurSel(), to = from + by;
    if (from < 0 || to < 0 || to >= members->GetCount()) return;
    const CString moved = members->GetText(from);
    members->DeleteString(from);
    members->InsertString(to, moved.c_str());
    members->SetCurSel(to);
}

void CGroupMemberDlg::OnOK() {
    const auto* members = dynamic_cast<CListBox*>(GetDlgItem(kMemberList));
    if (!members) return;
    // Too many members are refused without closing the dialog, before the entry is touched, so the
    // user can remove some and try again.
    if (members->GetCount() > MaxMembers()) {
        AfxMessageBox(kTooManyMembers);
        return;
    }
    // A station that stays a member keeps the priority it had.
    std::map<int, int> priorities;
    for (int slot = 0; slot < m_entry.memberCount; ++slot)
        priorities[m_entry.members[size_t(slot)].station] = m_entry.members[size_t(slot)].priority;
    // Cleared only after the priorities were saved above. The slots are refilled without gaps,
    // because empty ones never reached the list: stations 101, 0, 103 come back as 101, 103 with a
    // count of 2. A newly added station gets priority 0.
    m_entry.members = {};
    m_entry.memberCount = members->GetCount();
    for (int i = 0; i < members->GetCount(); ++i) {
        const int station = ToInt(members->GetText(i));
        m_entry.members[size_t(i)] = {station, priorities.count(station) ? priorities[station] : 0};
    }
    m_entry.RebuildMemberList();
    CDialog::OnOK();
}
