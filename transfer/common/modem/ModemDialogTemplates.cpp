// The modem settings dialog of both tools: which data modem a modem link dials with.
#include "ui/DialogTemplate.h"

using namespace platform;
using namespace platform::dlg;

void RegisterModemDialogTemplates() {
    RegisterDialogTemplate({136, " Modem Configuration", 239, 98,
                            {Group("Select Modem").At(10, 8, 219, 52), Combo(1021).At(20, 30, 140, 14),
                             Button(1022, "Properties").At(168, 29, 50, 14), DefButton(IDOK, "OK").At(62, 72, 50, 14),
                             Button(IDCANCEL, "Cancel").At(127, 72, 50, 14)}});
}
VARO_TEMPLATE_SET("transfer-modem", RegisterModemDialogTemplates);
