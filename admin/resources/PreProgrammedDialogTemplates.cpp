// The pages of category 1 (Pre-Programmed), one block per page.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

namespace {
// One group of PGM 103: its label (with its language key) and list, the move buttons on its left and the
// order buttons under it; x is the left edge of the move buttons.
std::vector<ControlTemplate> SlotGroupColumn(int x, const char* label, const char* key, int labelId, int list, int add, int remove,
                                             int up, int down) {
    // The group is laid out from x alone: the move buttons are 26 wide, the list starts at x + 32
    // and is 58 wide, so the group ends at x + 90. Called with 74, 168 and 262, the groups end at
    // 164, 258 and 352, which leaves 4 between neighbours and fits the page width of 354. Up and
    // Down, 28 wide with a gap of 2, together match the width of the list.
    return {Button(add, ">>").At(x, 52, 26, 14),
            Button(remove, "<<").At(x, 72, 26, 14),
            Label(label, labelId).Key(key).At(x + 32, 8, 58, 10),
            ListBox(list).At(x + 32, 20, 58, 128),
            Button(up, "Up").At(x + 32, 152, 28, 14),
            Button(down, "Down").At(x + 62, 152, 28, 14)};
}
}  // namespace

void RegisterPreProgrammedDialogTemplates() {
    // The slot list ends at 20 + 146 = 166 of the page's height of 174. ES_NUMBER limits typing in
    // the port field to digits but sets no bound on the number.
    RegisterDialogTemplate({IDD_PGM101, "RACK Slot Assignment", 270, 174,
                            {Label("Slot Number", IDC_STATIC_SLOT_NUMBER).Key("#:idd101_static_slot_number").At(10, 8, 60, 10),
                             ListBox(IDC_SLOT_LIST).At(10, 20, 60, 146),
                             Group("Board Type Setting", IDC_STATIC_BOARD_TYPE_SETTING).Key("#:idd101_static_board_type_setting").At(84, 8, 176, 66),
                             Label("Board Type", IDC_STATIC_BOARD_TYPE).Key("#:idd101_static_board_type").At(94, 28, 72, 10),
                             DropList(IDC_BOARD_TYPE).At(170, 26, 80, 14),
                             Label("Logical Port Number", IDC_STATIC_LOGICAL_PORT).Key("#:idd101_static_logical_port_number").At(94, 50, 72, 10),
                             Edit(IDC_LOGICAL_PORT, ES_NUMBER | ES_AUTOHSCROLL).At(170, 48, 40, 13)},
                            DS_CHILD_PAGE});

    RegisterDialogTemplate({IDD_PGM102, "WTIB Port Number Assignment", 270, 174,
                            {Label("WTIB Port Number", IDC_STATIC_WTIB_PORT).Key("#:idd102_static_wtib_port_number").At(10, 12, 72, 10),
                             DropList(IDC_WTIB_PORT).At(86, 10, 50, 14)},
                            DS_CHILD_PAGE});

    // Controls joins the separate control vectors into one list. The un-assigned list is written
    // out here because it has no move or order buttons of its own; it ends at 20 + 146 = 166,
    // level with the bottom of the Up and Down buttons at 152 + 14.
    RegisterDialogTemplate(
        {IDD_PGM103, "Logical Slot Assignment", 354, 174,
         Controls({{Label("Un-Assigned Slots", IDC_STATIC_UNASSIGNED_SLOTS).Key("#:idd103_static_unassigned_slots").At(10, 8, 58, 10),
                    ListBox(IDC_UNASSIGNED_SLOTS).At(10, 20, 58, 146)},
                   SlotGroupColumn(74, "COL Board ", "#:idd103_static_col_board", IDC_STATIC_COL_BOARD, IDC_COL_SLOTS, IDC_COL_ADD, IDC_COL_REMOVE,
                                   IDC_COL_UP, IDC_COL_DOWN),
                   SlotGroupColumn(168, "STA Board", "#:idd103_static_sta_board", IDC_STATIC_STA_BOARD, IDC_STA_SLOTS, IDC_STA_ADD, IDC_STA_REMOVE,
                                   IDC_STA_UP, IDC_STA_DOWN),
                   SlotGroupColumn(262, "VMIB", "#:idd103_static_vmib", IDC_STATIC_VMIB, IDC_VMIB_SLOTS, IDC_VMIB_ADD, IDC_VMIB_REMOVE,
                                   IDC_VMIB_UP, IDC_VMIB_DOWN)}),
         DS_CHILD_PAGE});
}
// Gives the registering function a set name; the station pages, which depend on the shell's list
// template, have no such line.
VARO_TEMPLATE_SET("caldra-pages-1", RegisterPreProgrammedDialogTemplates);
