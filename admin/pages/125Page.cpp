#include "125Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "ui/ComboBox.h"

C125Page::C125Page() : CPropertyBasePage(IDD_PGM125) {}

int C125Page::HighestIcmGroup(int systemCategory) { return systemCategory == 32 || systemCategory == 64 ? 5 : 15; }

BOOL C125Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* types = GetControl<CComboBox>(kCopyDssType)) {
        types->AddString("To Station");
        types->AddString("To ICM Group");
    }
    return TRUE;
}

int C125Page::ApplyData() {
    if (!Logon().IsMpbVersionAtLeast("2.2Ba")) {
        AfxMessageBox(kCopyDssNeedsVersion);
        return FALSE;
    }
    const auto* types = GetControl<CComboBox>(kCopyDssType);
    const int type = types ? types->GetCurSel() : -1;
    // A text that is no number ("101a") is refused as a number out of range is.
    const std::optional<int> station = WholeNumber(GetDlgItemText(kCopyDssStation));
    if (!station || !Logon().Stations().Contains(*station)) {
        AfxMessageBox(kEnterValidStation);
        return FALSE;
    }
    const std::optional<int> typed = WholeNumber(GetDlgItemText(kCopyDssDestination));
    const int destination = typed.value_or(0);
    if (type < 0) {
        AfxMessageBox(kSelectDestinationTypeFirst);
        return FALSE;
    }
    if (type == kToStation) {
        if (!typed || !Logon().Stations().Contains(destination)) {
            AfxMessageBox(kEnterValidStation);
            return FALSE;
        }
    } else if (!typed || destination < 1 || destination > HighestIcmGroup(Logon().GetSystemCategory())) {
        AfxMessageBox(kEnterValidIcmGroup);
        return FALSE;
    }
    Services().StationGateway().RequestSTNCopyDSSButton(0, kOperationWrite, WORD(*station), type, WORD(destination));
    return TRUE;
}
