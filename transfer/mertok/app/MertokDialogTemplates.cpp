// Mertok's wizard steps: its model order, its direction group and its database file.
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

// MertokTool.cpp declares this function by hand and hands its address to
// RegisterTransferTemplates, so a change of signature has to be made there too.
void RegisterMertokDialogTemplates() {
    // The ids do not follow the order on screen: VARO-MX in the middle has 1045, so subtracting
    // 1026 from an id does not give the system number.
    RegisterDialogTemplate({161, "System Selection", 0, 0,
                            Controls({{Group("Select the System"), Radio(1026, "VARO-M"), Radio(1045, "VARO-MX"),
                                       Radio(1027, "VARO-S"), End()},
                                      OkCancel()})});
    // WS_GROUP on 1062 starts a new radio group, so that choosing a direction leaves the
    // connection choice alone.
    RegisterDialogTemplate(
        {155, "Connection Type", 0, 0,
         Controls({{Group("Connection Type"), Radio(1026, "ISDN Connection"), Radio(1027, "TCP Connection"),
                    Radio(1045, "Serial Connection"), Radio(1029, "Modem Connection"), End(),
                    Group("Database Up/Down Selection"), Radio(1062, "Upload To VARO", WS_GROUP),
                    Radio(1063, "Download From VARO"), End()},
                   {DefButton(IDOK, "Select"), Button(IDCANCEL, "Terminate")}})});
    // Combo 1073 is the addressComboId of the tool record, so both numbers change together. Id
    // 1062 is a list here but a radio button in dialog 155: an id has a meaning only within its
    // dialog.
    RegisterDialogTemplate(
        {129, "User Information", 0, 0,
         Controls({{Group("Remote Site Info"), Label("&System"), Edit(1000, ES_READONLY).Size(80, 0),
                    Label("IP Address :", 1055), Combo(1073).Size(110, 0), Label("&Admin Password :"),
                    Edit(1003, ES_PASSWORD).Size(50, 0), Label("Serial P&ort"), DropList(1062).Size(60, 0),
                    Label("&Baud Rate"), DropList(1061).Size(60, 0), End(), Group("File Info"),
                    Label("Database File :"), Row(), Edit(1002).Size(150, 0), Button(1004, "Browse"), End(),
                    Check(1069, "Reset VARO system after uploading DB successfully"), End()},
                   {Button(3, "&Test Method", WS_DISABLED), Button(4, "S&ettings"), DefButton(IDOK, "&Next"),
                    Button(IDCANCEL, "&Quit")}})});
}
VARO_TEMPLATE_SET("mertok", RegisterMertokDialogTemplates);
