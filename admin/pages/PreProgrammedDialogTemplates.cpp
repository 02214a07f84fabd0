// The pages of category 1 (Pre-Programmed), one block per page.
#include "PageTemplates.h"

#include <string>

#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

namespace {
// One group of PGM 103: its label (with its language key) and list, the move buttons on its left and the
// order buttons under it; x is the left edge of the move buttons.
std::vector<ControlTemplate> SlotGroupColumn(int x, const char* label, const char* key, int labelId, int list, int add, int remove,
                                             int up, int down) {
    // Offsets are from x, and a group is 90 wide: 26 for the move buttons, a gap of 6, then 58 for
    // the list. With x = 74 the buttons span 74 to 100 and the list 106 to 164. Up (106 to 134)
    // and Down (136 to 164) together match the list's width, so a change to one width means
    // changing the others.
    return {Button(add, ">>").At(x, 52, 26, 14),
            Button(remove, "<<").At(x, 72, 26, 14),
            Label(label, labelId).Key(key).At(x + 32, 8, 58, 10),
            ListBox(list).At(x + 32, 20, 58, 128),
            Button(up, "Up").At(x + 32, 152, 28, 14),
            Button(down, "Down").At(x + 62, 152, 28, 14)};
}
}  // namespace

// Two layouts are used: a template with a size of its own places its controls with At, while one
// of size 0, 0 leaves the placing to the automatic layout. Control ids need to be unique only
// within a template; 1010, for one, is both a slot list of PGM 103 and the first radio of PGM 104.
void RegisterPreProgrammedDialogTemplates() {
    // In the automatic layout a Group stays open until its End, so each needs one; the last
    // Stretch takes up the space left below.
    RegisterDialogTemplate({IDD_PGM100, "Location Information", 0, 0,
                            {Group("Nation Code", IDC_STATIC_NATION_CODE).Key("#:idd100_static_nation_code"),
                             DropList(IDC_NATION_CODE).Size(150, 0), End(),
                             Group("Customer Site Name", IDC_STATIC_SITE_NAME).Key("#:idd100_static_customer_site_name"),
                             Edit(IDC_SITE_NAME, ES_AUTOHSCROLL).Size(150, 0), End(), Stretch()},
                            DS_CHILD_PAGE});

    // The group box has no End here, since At places it and its contents alike in page
    // coordinates. It covers 84 to 260 across, so the board type list, from 170 to 250, falls
    // inside; moving the box does not move the controls in it.
    RegisterDialogTemplate({IDD_PGM101, "RACK Slot Assignment", 270, 174,
                            {Label("Slot Number", IDC_STATIC_SLOT_NUMBER).Key("#:idd101_static_slot_number").At(10, 8, 60, 10),
                             ListBox(IDC_SLOT_LIST).At(10, 20, 60, 146),
                             Group("Board Type Setting", IDC_STATIC_BOARD_TYPE_SETTING).Key("#:idd101_static_board_type_setting").At(84, 8, 176, 66),
                             Label("Board Type", IDC_STATIC_BOARD_TYPE).Key("#:idd101_static_board_type").At(94, 28, 72, 10),
                             DropList(IDC_BOARD_TYPE).At(170, 26, 80, 14),
                             Label("Logical Port Number", IDC_STATIC_LOGICAL_PORT).Key("#:idd101_static_logical_port_number").At(94, 50, 72, 10),
                             Edit(IDC_LOGICAL_PORT, ES_NUMBER | ES_AUTOHSCROLL).At(170, 48, 40, 13)},
                            DS_CHILD_PAGE});

    // IDC_WTIB_PORT has the same value, 1005, as PGM 101's IDC_LOGICAL_PORT, so code handling that
    // id must know which page it is on.
    RegisterDialogTemplate({IDD_PGM102, "WTIB Port Number Assignment", 270, 174,
                            {Label("WTIB Port Number", IDC_STATIC_WTIB_PORT).Key("#:idd102_static_wtib_port_number").At(10, 12, 72, 10),
                             DropList(IDC_WTIB_PORT).At(86, 10, 50, 14)},
                            DS_CHILD_PAGE});

    // The groups start 94 apart (74, 168, 262), which is their width of 90 plus a gap of 4. The
    // last ends at 262 + 90 = 352, just inside the page's 354, so a further group would need a
    // wider page.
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

    // Built up in a vector first because the radios come from a loop and must lie between the
    // Group and its End.
    std::vector<ControlTemplate> planTypes{Group("Numbering Plan Type")};
    // Type 1 gets id 1010 and type 8 gets 1017, so those eight ids must stay free of other
    // controls on this page. Going back, a radio's type is its id - IDC_PLAN_TYPE_1 + 1: 1012 is
    // type 3.
    for (int type = 1; type <= 8; ++type)
        planTypes.push_back(Radio(IDC_PLAN_TYPE_1 + type - 1, "Number Set Type " + std::to_string(type)));
    // Must follow the loop, or the radios would land outside the box.
    planTypes.push_back(End());
    // The vector is moved from here and must not be read afterwards.
    RegisterDialogTemplate({IDD_PGM104, "Numbering Plan Type", 0, 0, std::move(planTypes), DS_CHILD_PAGE});

    // LVS_SHOWSELALWAYS keeps the selected station visibly marked when focus leaves the list for
    // one of the buttons below; LVS_SINGLESEL limits the selection to one row.
    RegisterDialogTemplate({IDD_PGM105, "Flexible Number Plan - Station Number", 0, 0,
                            {List(IDC_STATION_LIST, LVS_SINGLESEL | LVS_SHOWSELALWAYS).Size(214, 150), Row(),
                             Button(IDC_CHANGE_STATION, "Change Station Number"),
                             Button(IDC_REMOVE_STATION, "Remove Station Number"),
                             Button(IDC_SET_STATION_RANGE, "Set Station range"), End()},
                            DS_CHILD_PAGE});
    // The template ids (138, 139, 363) are not consecutive, so they are listed rather than
    // computed. std::pair deduces const char* for the captions, which gives the three pairs one
    // type despite the different text lengths, as the braced list requires.
    for (const auto& [id, caption] : {std::pair{IDD_PGM106, "Flexible Numbering Plan A"},
                                      std::pair{IDD_PGM107, "Flexible Number Plan B"},
                                      std::pair{IDD_PGM109, "Flexible Number Plan C"}}) {
        // The three plans share the layout and both control ids, so a change here alters all three
        // pages; which plan is meant shows only in the template id.
        RegisterDialogTemplate({id, caption, 0, 0,
                                {List(IDC_PLAN_LIST, LVS_SINGLESEL | LVS_SHOWSELALWAYS).Size(260, 150), Row(),
                                 Button(IDC_CHANGE_SETTING, "Change Setting"), Stretch(), End()},
                                DS_CHILD_PAGE});
    }
    // The labels carry no ids or language keys, unlike those of PGM 100 to 103. Each label must
    // stay directly before its address field, as only the order pairs them.
    RegisterDialogTemplate({IDD_PGM108, "IP Setting", 0, 0,
                            {Group("IP Name"), Edit(IDC_IP_NAME, ES_AUTOHSCROLL).Size(120, 0), End(),
                             Group("IP Address"), Label("Server IP Address"), IPAddress(IDC_SERVER_IP),
                             Label("CLI IP Address"), IPAddress(IDC_CLI_IP), Label("Gateway Address"),
                             IPAddress(IDC_GATEWAY_IP), Label("Subnet Mask"), IPAddress(IDC_SUBNET_MASK), End(),
                             Stretch()},
                            DS_CHILD_PAGE});
    // Numbered apart from the rest, but its row in the page table names this function, so its
    // template has to be registered here.
    RegisterDialogTemplate({IDD_PGM155, "Board Attributes", 0, 0,
                            {Group("Select slot number"), DropList(IDC_BOARD_SLOT).Size(90, 0), End(),
                             Group("R2_CRC Check"), DropList(IDC_R2_CRC).Size(90, 0), End(), Stretch()},
                            DS_CHILD_PAGE});
    // A dialog rather than a page: it has OK and Cancel, leaves out DS_CHILD_PAGE and has no row
    // in the page table. Registering it here has it ready whenever PGM 105 is. ES_NUMBER restricts
    // typing to digits but does not compare From with To.
    RegisterDialogTemplate({IDD_SET_STATION_RANGE, "Set Station Number Using Range", 0, 0,
                            Controls({{Group("Physical Station Port To Assign"), DropList(IDC_RANGE_PORT).Size(70, 0), End(),
                                       Group("Logical Station Range"), Label("From"),
                                       Edit(IDC_RANGE_FROM, ES_NUMBER | ES_AUTOHSCROLL).Size(70, 0), Label("To"),
                                       Edit(IDC_RANGE_TO, ES_NUMBER | ES_AUTOHSCROLL).Size(70, 0), End()},
                                      OkCancel()})});
}
// Offers the function as a template set that render-dialog can draw on its own. That works because
// the layouts above use only the general dialog builders; a page laid out with a family template
// of the shell would not fit in this set.
VARO_TEMPLATE_SET("caldra-pages-1", RegisterPreProgrammedDialogTemplates);
