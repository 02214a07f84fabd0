/*
 * Carries executive/secretary pairs between the system and the rows of the list. A reply names its
 * pair and yields up to two decimal cells for that row. Edited numbers travel as texts, which
 * CheckEntry tests and SendEntry turns back into integers. Reads, writes and removals share one
 * gateway request, told apart by the operation and the two station values.
 */
#include "229Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/LogonState.h"
#include "ui/DataExchange.h"

namespace {
constexpr int kRemoved = 0xFFFF;
}  // namespace

int C229Page::Send(int op, int entry, const CByteArray&) {
    return Services().TablesGateway().RequestTBLExeSecTbl(op, entry, 0, 0);
}

int C229Page::OnReceiveData() {
    const ReplyBuffer& reply = Reply();
    const int elements = reply.GetElements().GetSize();
    if (elements < 2) return TRUE;
    const int pair = int(Reply().ReadReplyByte());
    // Read only to move the reply on to the first station.
    Reply().ReadReplyByte();
    // A short reply leaves the stations past its end as they were.
    std::vector<CString> cells;
    for (int i = 2; i < elements && cells.size() < 2; ++i) cells.push_back(FormatInt(Reply().ReadReplyBcd()));
    ShowReplyEntry(pair, cells);
    return TRUE;
}

bool C229Page::EditEntry(int, std::vector<CString>& texts) {
    CExecSecPairDlg dlg(this);
    if (dlg.DoModal() != IDOK) return false;
    texts = {FormatInt(dlg.m_executive), FormatInt(dlg.m_secretary)};
    return true;
}

// Equality is tested first, so the dialog's opening values, 0 and 0, are reported as equal
// stations rather than as unknown ones.
bool C229Page::CheckEntry(int, const std::vector<CString>& texts) {
    const int executive = ToInt(texts[0]), secretary = ToInt(texts[1]);
    if (executive == secretary) {
        AfxMessageBox(kExecSecEqual);
        return false;
    }
    if (!Logon().Stations().ContainsStation(executive) || !Logon().Stations().ContainsStation(secretary)) {
        AfxMessageBox(kExecSecUnknown);
        return false;
    }
    return true;
}

int C229Page::SendEntry(int entry, const std::vector<CString>& texts) {
    return Services().TablesGateway().RequestTBLExeSecTbl(kOperationWrite, entry, ToInt(texts[0]), ToInt(texts[1]));
}

int C229Page::SendCleared(int entry, std::vector<CString>& shown) {
    const int result = Services().TablesGateway().RequestTBLExeSecTbl(kOperationWrite, entry, kRemoved, kRemoved);
    // The row shows "0" for both stations although 0xFFFF is what was sent.
    shown = {"0", "0"};
    return result;
}

void CExecSecPairDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EXECUTIVE, m_executive);
    DDX_Text(pDX, IDC_SECRETARY, m_secretary);
}
