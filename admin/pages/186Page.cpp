/*
 * Adapts two attribute forms to the connected MPB version, with 2.2Ah as the dividing line. The
 * base classes do the general work of showing, checking and sending; the overrides step in after a
 * reply is shown, before Apply goes on, and where values become a request. Both forms test the
 * same version, so the CO type is handled consistently between them.
 */
#include "186Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "ui/ComboBox.h"

namespace {
constexpr const char* kDcobTypeVersion = "2.2Ah";
}  // namespace

// PGM 186.

int C186Page::OnReceiveData() {
    // The base handles the reply first, so that the marker entry set below is what stays in the
    // list.
    CFormPage::OnReceiveData();
    auto* coType = GetControl<CComboBox>(k186CoType);
    if (!Logon().IsMpbVersionAtLeast(kDcobTypeVersion)) return TRUE;
    AfxMessageBox(kDcobTypeInPgm187);
    ShowValue(0, k186CoTypeElsewhere);
    if (coType) coType->EnableWindow(FALSE);
    return TRUE;
}

int C186Page::ApplyData() {
    const auto* coType = GetControl<CComboBox>(k186CoType);
    if (!Logon().IsMpbVersionAtLeast(kDcobTypeVersion) && coType && coType->GetCurSel() == k186CoTypeElsewhere) {
        AfxMessageBox(kDcobTypeNotValid);
        return FALSE;
    }
    return CFormPage::ApplyData();
}

// The CO type is the form's first row and so words[0]; from 2.2Ah its list stands on marker 3,
// which is no type to send.
int C186Page::Send(int op, const std::vector<int>& values) {
    std::optional<CWordArray> words = FormWords(values);
    if (!words) return -1;
    // The system takes the CO type from PGM 187 from 2.2Ah on.
    if (op == kOperationWrite && !words->IsEmpty() && Logon().IsMpbVersionAtLeast(kDcobTypeVersion)) (*words)[0] = 0;
    return Services().SystemGateway().RequestSYSDcobAttribute(op, *words);
}

// PGM 187.

int C187Page::ApplyData() {
    if (m_from == 0 || m_to == 0) {
        AfxMessageBox(kEnterValidCoRange);
        return FALSE;
    }
    return CRangeFormPage::ApplyData();
}

// A read carries zeros for the settings. Below 2.2Ah a write takes the first three rows; from it
// all rows go as bytes, the DCOB type included.
int C187Page::SendRange(int op, int from, int to, const std::vector<int>& values) {
    if (op == kOperationRead) return Services().SystemGateway().RequestSYSDcobColAttribute(op, from, to, 0, 0, 0);
    if (values.size() < 3) return -1;
    if (!Logon().IsMpbVersionAtLeast(kDcobTypeVersion))
        return Services().SystemGateway().RequestSYSDcobColAttribute(op, from, to, values[0], values[1], values[2]);
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().SystemGateway().RequestSYSDcobColAttribute2(op, from, to, *bytes) : -1;
}
