// The pages of category 2 (Station Base Program), one block per page. They are built
// with the attribute-list family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "pages/116Page.h"
#include "pages/120Page.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

using namespace platform;

namespace {
// The station range group of PGM 116 to 119: From and To as the system reported them.
std::vector<ControlTemplate> StationRangeGroup() {
    using namespace dlg;
    // Group and Row each open a level, and the two End entries close them again, the row first.
    // Keep them balanced: the caller appends further groups after this one, and a missing End
    // would nest those inside the range group.
    return {Group("Station Range"), Row(), Label("From"), Value(kStationRangeFrom).Size(30, 0), Label("To"),
            Value(kStationRangeTo).Size(30, 0), Stretch(), Button(kStationRangeSetting, "Setting"), End(), End()};
}

// A flag page: the range, then the group of its Set button.
DialogTemplate StationFlagsTemplate(UINT id, std::string caption, std::string group, int button,
                                    std::string buttonText) {
    using namespace dlg;
    // Width and height are 0 because the controls carry no At positions; the groups and rows
    // determine the layout. The strings are taken by value and moved on, so they are empty or
    // unspecified after this statement.
    return {id,
            std::move(caption),
            0,
            0,
            Controls({StationRangeGroup(), {Group(std::move(group)), Row(), Button(button, std::move(buttonText)),
                                            Stretch(), End(), End()}}),
            DS_CHILD_PAGE};
}
}  // namespace

// PGM 111 to 114 use the shell's list template, 116 to 119 share the station range group above,
// and 120 works on a tenancy group and so has no range.
void RegisterStationDialogTemplates() {
    // The position of a label decides its role, not its id: range group, From, To, Status. Here
    // the range group has 1619, a higher id than the other three, so sorting the entries by id
    // would put the language texts on the wrong controls.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM111, "Station Attribute l",
                                                 {{1619, "#:idd111_static_range"},
                                                  {1616, "#:idd111_static_from"},
                                                  {1617, "#:idd111_static_to"},
                                                  {1618, "#:idd111_static_status"}}));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM112, "Station Attribute ll",
                                                 {{1620, "#:idd112_static_range"},
                                                  {1621, "#:idd112_static_from"},
                                                  {1622, "#:idd112_static_to"},
                                                  {1623, "#:idd112_static_status"}}));
    // The status label has the lowest id of the four, 1624, and still stands last, as the template
    // expects.
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM113, "Station Attribute lll",
                                                 {{1625, "#:idd113_static_range"},
                                                  {1626, "#:idd113_static_from"},
                                                  {1627, "#:idd113_static_to"},
                                                  {1624, "#:idd113_static_status"}}));
    RegisterDialogTemplate(AttributeListTemplate(IDD_PGM114, "ISDN Station Attribute",
                                                 {{1628, "#:idd114_static_range"},
                                                  {1629, "#:idd114_static_from"},
                                                  {1630, "#:idd114_static_to"},
                                                  {1631, "#:idd114_static_status"}}));

    {
        using namespace dlg;
        // The group is built in a loop over k116Rows, so a row added to that table gets its label
        // and drop list here without further change, and the controls stand in the table's order.
        std::vector<ControlTemplate> cos{Group("Station COS"), Row()};
        for (const FormRow& row : k116Rows) {
            cos.push_back(Label(row.label));
            cos.push_back(DropList(row.id).Size(80, 0));
        }
        // Closes the row and the group opened before the loop, so this has to follow the last
        // label and list.
        cos.insert(cos.end(), {End(), End()});
        RegisterDialogTemplate({IDD_PGM116, "Station COS", 0, 0, Controls({StationRangeGroup(), cos}), DS_CHILD_PAGE});
    }
    // The second text is the page's caption and the third the title of the group around the
    // button; they differ here and on PGM 118, while PGM 119 uses one text for both.
    RegisterDialogTemplate(StationFlagsTemplate(IDD_PGM117, "CO Line Group Access", "CO Line Group Access Status",
                                                kSetCoLineGroupAccess, "Set CO Line Group Access Status"));
    RegisterDialogTemplate(StationFlagsTemplate(IDD_PGM118, "Internal Page Zone Access", "Internal Page Zone Status",
                                                kSetInternalPageZone, "Set Internal Page Zone Status"));
    RegisterDialogTemplate(StationFlagsTemplate(IDD_PGM119, "Conference Page Zone", "Conference Page Zone",
                                                kSetConferencePageZone, "Set Conference Page Zone"));
    {
        using namespace dlg;
        // The access group is nested in the status group: after its button, the first End closes
        // the row, the second the access group and the third the status group.
        RegisterDialogTemplate({IDD_PGM120,
                                "ICM Tenancy Group",
                                0,
                                0,
                                {Group("ICM Tenancy Group"), Row(), DropList(kTenancyGroupList).Size(50, 0), Stretch(),
                                 Button(kTenancyGetData, "Get Data"), End(), End(), Group("Status"), Row(),
                                 Label("Attendant Station Number"), Edit(kTenancyAttendant, ES_AUTOHSCROLL).Size(50, 0),
                                 Stretch(), End(), Group("Access Group"), Row(),
                                 Button(kTenancySetAccessGroup, "Set Access Group"), Stretch(), End(), End(), End()},
                                DS_CHILD_PAGE});
    }
}
