// The ZMODEM transfer window, shared by both tools; the caption gets the tool's suffix.
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

// Registers template 156, which ZmodemDlg.h names IDD_ZMODEM, as three groups of label and value
// rows above a Cancel button. The numbers given to Value and PercentBar are the control ids that
// ZmodemDlg.cpp writes to through its IDC_ZM constants, so a number changed here must change there
// too. VARO_TEMPLATE_SET below ties the function to the set name "transfer-zmodem".
void RegisterZmodemDialogTemplates() {
    RegisterDialogTemplate(
        {156, " Zmodem File Transferring", 0, 0,
         Controls({{Group(""), Row(), Label("Protocol : "), Value(1000).Size(200, 0), End(), Row(), Label("File Name : "),
                    Value(1265).Size(200, 0), End(), Row(), Label("File Size : "), Value(1002), End(), End(),
                    Group(""), Row(), Label("Transmitted :"), PercentBar(100).Size(150, 0), Value(1012).Size(70, 0),
                    End(), Row(), Label("Status : "), Value(1272).Size(200, 0), End(), End(), Group(""), Row(),
                    Label("Tried : "), Value(1005).Size(70, 0), Label("CPS : "), Value(1007).Size(50, 0), End(), Row(),
                    Label("Sub Pac. LEN : "), Value(1006).Size(70, 0), Label("Retries : "), Value(1011).Size(50, 0),
                    End(), Row(), Label("Elapsed T. : "), Value(1009).Size(70, 0), Label("Estimated T. : "),
                    Value(1010).Size(50, 0), End(), End()},
                   {Button(IDCANCEL, "&Cancel")}})});
}
VARO_TEMPLATE_SET("transfer-zmodem", RegisterZmodemDialogTemplates);
