/*
 * Shows and writes the call-detail record, whose tail the row table does not describe: three
 * currency characters, six cost digits and five places for long-distance codes follow the bytes of
 * the rows. OnReceiveData lets ShowRows take its part of the reply first and reads the tail from
 * where that stopped; ApplyData builds the bytes in the same order and sends them in one write.
 * The code buttons change only the list box, which holds the codes until Apply.
 */
#include "177Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "shell/ValueEntryDlg.h"
#include "ui/DataExchange.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"

namespace {
// A code as the system sends it: its hex digits, a nibble 0xA standing for 0 (0xA1 is "01").
CString CodeText(unsigned code) {
    // "%x" writes lowercase and no leading zero, so 0x05 gives "5", 0x0A gives "0" and 0x1A gives
    // "10".
    const CString hex = CString::Formatted("%x", code);
    CString digits;
    for (int i = 0; i < hex.GetLength(); ++i) digits += hex[i] == 'a' ? '0' : hex[i];
    return digits;
}

// A long-distance code as one byte of two decimal nibbles, the digit 0 as 0xA.
BYTE CodeByte(const CString& code) {
    // Without a 0 the decimal digits serve as the nibbles unchanged: "12" becomes 0x12.
    if (code.Find('0') < 0) return BYTE(DecimalDigitsAsHex(ToInt(code)));
    // AskCode lets at most two digits through, so a code containing 0 that is not two long is "0"
    // itself.
    if (code.GetLength() != 2) return 0x0A;
    const auto nibble = [](char digit) { return digit == '0' ? 0xA : digit - '0'; };
    // "10" becomes 0x1A and "01" becomes 0xA1, which CodeText turns back into the same text. A 0
    // typed is thus kept apart from the byte 0, which marks an unused place.
    return BYTE(nibble(code[0]) << 4 | nibble(code[1]));
}
}  // namespace

C177Page::C177Page() : CFormPage(IDD_PGM177, k177Rows) {
    MapClicked(UINT(k177AddCode), [this] { AddCode(); });
    MapClicked(UINT(k177ChangeCode), [this] { ChangeCode(); });
    MapClicked(UINT(k177RemoveCode), [this] {
        if (CListBox* list = Codes()) RemoveSelectedEntry(*list);
    });
}

CListBox* C177Page::Codes() const { return GetControl<CListBox>(k177Codes); }

BOOL C177Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    if (auto* edit = GetControl<CEdit>(k177Currency)) edit->LimitText(kCurrencyLength);
    if (auto* edit = GetControl<CEdit>(k177Cost)) edit->LimitText(kCostLength);
    return TRUE;
}

void C177Page::DoDataExchange(CDataExchange* pDX) {
    CFormPage::DoDataExchange(pDX);
    DDX_Text(pDX, k177Currency, m_currency);
    DDX_Text(pDX, k177Cost, m_cost);
}

int C177Page::Send(int op, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().SystemGateway().RequestSYSSMDRAttri(op, *bytes) : -1;
}

int C177Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    reply.SkipReplyHeader();
    ShowRows();
    // A reply that ends with the rows leaves the currency, cost and codes as they were.
    if (left() <= 0) return TRUE;
    m_currency.Empty();
    // Zero bytes are padding and are skipped; ApplyData pads a short currency with them again.
    for (int i = 0; i < kCurrencyLength && left() > 0; ++i)
        if (const unsigned c = reply.ReadReplyByte()) m_currency += char(c);
    m_currency.Trim();
    m_cost = reply.ReadReplyChars(kCostLength);
    if (CListBox* list = Codes()) {
        list->ResetContent();
        for (int i = 0; i < kMostLongDistanceCodes && left() > 0; ++i)
            if (const unsigned code = reply.ReadReplyByte()) list->AddString(CodeText(code));
    }
    UpdateData(FALSE);
    return TRUE;
}

int C177Page::ApplyData() {
    const std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    std::optional<CByteArray> fitted = FormBytes(values);
    if (!fitted) return FALSE;
    CByteArray& bytes = *fitted;
    for (int i = 0; i < kCurrencyLength; ++i) bytes.Add(i < m_currency.GetLength() ? BYTE(m_currency[i]) : 0);
    if (m_cost.GetLength() != kCostLength) {
        AfxMessageBox("You must enter 6 digit in SMDR Cost Per Unit Pulse");
        return FALSE;
    }
    if (!CheckDigits(m_cost, m_refusedDigits)) return FALSE;
    for (int i = 0; i < kCostLength; ++i) bytes.Add(BYTE(m_cost[i]));
    const CListBox* list = Codes();
    const int count = list ? list->GetCount() : 0;
    // Unused places go out as 0, which keeps the record's length fixed and is skipped when read
    // back.
    for (int row = 0; row < kMostLongDistanceCodes; ++row) bytes.Add(row < count ? CodeByte(list->GetText(row)) : 0);
    return Services().SystemGateway().RequestSYSSMDRAttri(kOperationWrite, bytes) == -1 ? FALSE : TRUE;
}

std::optional<CString> C177Page::AskCode(const CString& preset) {
    CValueEntryDlg dlg(this);
    dlg.m_label = "Enter Long Distance Code";
    dlg.m_caption = "Long Distance Code";
    dlg.m_value = preset;
    if (dlg.DoModal() != IDOK || !CheckDigits(dlg.m_value, m_refusedDigits)) return std::nullopt;
    if (dlg.m_value.GetLength() >= 3) {
        AfxMessageBox("You must enter only 1 digit or 2 digit");
        return std::nullopt;
    }
    return dlg.m_value;
}

void C177Page::AddCode() {
    CListBox* list = Codes();
    if (!list) return;
    if (list->GetCount() >= kMostLongDistanceCodes) {
        AfxMessageBox("Can't Add Long Distance Code");
        return;
    }
    if (const std::optional<CString> code = AskCode("")) list->AddString(*code);
}

void C177Page::ChangeCode() {
    CListBox* list = Codes();
    const int row = list ? list->GetCurSel() : -1;
    if (row < 0) return;
    if (const std::optional<CString> code = AskCode(list->GetText(row))) {
        // Deleting a row drops the selection, and InsertString, unlike AddString, never sorts, so
        // the code keeps its place and is selected again.
        list->DeleteString(row);
        list->InsertString(row, *code);
        list->SetCurSel(row);
    }
}
