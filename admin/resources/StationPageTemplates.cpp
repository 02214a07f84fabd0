// The pages of category 2 (Station Base Program), one block per page. They are built
// with the attribute-list family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

void RegisterStationDialogTemplates() {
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
    RegisterDialogTemplate({IDD_PGM121, "Preset Call Forward", 0, 0,
                            {Group("Set Station Number want to forward"), Row(),
                             Edit(IDC_FORWARD_STATION, ES_READONLY).Size(50, 0), Stretch(),
                             Button(IDC_SET_FORWARD_STATION, "Set Station Number"),
                             Button(IDC_REMOVE_PRESET_FORWARD, "Remove Preset Call Forward"), End(), End(),
                             Group("Set Preset station number"), Row(), DropList(IDC_PRESET_TYPE).Size(80, 0),
                             Edit(IDC_PRESET_DESTINATION, ES_READONLY).Size(50, 0), Stretch(),
                             Button(IDC_SET_PRESET_STATION, "Set Preset Station"), End(), End(), Stretch()},
                            DS_CHILD_PAGE});
    RegisterDialogTemplate({IDD_SET_DESTINATION, "Set Destination", 0, 0,
                            Controls({{Group("Select Type(STA/HUNT)"), DropList(IDC_DESTINATION_TYPE).Size(90, 0),
                                       End(), Group("Enter destination number"),
                                       Edit(IDC_DESTINATION_NUMBER, ES_AUTOHSCROLL).Size(90, 0), End()},
                                      OkCancel()})});
    RegisterDialogTemplate({IDD_PGM122, "Hot/Warm Line Selection", 0, 0,
                            {Group("Station Range"), Row(), Label("From"), Value(IDC_HOT_WARM_FROM), Label("To"),
                             Value(IDC_HOT_WARM_TO), Stretch(), Button(IDC_HOT_WARM_RANGE_SETTING, "Setting"), End(),
                             End(), Group("Idle line assign"), DropList(IDC_HOT_WARM_KIND).Size(110, 0), End(),
                             Group("Idle line selection Set Data"), Row(), Label("Set Data"),
                             Edit(IDC_HOT_WARM_DATA, ES_NUMBER | ES_AUTOHSCROLL).Size(50, 0), Stretch(),
                             Button(IDC_HOT_WARM_DATA_SETTING, "Setting"), End(), End(), Stretch()},
                            DS_CHILD_PAGE});
}
