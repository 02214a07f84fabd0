/*
 * Turns a click on a print button into one gateway request, once the questions named in its
 * kPrintButtons row are answered; a No or a range not chosen sends nothing.
 */
#include "451Page.h"

#include "MaintenancePage.h"
#include "core/MessageBox.h"
#include "shell/GatewayMaintenance.h"

C451Page::C451Page() : CPropertyBasePage(IDD_PGM451) {
    // The handler uses its table row long after the constructor has ended. That works because
    // kPrintButtons has static storage and the loop takes the row by reference; a copy per turn
    // would leave the handler dangling.
    for (const PrintButton& button : kPrintButtons) MapClicked(button.id, [this, &button] { Print(button); });
}

void C451Page::Print(const PrintButton& button) {
    // A print without a range sends both as 0.
    int from = 0, to = 0;
    switch (button.asks) {
    case PrintAsks::Nothing: break;
    case PrintAsks::NetworkQuestion:
        if (!MaintenanceOnOfficeSystem(Logon())) return;
        if (MessageBox(this, kNetworkPrintQuestion, kMaintenanceCaption, MB_YESNO) == IDNO) return;
        break;
    case PrintAsks::Warning:
    case PrintAsks::StationRange:
    case PrintAsks::CoLineRange:
        if (MessageBox(this, kPrintWarning, kPrintWarningCaption, MB_YESNO) == IDNO) return;
        if (button.asks == PrintAsks::StationRange && !ChooseRange(this, Logon(), RangeKind::Station, from, to))
            return;
        if (button.asks == PrintAsks::CoLineRange && !ChooseRange(this, Logon(), RangeKind::CoLine, from, to))
            return;
        break;
    }
    // What became of the print the gateway has said: "Print Database Done", or the failure.
    Services().MaintenanceGateway().RequestPrintDatabase(0, button.type, from, to);
}
