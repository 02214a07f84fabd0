/*
 * Keeps a table of stations and their partners in step with the system, one pair at a time.
 * RequestData empties the list and each reply that carries data then appends one row. Linking and
 * unlinking both send their write first and touch the rows only if the request did not return -1,
 * so a failed request leaves the table as it was. As a pair shows in two rows, each change also
 * looks up the partner's row by its station text.
 */
#include "179Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "shell/PageHelpers.h"
#include "ui/DataExchange.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kLinkColumn = 0;
constexpr int kPartnerColumn = 1;
// The same text a partner read as 0 gets in OnReceiveData, so a row's state can be tested by
// comparing text.
const CString kUnlinked = "0";
}  // namespace

C179Page::C179Page() : CPropertyBasePage(IDD_PGM179) {
    MapClicked(UINT(k179Change), [this] { ChangeLinkedPair(); });
    MapClicked(UINT(k179Remove), [this] { RemoveSelectedPair(); });
}

BOOL C179Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->InsertColumn(kLinkColumn, "Link", LVCFMT_CENTER, 100);
        list->InsertColumn(kPartnerColumn, "Linked With", LVCFMT_CENTER, 100);
    }
    if (CWnd* removeAll = GetDlgItem(k179RemoveAll)) removeAll->ShowWindow(SW_HIDE);
    return TRUE;
}

CListCtrl* C179Page::List() const { return GetControl<CListCtrl>(k179List); }

int C179Page::RequestData() {
    if (CListCtrl* list = List()) list->DeleteAllItems();
    BeginRequest();
    const CWordArray none;
    return Services().SystemGateway().RequestSYSLnkStnPairTable(kOperationRead, none, none) == -1 ? FALSE : TRUE;
}

int C179Page::OnReceiveData() {
    CListCtrl* list = List();
    Reply().SkipReplyHeader();
    // A reply without its station names no row.
    if (!list || Reply().GetReplyLength() < 1) return TRUE;
    const int station = Reply().ReadReplyBcd();
    const int partner = Reply().ReadReplyBcd();
    // Rows stand in the order the replies arrive; later code finds a station by its text, not by
    // its position.
    const int row = list->InsertItem(list->GetItemCount(), FormatInt(station));
    if (row >= 0) list->SetItemText(row, kPartnerColumn, FormatInt(partner));
    MarkFilled();
    return TRUE;
}

int C179Page::FindStationRow(const CString& text) const {
    const CListCtrl* list = List();
    for (int row = 0; list && row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, kLinkColumn) == text) return row;
    return -1;
}

void C179Page::ChangeLinkedPair() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    int linkedRows = 0;
    for (int r = 0; r < list->GetItemCount(); ++r) linkedRows += list->GetItemText(r, kPartnerColumn) != kUnlinked;
    // Each pair fills two rows, so the limit is 2 * 64 = 128 linked rows. With 126 (63 pairs) one
    // more pair is let through; with 128 it is refused.
    if (linkedRows > 2 * kMostLinkedPairs - 1) {
        AfxMessageBox(kLinkedPairsFull);
        return;
    }
    const int master = ToInt(list->GetItemText(row, kLinkColumn));
    // Applies to either side of a pair: a linked station has to be removed from its pair before it
    // can get another partner.
    if (ToInt(list->GetItemText(row, kPartnerColumn)) != 0) {
        AfxMessageBox(kSlaveCannotChange);
        return;
    }
    CLinkedPairDlg dlg(this);
    dlg.m_master = master;
    dlg.m_slave = 0;
    if (dlg.DoModal() != IDOK) return;
    const int slave = dlg.m_slave;
    if (!Logon().Stations().ContainsStation(master) || !Logon().Stations().ContainsStation(slave)) {
        AfxMessageBox(kInvalidStation);
        return;
    }
    if (slave == master) {
        AfxMessageBox(kSameMasterSlave);
        return;
    }
    const int slaveRow = FindStationRow(FormatInt(slave));
    // A slave without a row gives -1 and passes; after the write only the master's row is then
    // updated.
    if (slaveRow >= 0 && list->GetItemText(slaveRow, kPartnerColumn) != kUnlinked) {
        AfxMessageBox(kSlaveAlreadyLinked);
        return;
    }
    CWordArray masters, slaves;
    masters.Add(WORD(master));
    slaves.Add(WORD(slave));
    if (Services().SystemGateway().RequestSYSLnkStnPairTable(kOperationWrite, masters, slaves) == -1) return;
    list->SetItemText(row, kLinkColumn, FormatInt(master));
    list->SetItemText(row, kPartnerColumn, FormatInt(slave));
    if (slaveRow >= 0) list->SetItemText(slaveRow, kPartnerColumn, FormatInt(master));
}

void C179Page::RemoveSelectedPair() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    CWordArray masters, slaves;
    masters.Add(WORD(ToInt(list->GetItemText(row, kLinkColumn))));
    // 0xFFFF in the slave's place asks for the unlinking; the station itself still goes in the
    // master's place, whichever side of the pair it is.
    slaves.Add(kNoPartner);
    // Sent even for a row without a partner, as the system unlinks whatever it holds.
    if (Services().SystemGateway().RequestSYSLnkStnPairTable(kOperationWrite, masters, slaves) == -1) return;
    // Read before the row is overwritten, as this text is the only way to the partner's row.
    const CString partner = list->GetItemText(row, kPartnerColumn);
    list->SetItemText(row, kPartnerColumn, kUnlinked);
    const int partnerRow = FindStationRow(partner);
    if (partnerRow >= 0) list->SetItemText(partnerRow, kPartnerColumn, kUnlinked);
}

// Carries the master in for display and the slave out on OK. ChangeLinkedPair writes its own copy
// of the master, not the dialog's.
void CLinkedPairDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kLinkedPairMaster, m_master);
    DDX_Text(pDX, kLinkedPairSlave, m_slave);
}
