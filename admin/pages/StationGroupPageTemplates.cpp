// The pages of category 5 (Station Group) and their dialogs, one block per page, laid
// out automatically.
#include "PageTemplates.h"

#include "190Page.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
// The type and pick-up dialogs: a group box around one list, "Next >>" and "Cancel".
DialogTemplate ChoiceDialog(UINT id, const char* caption, const char* group) {
    using namespace dlg;
    return {id, caption, 0, 0,
            Controls({{Group(group), DropList(kGroupChoice).Size(110, 0), End()}, OkCancel("Next >>", "Cancel")})};
}

DialogTemplate MemberDialog() {
    using namespace dlg;
    return {IDD_GROUP_MEMBER, "Select group member", 294, 216,
            {Group("Station List").At(7, 7, 120, 180), ListBox(kStationList).At(14, 20, 106, 160),
             Button(kAddMember, ">>").At(133, 80, 28, 14), Button(kRemoveMember, "<<").At(133, 100, 28, 14),
             Group("Selected group member").At(167, 7, 120, 180), ListBox(kMemberList).At(174, 20, 106, 140),
             Button(kMemberUp, "Up").At(174, 166, 50, 14), Button(kMemberDown, "Down").At(230, 166, 50, 14),
             DefButton(IDOK, "OK").At(174, 195, 50, 14), Button(IDCANCEL, "Cancel").At(230, 195, 50, 14)}};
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
}
