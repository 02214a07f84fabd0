/*
 * Puts version checks around the form's read, display and write, and sends the values as bytes
 * through one gateway method. Below 2.0As both RequestData and ApplyData stop with a message; from
 * there up to 2.2Bc the page works without its last two rows.
 */
#include "412Page.h"

#include "core/MessageBox.h"
#include "shell/GatewayNationSpecific.h"

namespace {
constexpr const char* kItemSince = "2.0As";
constexpr const char* kPgm417Since = "2.2Bc";
// The system's own texts, the slip of the first included.
constexpr const char* kNoItemOnRead = "This feature is avaiable from 2.0As!!";
constexpr const char* kNoItemOnApply = "This feature is available from 2.0As!!";
constexpr const char* kNoPgm417OnRead = "PGM417 is available from MPB version 2.2Bc!";
constexpr const char* kNoPgm417OnApply =
    "PGM417 data will not be programmed with current MPB version.\n PGM417 is available from MPB version 2.2Bc.";
constexpr int kPgm417Edits[] = {1576, 1577};
}  // namespace

int C412Page::RequestData() {
    if (!Logon().IsMpbVersionAtLeast(kItemSince)) {
        AfxMessageBox(kNoItemOnRead);
        return FALSE;
    }
    return CFormPage::RequestData();
}

int C412Page::OnReceiveData() {
    CFormPage::OnReceiveData();
    if (!Logon().IsMpbVersionAtLeast(kPgm417Since)) {
        AfxMessageBox(kNoPgm417OnRead);
        // Below 2.2Bc both edits show 0, whatever the form left in them.
        for (int id : kPgm417Edits) SetDlgItemInt(id, 0);
    }
    return TRUE;
}

int C412Page::ApplyData() {
    if (!Logon().IsMpbVersionAtLeast(kItemSince)) {
        AfxMessageBox(kNoItemOnApply);
        return FALSE;
    }
    // PGM 417's rows are written only from its version on (the form leaves them out).
    const std::vector<int> values = CollectValues();
    // An empty result ends Apply before the PGM 417 notice and before anything is sent.
    if (values.empty()) return FALSE;
    // This notice does not stop the write: the rows of PGM 412 to 416 still go out.
    if (!Logon().IsMpbVersionAtLeast(kPgm417Since)) AfxMessageBox(kNoPgm417OnApply);
    return Send(kOperationWrite, values) == -1 ? FALSE : TRUE;
}

int C412Page::Send(int op, const std::vector<int>& values) {
    // Without bytes nothing is sent, and the -1 makes ApplyData return FALSE.
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().NationSpecificGateway().RequestNSOtherRxGain(op, *bytes) : -1;
}
