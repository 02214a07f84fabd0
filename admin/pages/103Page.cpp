/*
 * Sorts rack slots between one unassigned list and three ordered group lists, which are themselves
 * the page's only store of the assignment. The table kGroups ties each group's item number to its
 * controls, so the same handlers serve all three groups. A read first returns listed slots to the
 * unassigned list, and the replies then move the assigned ones out again. The buttons change the
 * lists on screen alone; ApplyData sends the three groups in one request.
 */
#include "103Page.h"

#include <algorithm>

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/BoardSlotTable.h"
#include "shell/GatewaySetup.h"
#include "ui/ListBox.h"

struct C103Page::SlotGroup {
    // The number by which a reply names its group; OnReceiveData searches the table for it.
    BYTE item;
    int list, add, remove, up, down;
    const char* addCaution;     // nullptr: moved without asking
    const char* removeCaution;
    int stibPartner;            // the other list a slot holding an STIB joins and leaves with it; 0 none
    const char* stibNote;
};

namespace {
constexpr const char* kCautionCaption = "VARO Caldra";

// The COL and STA rows name each other as STIB partner and must stay a matching pair, or a slot
// would join two lists and leave only one.
constexpr C103Page::SlotGroup kGroups[] = {
    {2, IDC_COL_SLOTS, IDC_COL_ADD, IDC_COL_REMOVE, IDC_COL_UP, IDC_COL_DOWN,
     "Caution!!  If you turn off DIP switch, you can't assign slot to COL Board\r\nDo Really assign this slot to COL Board?",
     "Caution!!  If you turn off DIP switch, you can't remove slot assigned to COL Board\r\nDo Really remove this slot "
     "assigned COL Board?",
     IDC_STA_SLOTS, "The type of board which you select is STIB, so this will be added to STA"},
    {4, IDC_STA_SLOTS, IDC_STA_ADD, IDC_STA_REMOVE, IDC_STA_UP, IDC_STA_DOWN,
     "Caution!!  If you turn off DIP switch, you can't assign slot to STA Board\r\nDo Really assign this slot to STA Board?",
     "Caution!!  If you turn off DIP switch, you can't remove slot assigned to STA Board\r\nDo Really remove this slot "
     "assigned STA Board?",
     IDC_COL_SLOTS, "The type of board which you select is STIB, so this will be added to COL"},
    {8, IDC_VMIB_SLOTS, IDC_VMIB_ADD, IDC_VMIB_REMOVE, IDC_VMIB_UP, IDC_VMIB_DOWN, nullptr, nullptr, 0, nullptr},
};

bool HoldsStib(const BoardSlotTable& rack, int slot) {
    return rack.GetBoardType(slot) == BoardSlotTable::kBoardSTIB;
}

// Keeps a slot from appearing twice in a list, which matters where a slot can arrive from two
// groups.
void AppendOnce(CListBox& list, int slot) {
    if (FindNumberRow(list, slot) < 0) list.AddString(FormatInt(slot));
}

// Does nothing when the slot is not listed, so callers need not check first.
void RemoveNumber(CListBox& list, int slot) {
    if (const int row = FindNumberRow(list, slot); row >= 0) list.DeleteString(row);
}
}  // namespace

C103Page::C103Page() : CPropertyBasePage(IDD_PGM103) {
    for (const SlotGroup& group : kGroups) {
        // The handlers keep a reference to the table row; that holds because kGroups lives as long
        // as the program.
        MapClicked(UINT(group.add), [this, &group] { AddSlot(group); });
        MapClicked(UINT(group.remove), [this, &group] { RemoveSlot(group); });
        MapClicked(UINT(group.up), [this, &group] { MoveEntry(group.list, -1); });
        MapClicked(UINT(group.down), [this, &group] { MoveEntry(group.list, +1); });
    }
}

CListBox* C103Page::List(int id) const { return GetControl<CListBox>(id); }

BOOL C103Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // Every slot starts as unassigned until a reply claims it.
    if (CListBox* unassigned = List(IDC_UNASSIGNED_SLOTS))
        for (int slot = 1; slot <= GetRackSlotCount(); ++slot) unassigned->AddString(FormatInt(slot));
    return TRUE;
}

int C103Page::RequestData() {
    CListBox* unassigned = List(IDC_UNASSIGNED_SLOTS);
    for (const SlotGroup& group : kGroups) {
        CListBox* list = List(group.list);
        if (!list) continue;
        // Slots moved but never written go back rather than vanish: the replies take
        // out again whatever the system has assigned.
        for (int row = 0; unassigned && row < list->GetCount(); ++row) AppendOnce(*unassigned, ToInt(list->GetText(row)));
        list->ResetContent();
    }
    BeginRequest();
    CByteArray none;
    return Services().SetupGateway().RequestPPILogicSlotAssign(kOperationRead, none, none, none);
}

int C103Page::OnReceiveData() {
    const int item = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    // A reply with an item number outside the table finds no group and is dropped below.
    const auto group = std::ranges::find(kGroups, item, &SlotGroup::item);
    CListBox* unassigned = List(IDC_UNASSIGNED_SLOTS);
    CListBox* list = group != std::end(kGroups) ? List(group->list) : nullptr;
    if (!list || !unassigned) return TRUE;
    // Taken after the item and status bytes have been read; the loop treats each counted byte as
    // one slot number.
    const int count = Reply().GetReplyLength();
    int position = 0;
    for (int i = 0; i < count; ++i) {
        const int slot = int(Reply().ReadReplyByte());
        // A slot the rack does not have could only be written back and refused.
        if (slot < 1 || slot > GetRackSlotCount()) continue;
        // Taking the slot out of both lists first means a repeated reply moves it instead of
        // doubling it.
        RemoveNumber(*unassigned, slot);
        RemoveNumber(*list, slot);
        // Reported slots go to the top in the system's order, ahead of rows already there: a list
        // of 7, 5 with a reply of 5, 9 becomes 5, 9, 7. The limit to the row count covers a slot
        // named twice: with a reply of 5, 5 the list is empty again at the second 5, and position
        // 1 would lie past its end.
        list->InsertString(std::min(position++, list->GetCount()), FormatInt(slot));
    }
    return TRUE;
}

void C103Page::AddSlot(const SlotGroup& group) {
    CListBox* unassigned = List(IDC_UNASSIGNED_SLOTS);
    CListBox* list = List(group.list);
    const int row = unassigned ? unassigned->GetCurSel() : -1;
    if (row < 0 || !list) return;
    if (group.addCaution && MessageBox(this, group.addCaution, kCautionCaption, MB_YESNO) != IDYES) return;
    const int slot = ToInt(unassigned->GetText(row));
    // An STIB slot joins both COL and STA, whichever button was used. Whether it holds one comes
    // from the logon state's slot table, not from this page.
    if (CListBox* partner = group.stibPartner ? List(group.stibPartner) : nullptr; partner && HoldsStib(Logon().BoardSlots(), slot)) {
        AfxMessageBox(group.stibNote);
        AppendOnce(*partner, slot);
    }
    unassigned->DeleteString(row);
    // Goes to the end of the group; the order buttons move it from there.
    AppendOnce(*list, slot);
}

void C103Page::RemoveSlot(const SlotGroup& group) {
    CListBox* unassigned = List(IDC_UNASSIGNED_SLOTS);
    CListBox* list = List(group.list);
    const int row = list ? list->GetCurSel() : -1;
    if (row < 0 || !unassigned) return;
    if (group.removeCaution && MessageBox(this, group.removeCaution, kCautionCaption, MB_YESNO) != IDYES) return;
    // Read before the row is deleted, since the text is the only record of which slot it was.
    const int slot = ToInt(list->GetText(row));
    list->DeleteString(row);
    if (CListBox* partner = group.stibPartner ? List(group.stibPartner) : nullptr; partner && HoldsStib(Logon().BoardSlots(), slot))
        RemoveNumber(*partner, slot);
    // Once only, though a reply may have put the slot in two groups.
    AppendOnce(*unassigned, slot);
}

void C103Page::MoveEntry(int listId, int step) {
    CListBox* list = List(listId);
    const int row = list ? list->GetCurSel() : -1;
    const int target = row + step;
    // The row needs its own test: with nothing selected, row is -1 and a step of +1 would give
    // target 0, which looks valid.
    if (row < 0 || target < 0 || target >= list->GetCount()) return;
    const CString text = list->GetText(row);
    list->DeleteString(row);
    list->InsertString(target, text);
    // Keeps the moved entry selected, so that repeated clicks carry it further.
    list->SetCurSel(target);
}

int C103Page::ApplyData() {
    CByteArray col, sta, vmib;
    const std::pair<int, CByteArray*> lists[] = {{IDC_COL_SLOTS, &col}, {IDC_STA_SLOTS, &sta}, {IDC_VMIB_SLOTS, &vmib}};
    // Bytes follow the row order, which is how the shown order reaches the system. A list that
    // cannot be converted stops the write before anything is sent.
    for (const auto& [id, bytes] : lists)
        if (CListBox* list = List(id); list && !ListNumbersToBytes(*bytes, *list)) return FALSE;
    return Services().SetupGateway().RequestPPILogicSlotAssign(kOperationWrite, col, sta, vmib) == -1 ? FALSE : TRUE;
}
