// The dialogs of Caldra's shell.
#include "CaldraResources.h"
#include "ResourceIds.h"
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

void RegisterCaldraDialogTemplates() {
    RegisterDialogTemplate({IDD_ABOUTBOX, "About Caldra for VARO Series", 0, 0,
                            {Label("VARO Caldra Ver B.2Fe"), DefButton(IDOK, "OK")}});

    // The wait window: no button, the operator cannot end it.
    RegisterDialogTemplate({IDD_COMMUNICATING, "Communicating with VARO System...", 0, 0,
                            {Animate(IDC_WAIT_ANIMATION).Size(160, 30),
                             Label("Now send command to VARO System", IDC_WAIT_TEXT, SS_CENTER).Size(160, 0)}});

    RegisterDialogTemplate({IDD_MPB_VERSION, "MPB Version Information Display", 187, 80,
                            {Label("MPB Version : ").At(12, 14, 64, 10), Value(IDC_MPB_VERSION).At(78, 12, 97, 12),
                             Label("System Category : ").At(12, 34, 64, 10),
                             Value(IDC_SYSTEM_CATEGORY).At(78, 32, 97, 12),
                             DefButton(IDOK, "OK").At(68, 56, 50, 14)}});

    // The log-on dialog: the password, OK, Cancel and the link's settings.
    RegisterDialogTemplate({IDD_LOGON, "VARO-Series Caldra", 190, 76,
                            {Group("Enter Password", IDC_LOGON_GROUP).At(7, 7, 176, 40),
                             Label("Password :").At(16, 24, 44, 10),
                             Edit(IDC_LOGON_PASSWORD, ES_PASSWORD | ES_AUTOHSCROLL).At(64, 22, 70, 13),
                             DefButton(IDOK, "OK").At(7, 55, 54, 14), Button(IDCANCEL, "Cancel").At(68, 55, 54, 14),
                             Button(IDC_LOGON_SETTING, "Setting").At(129, 55, 54, 14)}});

    // The Item Window's dialog: the tree of the categories and their items.
    RegisterDialogTemplate({IDD_ITEM_TREE, "", 0, 0, {Tree(IDC_ITEM_TREE).Size(150, 300)}, DS_CHILD_PAGE});

    // The view of a category window: an empty form that holds the category's sheet.
    RegisterDialogTemplate({IDD_CALDRA_FORM, "", 0, 0, {}, DS_CHILD_PAGE});

    RegisterDialogTemplate({IDD_SEARCH_RESULT, "Searched Items", 0, 0,
                            {Label("Select item, and press View button"), List(IDC_SEARCH_RESULTS).Size(260, 130),
                             DefButton(IDOK, "View"), Button(IDCANCEL, "Cancel")}});
}
VARO_TEMPLATE_SET("caldra", RegisterCaldraDialogTemplates);
