// The pages of category 2 (Station Base Program), one block per page. They are built
// with the attribute-list family's template of the shell, so this file is not one of
// the template sets render-dialog draws on its own.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "shell/AttributeListPage.h"
#include "ui/DialogTemplate.h"

using namespace platform;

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
}
