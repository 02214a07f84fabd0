#include "228Page.h"

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/LogonState.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
constexpr int kFirstKind = 1;
constexpr int kStationKind = 1;
// The entry goes in one link frame of 63 bytes, of which its header, table, entry, kind and
// count take 8: more digits could not be sent at all (their count byte would hold them).
constexpr int kMostNetNumberDigits = 55;

// The code of a kind's text; 0 (empty) for none.
int KindOf(const CString& text) {
    for (const DestinationKind& kind : kDestinationKinds)
        if (!text.IsEmpty() && text == kind.text) return kind.code;
    return 0;
}

// The kinds a system offers: 1 to 8, and the Net Number from 2.2Ca.
int LastKind(const CLogonState& logon) { return logon.IsMpbVersionAtLeast("2.2Ca") ? kNetNumberKind : 8; }
}  // namespace

// ---- C228Page ----

// Values and Net Numbers are decimal digits alone: the page keeps the refused digits
// every page starts with.
C228Page::C228Page() : CEntryTablePage(IDD_PGM228, k228Table, k228Fields) {
    MapClicked(IDC_CCR_SELECT_TABLE, [this] { OnSelectTable(); });
}

BOOL C228Page::OnInitDialog() {
    CEntryTablePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_CCR_TABLE, 1, kCcrTableNumbers);
    return TRUE;
}

void C228Page::OnSelectTable() {
    UpdateData(TRUE);
    const int position = lcr::Selected(*this, IDC_CCR_TABLE);
    if (position < 0) return;
    // The writes go to this table until another is read, whatever the list shows meanwhile.
    m_shownTable = position + 1;
    CEntryTablePage::RequestData();
}

int C228Page::SendValues(int op, CWordArray& values) {
    return Services().TablesGateway().RequestTBLCCRCodTbl(op, m_shownTable, values);
}

int C228Page::Send(int op, int, const CByteArray&) {
    CWordArray none;
    return SendValues(op, none);
}

std::vector<CString> C228Page::EntryCells(int kind, bool digitsFollow) {
    if (kind == kNetNumberKind && digitsFollow) return {DestinationText(kind), Reply().ReadReplyText()};
    // The 16-bit value is one element; a station's is packed decimal.
    const int value = kind == kStationKind ? Reply().ReadReplyBcd() : int(Reply().ReadReplyByte());
    if (kind <= 0 || kind >= int(kDestinationKinds.size())) return {"", ""};
    return {DestinationText(kind), FormatInt(value)};
}

int C228Page::OnReceiveData() {
    const auto left = [this] { return Reply().GetElements().GetSize() - Reply().GetReplyPos(); };
    if (left() < 4) return TRUE;
    Reply().SkipReplyHeader();
    if (Logon().IsMpbVersionAtLeast("2.2Ca")) {
        const int entry = int(Reply().ReadReplyByte());
        const int kind = int(Reply().ReadReplyByte());
        // An entry outside 1 to 10 is dropped by the family.
        ShowReplyEntry(entry, EntryCells(kind, true));
        return TRUE;
    }
    for (int groups = Reply().GetReplyLength() / 3; groups > 0 && left() >= 3; --groups) {
        const int entry = int(Reply().ReadReplyByte());
        const int kind = int(Reply().ReadReplyByte());
        ShowReplyEntry(entry, EntryCells(kind, false));
    }
    return TRUE;
}

bool C228Page::EditEntry(int, std::vector<CString>& texts) {
    CSetCcrDlg dlg(Logon(), m_refusedDigits, this);
    dlg.m_kind = KindOf(texts[0]);
    dlg.m_data = texts[1];
    if (dlg.DoModal() != IDOK) return false;
    texts = {DestinationText(dlg.m_kind), dlg.m_data};
    return true;
}

int C228Page::SendEntry(int entry, const std::vector<CString>& texts) {
    const int kind = KindOf(texts[0]);
    CWordArray values{WORD(entry), WORD(kind)};
    if (kind == kNetNumberKind) {
        const CString& digits = texts[1];
        // More digits than one request carries are refused, never cut or dropped unsaid.
        if (!CheckMaxLength(digits, kMostNetNumberDigits)) return -1;
        values.Add(WORD(digits.GetLength()));
        for (int i = 0; i < digits.GetLength(); ++i) values.Add(WORD(BYTE(digits[i])));
    } else {
        values.Add(WORD(ToInt(texts[1])));
    }
    return SendValues(kOperationWrite, values);
}

int C228Page::SendCleared(int entry, std::vector<CString>&) {
    CWordArray values{WORD(entry), 0, 0};
    return SendValues(kOperationWrite, values);
}

// ---- CSetCcrDlg ----

CSetCcrDlg::CSetCcrDlg(const CLogonState& logon, const CStringArray& refusedDigits, CWnd* parent)
    : CDialog(IDD_SET_CCR, parent), m_logon(logon), m_refusedDigits(refusedDigits) {}

BOOL CSetCcrDlg::OnInitDialog() {
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CCR_INPUT_TYPE)))
        for (int kind = kFirstKind; kind <= LastKind(m_logon); ++kind) list->AddString(DestinationText(kind));
    m_position = m_kind >= kFirstKind && m_kind <= LastKind(m_logon) ? m_kind - kFirstKind : -1;
    return CDialog::OnInitDialog();
}

void CSetCcrDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CCR_INPUT_TYPE, m_position);
    DDX_Text(pDX, IDC_CCR_DATA, m_data);
}

bool CSetCcrDlg::CheckData(int kind) {
    const DestinationKind& destination = kDestinationKinds[size_t(kind)];
    const int value = ToInt(m_data);
    const int raw = m_logon.GetSystemCategoryCode();
    switch (destination.check) {
        case DestinationCheck::None: return true;
        case DestinationCheck::Station:
            if (m_logon.Stations().ContainsStation(value)) return true;
            AfxMessageBox("Enter valid station number");
            return false;
        case DestinationCheck::StationGroup:
            if (m_logon.IsValidStationGroup(value)) return true;
            AfxMessageBox("Enter valid station group number");
            return false;
        case DestinationCheck::Range: return CheckRange(value, destination.low, destination.high);
        case DestinationCheck::SpeedBin: {
            const DestinationRange bins = SystemSpeedBins(raw);
            return CheckRange(value, bins.low, bins.high);
        }
        case DestinationCheck::PageZone: return CheckRange(value, 1, InternalPageZones(raw));
    }
    return false;
}

void CSetCcrDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Without a kind the dialog stays open, without a word.
    if (m_position < 0) return;
    const int kind = m_position + kFirstKind;
    if (!CheckDigits(m_data, m_refusedDigits) || !CheckData(kind)) return;
    m_kind = kind;
    CDialog::OnOK();
}
