/*
 * Reads and writes the networking attributes of a CO line range, and the attendant assignment that
 * is in use only below MPB 2.2Aa. NetworkPageReads decides whether a read goes out, the form base
 * classes move values between reply and rows, and Apply collects the rows again. The send methods
 * code them with FormBytes and pass them to the network gateway; -1 means the write was refused,
 * and Apply then returns FALSE.
 */
#include "322Page.h"

#include <string_view>

#include "320Page.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayNetwork.h"
#include "shell/LogonState.h"
#include "shell/Validators.h"
#include "ui/Edit.h"

namespace {
// The k322Rows index of each field.
enum Row322 : size_t { kGroup, kOutSend, kOutTrans };

// The first version without PGM 323, not the last one with it: 2.2Aa itself already gets the
// message.
constexpr const char* kAtdAssignUntil = "2.2Aa";
constexpr const char* kNotUsed = "This feature is not used from MPB 2.2Aa.";
constexpr std::string_view kPrefixCharacters = "0123456789*#";
}  // namespace

// PGM 322.

int C322Page::RequestData() { return NetworkPageReads(Logon()) ? CRangeFormPage::RequestData() : TRUE; }

int C322Page::OnReceiveData() {
    CRangeFormPage::OnReceiveData();
    // Shown as the system reports them, but never written from 2.2Ah.
    if (Logon().IsMpbVersionAtLeast("2.2Ah"))
        for (int id : {k322Rows[kOutSend].id, k322Rows[kOutTrans].id})
            if (CWnd* list = GetDlgItem(id)) list->EnableWindow(FALSE);
    return TRUE;
}

int C322Page::ApplyData() {
    if (m_from == 0 || m_to == 0) {
        AfxMessageBox("Enter the valid CO Range!!");
        return FALSE;
    }
    std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    // The two values are set to 0, not removed, because FormBytes and the Row322 indexes count on
    // one value per row.
    if (Logon().IsMpbVersionAtLeast("2.2Ah")) values[kOutSend] = values[kOutTrans] = 0;
    return SendRange(kOperationWrite, m_from, m_to, values) == -1 ? FALSE : TRUE;
}

int C322Page::SendRange(int op, int from, int to, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().NetworkGateway().RequestNetworkColAttri(0, op, from, to, *bytes) : -1;
}

// PGM 323.

BOOL C323Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    if (auto* edit = GetControl<CEdit>(kCasPrefixCode)) edit->LimitText(kCasPrefixLength);
    return TRUE;
}

int C323Page::RequestData() {
    if (Logon().IsMpbVersionAtLeast(kAtdAssignUntil)) {
        AfxMessageBox(kNotUsed);
        return TRUE;
    }
    return NetworkPageReads(Logon()) ? CFormPage::RequestData() : TRUE;
}

int C323Page::OnReceiveData() {
    if (Logon().IsMpbVersionAtLeast(kAtdAssignUntil)) return TRUE;
    CFormPage::OnReceiveData();
    // The prefix stands behind the two lists; a reply that ends with them leaves the edit as it
    // was.
    if (Reply().GetReplyPos() < Reply().GetElements().GetSize()) SetDlgItemText(kCasPrefixCode, Reply().ReadReplyDigits());
    return TRUE;
}

int C323Page::ApplyData() {
    if (Logon().IsMpbVersionAtLeast(kAtdAssignUntil)) {
        AfxMessageBox(kNotUsed);
        return TRUE;
    }
    const std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    CString prefix;
    GetDlgItemText(kCasPrefixCode, prefix);
    // An empty prefix passes this check and goes out as eight zero bytes.
    for (int i = 0; i < prefix.GetLength(); ++i)
        if (i >= kCasPrefixLength || kPrefixCharacters.find(prefix[i]) == std::string_view::npos) {
            AfxMessageBox("Invalid CAS Prefix Code. Check your input data.");
            return FALSE;
        }
    // Send receives only the row values, so the prefix reaches it through this member, filled just
    // before the call and emptied after it.
    m_prefix.RemoveAll();
    EncodeDigits(prefix, m_prefix);
    while (m_prefix.GetSize() < kCasPrefixLength) m_prefix.Add(0);
    const int sent = Send(kOperationWrite, values);
    m_prefix.RemoveAll();
    return sent == -1 ? FALSE : TRUE;
}

int C323Page::Send(int op, const std::vector<int>& values) {
    // A read carries no bytes; only a write codes the lists and puts the prefix behind them.
    std::optional<CByteArray> bytes = op == kOperationWrite ? FormBytes(values) : CByteArray();
    if (!bytes) return -1;
    if (op == kOperationWrite) bytes->Append(m_prefix);
    return Services().NetworkGateway().RequestNetworkAtdAssign(0, op, *bytes);
}
