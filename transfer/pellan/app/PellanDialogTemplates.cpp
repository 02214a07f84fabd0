// Pellan's wizard steps: its model order, the explanation of the link, its image file,
// and the wait after a successful upgrade.
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

// Registers four dialogs by number. Code that opens them or reads their controls depends on these
// ids, so a number changed here must change there too.
void RegisterPellanDialogTemplates() {
    RegisterDialogTemplate({161, "System Selection", 0, 0,
                            Controls({{Group("Select the System"), Radio(1026, "VARO-M"), Radio(1027, "VARO-S"),
                                       Radio(1028, "VARO-MX"), End()},
                                      OkCancel()})});
    // The radio ids do not follow the order on screen: Serial is 1045, between 1027 and 1029.
    // Subtracting 1026 to get a position would give 19 for it instead of 2. The read-only box 1054
    // has room for several lines of text.
    RegisterDialogTemplate(
        {155, "Connection Type", 0, 0,
         Controls({{Group("Connection Type"), Radio(1026, "ISDN Connection"), Radio(1027, "TCP Connection"),
                    Radio(1045, "Serial Connection"), Radio(1029, "Modem Connection"), End(),
                    Edit(1054, ES_MULTILINE | ES_READONLY).Size(190, 34)},
                   {DefButton(IDOK, "Select"), Button(IDCANCEL, "Terminate")}})});
    // The IP Address label has an id of its own, 1055, so it can be addressed like the combo
    // beside it. Test Method starts disabled.
    RegisterDialogTemplate(
        {129, "User Information", 0, 0,
         Controls({{Group("Remote Site Info"), Label("&System"), Edit(1000, ES_READONLY).Size(80, 0),
                    Label("IP Address :", 1055), Combo(1274).Size(110, 0), Label("&Admin Password :"),
                    Edit(1003, ES_PASSWORD).Size(50, 0), Label("Serial P&ort"), DropList(1062).Size(60, 0),
                    Label("&Baud Rate"), DropList(1061).Size(60, 0), End(), Group("File Info"),
                    Label("Binary File :"), Row(), Edit(1002).Size(150, 0), Button(1004, "Browse"), End(), End()},
                   {Button(3, "&Test Method", WS_DISABLED), Button(4, "S&ettings"), DefButton(IDOK, "&Next"),
                    Button(IDCANCEL, "&Quit")}})});
    // OK is the only button here, since the transfer is already over and there is nothing to
    // cancel.
    RegisterDialogTemplate({162, "Wait", 0, 0,
                            {Label("MPB S/W was successfully transferred."),
                             Label("Now, the VARO is upgrading itself."),
                             Label("Never reset the VARO system until it will be automatically reset."),
                             DefButton(IDOK, "OK")}});
}
VARO_TEMPLATE_SET("pellan", RegisterPellanDialogTemplates);
