#include "125Page.h"

#include <cstdlib>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "resources/ResourceIds.h"
#include "shell/CaldraApp.h"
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
    CCaldraApp& app = *GetApp();
    if (!app.IsMpbVersionAtLeast("2.2Ba")) {
        AfxMessageBox(kCopyDssNeedsVersion);
        return FALSE;
    }
    const auto* types = GetControl<CComboBox>(kCopyDssType);
    const int type = types ? types->GetCurSel() : -1;
    const int station = std::atoi(GetDlgItemText(kCopyDssStation).c_str());
    if (!app.m_stationTable.Contains(station)) {
        AfxMessageBox(kEnterValidStation);
        return FALSE;
    }
    const int destination = std::atoi(GetDlgItemText(kCopyDssDestination).c_str());
    if (type < 0) {
        AfxMessageBox(kSelectDestinationTypeFirst);
        return FALSE;
    }
    if (type == kToStation) {
        if (!app.m_stationTable.Contains(destination)) {
            AfxMessageBox(kEnterValidStation);
            return FALSE;
        }
    } else if (destination < 1 || destination > HighestIcmGroup(app.GetSystemCategory())) {
        AfxMessageBox(kEnterValidIcmGroup);
        return FALSE;
    }
    app.RequestSTNCopyDSSButton(0, kOperationWrite, WORD(station), type, WORD(destination));
    return TRUE;
}
