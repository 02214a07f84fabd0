// The wizard dialog both tools share; each tool sets its own texts when it opens.
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

void RegisterWizardDialogTemplates() {
    RegisterDialogTemplate({137, "Again", 0, 0,
                            {Label("Database up/download has been finished !", 1040),
                             Label("Do you want to up/download another DB?", 1041), DefButton(IDOK, "&Yes"),
                             Button(IDCANCEL, "&No")}});
}
VARO_TEMPLATE_SET("transfer-wizard", RegisterWizardDialogTemplates);
