// The pages of category 5 (Station Group) and their dialogs, one block per page, laid
// out automatically.
#include "PageTemplates.h"

#include <string_view>

#include "190Page.h"
#include "191Page.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
// The type and pick-up dialogs: a group box around one list, "Next >>" and "Cancel".
DialogTemplate ChoiceDialog(UINT id, const char* caption, const char* group) {
    using namespace dlg;
    // Both dialogs made here give their list the same id, kGroupChoice, so the template id is what
    // tells them apart. End() closes the group first, which keeps the two buttons outside its box.
    return {id, caption, 0, 0,
            Controls({{Group(group), DropList(kGroupChoice).Size(110, 0), End()}, OkCancel("Next >>", "Cancel")})};
}

DialogTemplate MemberDialog() {
    using namespace dlg;
    // Placed by hand, unlike the other templates here: with a size of its own and At() on each
    // control, the groups need no End(). The columns are 120 wide at x 7 and 167, and the 28 wide
    // move buttons at 133 fit the gap from 127 to 167. The right list is 20 shorter than the left,
    // so it ends at y 160 and leaves room for Up and Down at 166.
    return {IDD_GROUP_MEMBER, "Select group member", 294, 216,
            {Group("Station List").At(7, 7, 120, 180), ListBox(kStationList).At(14, 20, 106, 160),
             Button(kAddMember, ">>").At(133, 80, 28, 14), Button(kRemoveMember, "<<").At(133, 100, 28, 14),
             Group("Selected group member").At(167, 7, 120, 180), ListBox(kMemberList).At(174, 20, 106, 140),
             Button(kMemberUp, "Up").At(174, 166, 50, 14), Button(kMemberDown, "Down").At(230, 166, 50, 14),
             DefButton(IDOK, "OK").At(174, 195, 50, 14), Button(IDCANCEL, "Cancel").At(230, 195, 50, 14)}};
}
// The control of an attribute field: a drop-down list or a number edit.
ControlTemplate AttributeControl(const GroupAttrField& field) {
    using namespace dlg;
    // A coding without a case of its own gets the edit, so a new coding that picks from a list has
    // to be added here.
    switch (field.coding) {
    case GroupAttrCoding::Flag:
    case GroupAttrCoding::Position1:
    case GroupAttrCoding::Kind: return DropList(field.control).Size(95, 0);
    default: return Edit(field.control, ES_AUTOHSCROLL).Size(50, 0);
    }
}

// An attribute dialog laid out from its fields: one row per field under its label (a
// destination's kind and number side by side), then the rows of more, OK and Cancel.
DialogTemplate AttributeDialog(UINT id, const char* caption, std::span<const GroupAttrField> fields,
                               std::vector<ControlTemplate> more = {}) {
    using namespace dlg;
    std::vector<ControlTemplate> controls;
    for (size_t i = 0; i < fields.size(); ++i) {
        controls.push_back(Label(fields[i].label));
        // Two neighbours with equal labels become one row under a single label. The size test
        // comes first so that the last field never reads past the span, and the string_view makes
        // this a comparison of text, not of pointers. With labels A, B, B, C the rows are A, B
        // with two controls, and C.
        if (i + 1 < fields.size() && std::string_view(fields[i + 1].label) == fields[i].label) {
            controls.insert(controls.end(),
                            {Row(), AttributeControl(fields[i]), AttributeControl(fields[i + 1]), Stretch(), End()});
            // Steps over the second field of the pair, which already has its control.
            ++i;
        } else {
            controls.push_back(AttributeControl(fields[i]));
        }
    }
    controls.insert(controls.end(), more.begin(), more.end());
    return {id, caption, 0, 0, Controls({controls, OkCancel()})};
}
}  // namespace

void RegisterStationGroupDialogTemplates() {
    using namespace dlg;
    RegisterDialogTemplate({IDD_PGM190, "Station Group Assign", 0, 0,
                            {List(kGroupList, LVS_SINGLESEL | LVS_SHOWSELALWAYS).Size(370, 160), Row(), Stretch(),
                             Button(kGroupSetting, "Setting"), Button(kViewGroup, "View Group"), End(), Stretch()},
                            DS_CHILD_PAGE});
    RegisterDialogTemplate(ChoiceDialog(IDD_GROUP_TYPE, "1. Set Group Type", "Group Type"));
    RegisterDialogTemplate(ChoiceDialog(IDD_PICKUP_ATTR, "2. Set Pick-Up Attribute", "Pick-Up Attribute"));
    RegisterDialogTemplate(MemberDialog());

    RegisterDialogTemplate({IDD_PGM191, "Station Group Attribute Assign", 0, 0,
                            {List(kGroupList, LVS_SINGLESEL | LVS_SHOWSELALWAYS).Size(370, 160), Row(), Stretch(),
                             Button(kGroupTypeSetting, "Group Type Setting"), End(), Stretch()},
                            DS_CHILD_PAGE});
    RegisterDialogTemplate(AttributeDialog(IDD_CIRCULAR_TERMINAL_ATTR, "1-1. Set Circular/Terminal Type Attribute",
                                           kCircularTerminalFields));
    // The extra group goes in as the last argument, so it lands between the fields and OK. Its two
    // closing End() calls match the Row and then the Group.
    RegisterDialogTemplate(AttributeDialog(IDD_UCD_ATTR, "1-1. Set UCD Type Attribute", kUcdFields,
                                           {Group("UCD hunt Station's Priority"), Row(),
                                            Button(kUcdPrioritySetting, "Setting"), Stretch(), End(), End()}));
    RegisterDialogTemplate(AttributeDialog(IDD_RING_ATTR, "1-1. Set Ring Type Attribute", kRingFields));
    RegisterDialogTemplate(AttributeDialog(IDD_VM_ATTR, "1-1. Set VM Type Attribute", kVmFields));
    RegisterDialogTemplate(AttributeDialog(IDD_PICKUP_TYPE_ATTR, "1-1. Set Pick-Up Type Attribute", kPickupFields));
}
