#include "125Page.h"

#include <cstdlib>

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
    const int station = std::atoi(GetDlgItemText(kCopyDssStation).c_str());
    if (!Logon().Stations().Contains(station)) {
        AfxMessageBox(kEnterValidStation);
        return FALSE;
    }
    const int destination = std::atoi(GetDlgItemText(kCopyDssDestination).c_str());
    if (type < 0) {
        AfxMessageBox(kSelectDestinationTypeFirst);
        return FALSE;
    }
    if (type == kToStation) {
        if (!Logon().Stations().Contains(destination)) {
            AfxMessageBox(kEnterValidStation);
            return FALSE;
        }
    } else if (destination < 1 || destination > HighestIcmGroup(Logon().GetSystemCategory())) {
        AfxMessageBox(kEnterValidIcmGroup);
        return FALSE;
    }
    Services().StationGateway().RequestSTNCopyDSSButton(0, kOperationWrite, WORD(station), type, WORD(destination));
    return TRUE;
}
