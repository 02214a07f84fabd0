// The progress step's windows, shared by both tools; each tool sets its own texts.
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

// The literals here must equal the constants in SessionDialogIds.h, through which the dialogs
// reach these controls. Labels without a number keep their text, while 1063, 1056 and 1070 hold
// only a starting text that CProgressDlg may replace or hide when it opens.
void RegisterSessionDialogTemplates() {
    RegisterDialogTemplate(
        {133, "Progress & Information", 0, 0,
         Controls({{Row(), Group("User Info"), Label("File Name", 1063), Value(1265),
                    Label("IP Address :", 1056), Value(1001), End(), Group("System Info"),
                    Label("System"), Value(1011).Size(60, 0), Label("Ver."), Value(1015), Label("Status"),
                    Value(1272), Label("Retry"), Value(1273), End(), End(), Group("File Transfer"), Label("Total"),
                    Value(1268), Label("Current"), Value(1269), Progress(1262), End(),
                    Label("VARO will be reset automatically after successful uploading !!!", 1070, SS_CENTER)},
                   {Button(1012, "&Start"), Button(1018, "&Back"), Button(1028, "&Monitor"), Button(1020, "&Quit")}})});
    // The log text is read-only and scrolls; the one button sends IDCANCEL, which is the monitor's
    // way to close.
    RegisterDialogTemplate({140, "Monitor Trace", 0, 0,
                            {Edit(1029, ES_MULTILINE | ES_READONLY | WS_VSCROLL).Size(270, 160),
                             Button(IDCANCEL, "Cancel")}});
    // Yes is the default button and returns IDOK, which Quit takes as the abort; CloseQuitWarning
    // uses the No button's IDCANCEL.
    RegisterDialogTemplate({159, "Warning !", 0, 0,
                            {Label("Database up/download is still in progress...", 1040),
                             Label("Aborting this job does not influence remote system..."),
                             Label("Do you really want to quit upgrading software ?"), DefButton(IDOK, "&Yes"),
                             Button(IDCANCEL, "&No")}});
}
VARO_TEMPLATE_SET("transfer-session", RegisterSessionDialogTemplates);
