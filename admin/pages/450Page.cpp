/*
 * Ties each button of kInitButtons to one handler, which checks the button's condition, asks its
 * question and sends its code.
 */
#include "450Page.h"

#include "MaintenancePage.h"
#include "core/MessageBox.h"
#include "shell/GatewayMaintenance.h"

C450Page::C450Page() : CPropertyBasePage(IDD_PGM450) {
    // Holding the entry by reference is sound because kInitButtons lives as long as the program.
    for (const InitButton& button : kInitButtons) MapClicked(button.id, [this, &button] { Initialise(button); });
}

void C450Page::Initialise(const InitButton& button) {
    if (button.condition == InitCondition::OfficeOnly && !MaintenanceOnOfficeSystem(Logon())) return;
    if (button.condition == InitCondition::From2_2Ah && !Logon().IsMpbVersionAtLeast("2.2Ah")) {
        AfxMessageBox(kFrom2_2AhMessage);
        return;
    }
    if (MessageBox(this, button.question, kMaintenanceCaption, MB_YESNO) == IDNO) return;
    if (button.waitWindow) BeginRequest();
    const int sent = Services().MaintenanceGateway().RequestINIT(button.code);
    // A reset that could not be sent leaves the session open; other codes end here too.
    if (button.code != kSystemResetCode || sent == -1) return;
    // The system restarts: the session is over, and the operator logs on again.
    AfxMessageBox(kResetDoneMessage);
    Services().ForceLogOff();
}
