/*
 * Shows the station groups and edits the attributes that belong to the selected group's type.
 * Control runs from reply to reply: the group state leads to a general read per group in use, the
 * button sends an attribute read, and its reply opens the dialog whose confirmed values are
 * written back. The sub request number ties this together, picking the gateway call, the reply's
 * field table and the dialog. For UCD groups a second exchange runs while the dialog is open: it
 * stores the member priorities in the model and then opens a further dialog through a posted
 * message.
 */
#include "191Page.h"

#include <algorithm>

#include "190Page.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayStationGroup.h"
#include "shell/LogonSession.h"
#include "shell/PageHelpers.h"
#include "ui/ListCtrl.h"

namespace {
using namespace StationGroupAttrRead;
// The priority reply comes while the UCD dialog is open: the Button View dialog opens
// from the event loop once the reply's handling is over.
constexpr UINT WM_UCD_PRIORITY_DIALOG = WM_PAGE_REPLY_DIALOG + 0x10;
// These have to agree with the columns that InsertStationGroupColumns creates for both pages,
// where column 0 is the group number.
constexpr int kTypeColumn = 1, kPickupColumn = 2;

// The attribute read of a group type; 0 for the types without an attribute item.
int AttributeReadOf(int type) {
    // Circular and terminal groups share one attribute item, and with it one field table and one
    // dialog.
    switch (type) {
    case StationGroupType::Circular:
    case StationGroupType::Terminal: return CircularTerminal;
    case StationGroupType::Ucd: return Ucd;
    case StationGroupType::Ring: return Ring;
    case StationGroupType::VoiceMail: return VoiceMail;
    case StationGroupType::PickUp: return Pickup;
    default: return 0;
    }
}

// The table decides how the reply is decoded, so a new kind of read needs an entry here as well as
// in SendAttributes and OnReplyDialog. An unknown kind has no fields.
std::span<const GroupAttrField> FieldsOf(int read) {
    switch (read) {
    case CircularTerminal: return kCircularTerminalFields;
    case Ucd: return kUcdFields;
    case Ring: return kRingFields;
    case VoiceMail: return kVmFields;
    case Pickup: return kPickupFields;
    default: return {};
    }
}
}  // namespace

C191Page::C191Page() : CPropertyBasePage(IDD_PGM191) {
    MapClicked(kGroupTypeSetting, [this] { OnGroupTypeSetting(); });
    MapMessage(WM_UCD_PRIORITY_DIALOG, [this](WPARAM, LPARAM) -> LRESULT {
        SetUcdPriorities();
        return 0;
    });
}

C191Page::~C191Page() = default;

BOOL C191Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* list = GetControl<CListCtrl>(kGroupList)) InsertStationGroupColumns(*list);
    return TRUE;
}

// The flag is set by PGM 190 when it sends its own group state request, so that page has to be
// read first in the session.
int C191Page::RequestData() {
    if (!StationGroupsRead) {
        AfxMessageBox(kReadPgm190First);
        return FALSE;
    }
    BeginRequest();
    SetSubRequest(GroupState);
    return Services().StationGroupGateway().RequestSTNGGroupState() == 0 ? TRUE : FALSE;
}

int C191Page::OnReceiveData() {
    // The priority answer is handled ahead of the pending dialog check, because the UCD dialog
    // that asked for it is still open and the check would discard it. Other replies are dropped
    // while a dialog is pending: they could replace m_replyIndex, and OK would then write to
    // another group.
    const int read = GetSubRequest();
    if (read == UcdPriority) {
        // Only the answer to the read the UCD dialog sent, once.
        if (m_priorityReadSent && TakeUcdPriorities()) PostMessage(WM_UCD_PRIORITY_DIALOG, 0, 0);
        m_priorityReadSent = false;
        return TRUE;
    }
    // The dialog of an earlier attribute reply is open or about to open.
    if (IsReplyDialogPending()) return TRUE;
    switch (read) {
    case GroupState: ReadGroupState(); break;
    case General: ReadGeneral(); break;
    case CircularTerminal:
    case Ucd:
    case Ring:
    case Pickup:
    case VoiceMail: ReadAttributes(); break;
    default: break;
    }
    return TRUE;
}

// Rows are created with the number alone; type and pick-up stay blank until the group's general
// reply arrives. If a read cannot be sent the loop stops, and the remaining groups keep blank
// columns.
void C191Page::ReadGroupState() {
    const std::vector<int> inUse =
        m_model.ReadGroupState(Reply(), Logon().GetFirstStationGroup(), Logon().GetStationGroupCount());
    ClearSubRequest();
    if (auto* list = GetControl<CListCtrl>(kGroupList)) {
        list->DeleteAllItems();
        for (int place = 0; place < m_model.GroupCount(); ++place)
            list->InsertItem(place, FormatInt(m_model.FirstGroup() + place).c_str());
    }
    for (int index : inUse) {
        SetSubRequest(General);
        BeginRequest();
        if (Services().StationGroupGateway().RequestSTNGGeneralSet(kOperationRead, index, 0, 0, {}, 0) != 0) return;
    }
}

void C191Page::ReadGeneral() {
    const int place = m_model.ReadGeneral(Reply());
    const StationGroupEntry* entry = place < 0 ? nullptr : m_model.AtPlace(place);
    auto* list = GetControl<CListCtrl>(kGroupList);
    // A group that is not assigned, or a reply that matches no row, leaves the list as it is.
    if (!entry || !entry->assigned || !list || place >= list->GetItemCount()) return;
    list->SetItemText(place, kTypeColumn, CStationGroupModel::TypeText(entry->type).c_str());
    list->SetItemText(place, kPickupColumn, CStationGroupModel::PickupText(entry->pickup).c_str());
}

void C191Page::OnGroupTypeSetting() {
    const auto* list = GetControl<CListCtrl>(kGroupList);
    const int place = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
    // Before any group state reply the model holds no group.
    const StationGroupEntry* entry = place < 0 ? nullptr : m_model.AtPlace(place);
    if (!entry || !entry->assigned) return;
    const int read = AttributeReadOf(entry->type);
    // Types without an attribute item, such as a network voice-mail group, send nothing and open
    // no dialog.
    if (read == 0) return;
    SetSubRequest(read);
    BeginRequest();
    // The group goes out as an index counted from 1: with a first group of 620, group 621 is index
    // 2. An empty value list goes with a read.
    SendAttributes(read, kOperationRead, entry->number - m_model.FirstGroup() + 1, {});
}

void C191Page::ReadAttributes() {
    if (Reply().GetReplyLength() < 1) return;
    Reply().SkipReplyHeader();
    // The first byte after the header names the group. It is kept because the write after OK goes
    // to this group, whatever row is selected by then.
    m_replyIndex = int(Reply().ReadReplyByte());
    m_replyValues = ReadGroupAttributes(Reply(), FieldsOf(GetSubRequest()), Logon());
    OpenDialogFromReply(GetSubRequest());
}

// Picks the dialog for the kind of read, gives it the decoded values and writes back what it
// produced. Cancelling any dialog leaves ok false, so nothing is sent.
void C191Page::OnReplyDialog(int read) {
    std::vector<int> written;
    const auto run = [&](CGroupAttrDlg& dlg) {
        dlg.m_values = m_replyValues;
        if (dlg.DoModal() != IDOK) return false;
        written = dlg.m_written;
        return true;
    };
    bool ok = false;
    switch (read) {
    case CircularTerminal: {
        CCircularTerminalAttrDlg dlg(Logon(), this);
        ok = run(dlg);
        break;
    }
    case Ucd:
        // Created on first use and kept by the page, unlike the other dialogs, which live for one
        // run. Its button callback is therefore set once and captures the page, whose m_replyIndex
        // tells which group to read.
        if (!m_ucdDlg) {
            m_ucdDlg = std::make_unique<CUcdAttrDlg>(Logon(), this);
            m_ucdDlg->m_onPrioritySetting = [this] { ReadUcdPriorities(); };
        }
        ok = run(*m_ucdDlg);
        break;
    case Ring: {
        CRingAttrDlg dlg(Logon(), this);
        ok = run(dlg);
        break;
    }
    case VoiceMail: {
        CVmAttrDlg dlg(Logon(), this);
        ok = run(dlg);
        break;
    }
    case Pickup: {
        CPickupTypeAttrDlg dlg(Logon(), this);
        ok = run(dlg);
        break;
    }
    default: break;
    }
    if (ok) SendAttributes(read, kOperationWrite, m_replyIndex, written);
}

// Serves both reading and writing, with the operation telling them apart. Pick-up attributes
// travel as bytes, all others as words. A value that does not fit its width, or an unknown kind,
// returns -1 before anything is sent.
int C191Page::SendAttributes(int read, int op, int groupIndex, const std::vector<int>& values) {
    CGatewayStationGroup& gateway = Services().StationGroupGateway();
    // The dialogs have refused what does not fit; nothing is cut here either.
    if (read == Pickup) {
        CByteArray bytes;
        for (int value : values)
            if (!AppendFitting(bytes, value)) return -1;
        return gateway.RequestSTNGPickupGroupAttribute(op, groupIndex, bytes);
    }
    CWordArray words;
    for (int value : values)
        if (!AppendFitting(words, value)) return -1;
    switch (read) {
    case CircularTerminal: return gateway.RequestSTNGCircularTerminalGroup(op, groupIndex, words);
    case Ucd: return gateway.RequestSTNGUCDGroupAttribute(op, groupIndex, words);
    case Ring: return gateway.RequestSTNGRingGroupAttribute(op, groupIndex, words);
    case VoiceMail: return gateway.RequestSTNGVMGroupAttribute(op, groupIndex, words);
    default: return -1;
    }
}

void C191Page::ReadUcdPriorities() {
    SetSubRequest(UcdPriority);
    BeginRequest();
    // Set before the request, so that an answer handled before the call returns is still accepted;
    // cleared again if the request fails, so that no later reply is taken for it.
    m_priorityReadSent = true;
    if (Services().StationGroupGateway().RequestSTNGUCDGroupAttriPriority(kOperationRead, m_replyIndex, {}) != 0)
        m_priorityReadSent = false;
}

bool C191Page::TakeUcdPriorities() {
    if (Reply().GetReplyLength() < 1) return false;
    Reply().SkipReplyHeader();
    const int index = int(Reply().ReadReplyByte());
    // The index counts from 1, so index 1 is the first group. Without a group state the model has
    // no groups to search, and the reply is refused.
    StationGroupEntry* entry = m_model.GroupCount() > 0 ? m_model.Find(m_model.FirstGroup() + index - 1) : nullptr;
    if (!entry) return false;
    // The whole reply first: one station that is no member and no priority is kept.
    std::vector<std::pair<size_t, int>> taken;
    // One position goes to the group index and two to each station and priority: a length of 7
    // gives (7 - 1) / 2 = 3 pairs.
    const int pairs = (Reply().GetReplyLength() - 1) / 2;
    for (int i = 0; i < pairs; ++i) {
        const int station = Reply().ReadReplyBcd();
        const int priority = int(Reply().ReadReplyByte());
        size_t slot = 0;
        while (slot < size_t(entry->memberCount) && entry->members[slot].station != station) ++slot;
        if (slot >= size_t(entry->memberCount)) return false;
        taken.emplace_back(slot, priority);
    }
    // Reached only when every station was found among the members. Pairs are matched by station,
    // so the reply may list them in another order than the slots.
    for (const auto& [slot, priority] : taken) entry->members[slot].priority = priority;
    m_priorityIndex = index;
    m_priorities = {};
    // The table has a fixed size and may be smaller than the group; members beyond it are not
    // offered for editing. Unused pairs are marked with station -1.
    m_priorities.count = std::min(entry->memberCount, StationPriorityTable::kPairs);
    for (int i = 0; i < StationPriorityTable::kPairs; ++i)
        m_priorities.pairs[size_t(i)] = i < m_priorities.count
                                            ? StationPriority{entry->members[size_t(i)].station,
                                                              entry->members[size_t(i)].priority}
                                            : StationPriority{-1, 0};
    return true;
}

// Runs later from the message queue, so the entry is looked up again by the saved index instead of
// through a kept pointer, which a new group state could have made stale.
void C191Page::SetUcdPriorities() {
    StationGroupEntry* entry = m_model.Find(m_model.FirstGroup() + m_priorityIndex - 1);
    if (!entry) return;
    CButtonViewDlg dlg(Logon(), this);
    dlg.SetItems(nullptr, m_priorities.count, CButtonViewDlg::kGroupPriority);
    // The dialog edits the page's own table in place; the choices are read from m_priorities after
    // OK.
    dlg.SetPriorityTable(&m_priorities);
    if (dlg.DoModal() != IDOK) return;
    // Pairs of station and priority in slot order; a priority left without a choice is 0.
    CWordArray pairs;
    // The entry may have changed since the table was filled, so the smaller count rules: a table
    // of 10 and an entry of 8 members send 8 pairs, that is 16 words.
    const int members = std::min(m_priorities.count, entry->memberCount);
    for (int i = 0; i < members; ++i) {
        const int priority = m_priorities.pairs[size_t(i)].priority;
        pairs.Add(WORD(entry->members[size_t(i)].station));
        pairs.Add(WORD(priority < 0 ? 0 : priority));
    }
    // A write not sent (too many members for one request, told by the gateway) or not
    // taken leaves the entry with the priorities the system has.
    if (Services().StationGroupGateway().RequestSTNGUCDGroupAttriPriority(kOperationWrite, m_priorityIndex, pairs) != 0)
        return;
    for (int i = 0; i < members; ++i) entry->members[size_t(i)].priority = m_priorities.pairs[size_t(i)].priority;
}
