/*
 * Reads one tie routing table, edits it in a modal dialog and writes it back. The select button
 * sends the read, the reply fills m_table and m_lines, and OnReplyDialog copies the lines into
 * CTieRoutingDlg and, after OK, sends all six. The write goes to the table the reply named,
 * whatever the list shows by then.
 */
#include "235Page.h"

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewayTables.h"
#include "shell/Validators.h"

namespace {
// The page's one dialog, opened from the table's reply.
constexpr int kTieRoutingDialog = 1;
// How the system marks an unused place; the dialog shows it as 0.
constexpr DWORD kUnusedLine = 0xFFFF;
}  // namespace

// ---- C235Page ----

C235Page::C235Page() : CPropertyBasePage(IDD_PGM235) {
    MapClicked(IDC_TIE_SELECT, [this] { OnSelect(); });
}

BOOL C235Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_TIE_TABLE, 1, kTieRoutingTables);
    return TRUE;
}

void C235Page::OnSelect() {
    UpdateData(TRUE);
    const int table = lcr::Selected(*this, IDC_TIE_TABLE);
    if (table < 0) return;
    BeginRequest();
    CWordArray none;
    // List positions count from 0 and tables from 1, so position 4 asks for table 5.
    Services().TablesGateway().RequestTBLTieRoutTbl(kOperationRead, table + 1, none);
}

int C235Page::OnReceiveData() {
    // A reply that arrives while a dialog is pending is dropped, so m_table and m_lines stay those
    // the dialog was opened for.
    if (IsReplyDialogPending() || Reply().GetElements().GetSize() < 2) return TRUE;
    m_table = int(Reply().ReadReplyByte());
    // Skipped, so that the loop below starts at the first CO line.
    Reply().ReadReplyByte();
    // At most six, in order; those the reply lacks are 0.
    m_lines.fill(0);
    for (int& line : m_lines) {
        if (Reply().GetReplyPos() >= Reply().GetElements().GetSize()) break;
        const DWORD value = Reply().ReadReplyByte();
        line = value == kUnusedLine ? 0 : int(value);
    }
    OpenDialogFromReply(kTieRoutingDialog);
    return TRUE;
}

void C235Page::OnReplyDialog(int) {
    CTieRoutingDlg dlg(GetModelCapacity(Logon().GetSystemCategory()).highestCoLine, this);
    dlg.m_lines = m_lines;
    if (dlg.DoModal() != IDOK) return;
    CWordArray words;
    // An unused place goes out as 0, not as the 0xFFFF it may have been read as.
    for (int line : dlg.m_lines) words.Add(WORD(line));
    Services().TablesGateway().RequestTBLTieRoutTbl(kOperationWrite, m_table, words);
}

// ---- CTieRoutingDlg ----

CTieRoutingDlg::CTieRoutingDlg(int highestCoLine, CWnd* parent)
    : CDialog(IDD_TIE_ROUTING, parent), m_highestCoLine(highestCoLine) {
    MapClicked(IDC_TIE_REMOVE, [] { AfxMessageBox(kTieRemoveHint, MB_OK); });
}

void CTieRoutingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (size_t i = 0; i < kTieRoutingEdits.size(); ++i) DDX_Text(pDX, kTieRoutingEdits[i], m_lines[i]);
}

void CTieRoutingDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // 0 passes as an empty place; the first other line outside 1 to m_highestCoLine stops OK
    // before EndDialog.
    for (int line : m_lines)
        if (line != 0 && !CheckRange(line, 1, m_highestCoLine)) return;
    EndDialog(IDOK);
}
