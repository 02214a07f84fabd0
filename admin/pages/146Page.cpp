/*
 * Serves three pages that edit extra attributes for a range of CO lines. A read goes out through
 * the page's SendRange and the answer comes back to OnReceiveData, which lets the base class take
 * its share of the reply and then reads on from the position it left. ApplyData checks the
 * controls, builds the data in the same order as the reply and sends it through SendRange with the
 * write operation. Bytes that do not fit SendRange's list of values wait in a member, which must
 * be set before the call.
 */
#include "146Page.h"

#include <optional>

#include "core/MessageBox.h"
#include "CoLineIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayCoLine.h"
#include "shell/ConnectedSystem.h"
#include "shell/PageHelpers.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"

namespace {
// An empty MSN table arrives as 255 but is sent as 254, so the two directions need separate
// constants.
constexpr BYTE kMsnTableEmptyRead = 255;
constexpr BYTE kMsnTableEmptyWritten = 254;
constexpr int kHighestMsnTable = 253;
constexpr int kLeastPause = 2, kMostPause = 32;

// The limit depends on the category of the connected system, so it is looked up for the current
// logon instead of being fixed.
int HighestCoLine(const CLogonState& logon) { return GetModelCapacity(logon.GetSystemCategory()).highestCoLine; }

void LimitEdit(CPropertyBasePage& page, int id, int chars) {
    if (auto* edit = page.GetControl<CEdit>(id)) edit->LimitText(chars);
}

}  // namespace

// The versioned pages.

CVersionedCoLinePage::CVersionedCoLinePage(UINT templateId, std::span<const FormRow> rows, RangeHeader header,
                                           const char* since)
    : CRangeFormPage(templateId, rows, header), m_since(since) {
    // The handler runs on a click, long after construction, so SendRange reaches the derived
    // page's override. BeginRequest comes last before the send: a failed version test or a
    // cancelled range dialog starts no request.
    MapClicked(UINT(header.setting), [this, header] {
        if (!CheckVersion()) return;
        int from = 0, to = 0;
        if (!ChooseRange(this, Logon(), header.kind, from, to)) return;
        BeginRequest();
        SendRange(kOperationRead, from, to, {});
    });
}

// Shows the message itself, so a caller that gets false has only to return.
bool CVersionedCoLinePage::CheckVersion() const {
    if (Logon().IsMpbVersionAtLeast(m_since)) return true;
    AfxMessageBox(CString::Formatted("This feature is available from MPB %s!\n", m_since));
    return false;
}

// PGM 146.

C146Page::C146Page() : CRangeFormPage(IDD_PGM146, k146Rows, k146RangeHeader) {
    // Its conversion takes the digits, "*" and "#".
    m_refusedDigits.RemoveAll();
    // Both cases are listed so that a letter is refused however it is typed.
    for (const char* c : {"P", "p", "D", "d", "E", "e"}) m_refusedDigits.Add(c);
}

BOOL C146Page::OnInitDialog() {
    CRangeFormPage::OnInitDialog();
    if (auto* list = GetControl<CComboBox>(kDidDigitNumber))
        for (const char* n : {"2", "3", "4"}) list->AddString(n);
    LimitEdit(*this, kDidConversion, kDidConversionLength);
    return TRUE;
}

int C146Page::OnReceiveData() {
    // Systems below 2.2Ah have no such item: whatever came is not shown.
    if (!Logon().IsMpbVersionAtLeast("2.2Ah")) {
        AfxMessageBox("This feature is available from MPB 2.2Ah!\n");
        return TRUE;
    }
    CRangeFormPage::OnReceiveData();
    // A reply that ends after the base's fields leaves the digit number and the conversion as they
    // were.
    if (Reply().GetReplyPos() >= Reply().GetElements().GetSize()) return TRUE;
    // Turns the number into a list position: 3 gives 1, the entry "3". A byte of 0 gives -2, which
    // is no position, so the selection is cleared.
    const int position = int(Reply().ReadReplyByte()) - kLeastDidDigitNumber;
    if (auto* list = GetControl<CComboBox>(kDidDigitNumber))
        list->SetCurSel(position >= 0 && position < list->GetCount() ? position : -1);
    SetDlgItemText(kDidConversion, Reply().ReadReplyDigits());
    return TRUE;
}

int C146Page::ApplyData() {
    const std::vector<int> pairs = CollectValues();
    if (pairs.empty()) return FALSE;
    CByteArray data;
    for (int v : pairs) data.Add(BYTE(v));
    const auto* list = GetControl<CComboBox>(kDidDigitNumber);
    // Reverses the reading: position 2 is written as 4. With nothing selected the position is -1,
    // which is raised to 0 and written as 2.
    data.Add(BYTE((list ? std::max(list->GetCurSel(), 0) : 0) + kLeastDidDigitNumber));
    CString conversion;
    GetDlgItemText(kDidConversion, conversion);
    // The conversion must have exactly four characters; the edit's limit stops longer entries but
    // not shorter ones.
    if (conversion.GetLength() != kDidConversionLength) {
        AfxMessageBox("You must enter 4 digits");
        return FALSE;
    }
    if (!CheckDigits(conversion, m_refusedDigits)) return FALSE;
    EncodeDigits(conversion, data);
    // SendRange's own parameter carries integers and is ignored by this override, so the finished
    // bytes are handed over in m_write. They are dropped after the call, whether it succeeded or
    // not.
    m_write = data;
    const int sent = SendRange(kOperationWrite, m_from, m_to, {});
    m_write.RemoveAll();
    return sent == -1 ? FALSE : TRUE;
}

int C146Page::SendRange(int operation, int from, int to, const std::vector<int>&) {
    // A read sends the range alone, with empty data.
    CByteArray data = operation == kOperationWrite ? m_write : CByteArray();
    return Services().CoLineGateway().RequestCOLISDNAttribute2(operation, WORD(from), WORD(to), data);
}

// PGM 147.

C147Page::C147Page() : CVersionedCoLinePage(IDD_PGM147, {}, k147RangeHeader, "2.2Ba") {}

BOOL C147Page::OnInitDialog() {
    CVersionedCoLinePage::OnInitDialog();
    // The ten edits have consecutive ids, 1543 to 1552, so table t is found by adding t to the
    // first.
    for (int t = 0; t < kMsnTables; ++t) LimitEdit(*this, kFirstMsnTable + t, kMsnTableLength);
    return TRUE;
}

int C147Page::OnReceiveData() {
    CRangeFormPage::OnReceiveData();
    for (int t = 0; t < kMsnTables; ++t) {
        // A reply with fewer than ten tables ends the loop, and the remaining edits keep their
        // text.
        if (Reply().GetReplyPos() >= Reply().GetElements().GetSize()) break;
        const unsigned table = Reply().ReadReplyByte();
        SetDlgItemText(kFirstMsnTable + t, table == kMsnTableEmptyRead ? CString() : FormatInt(int(table)));
    }
    return TRUE;
}

int C147Page::ApplyData() {
    if (!CheckVersion()) return FALSE;
    // Refuses a range with an end at 0, in reverse order (5 to 3) or past the system's last CO
    // line, before any edit is read.
    if (m_from == 0 || m_to == 0 || m_from > m_to || m_from > HighestCoLine(Logon()) || m_to > HighestCoLine(Logon())) {
        AfxMessageBox("Enter the valid CO line number!!");
        return FALSE;
    }
    CByteArray data;
    for (int t = 0; t < kMsnTables; ++t) {
        CString text;
        GetDlgItemText(kFirstMsnTable + t, text);
        // Every edit yields exactly one byte, an empty one too. A byte's place tells its table, so
        // leaving one out would shift all those after it.
        if (text.IsEmpty()) {
            data.Add(kMsnTableEmptyWritten);
            continue;
        }
        // 254 and 255 stand for an empty table; a larger number has no byte to go in, a
        // negative one would go as its low bits (-1 as 255, an empty table), and a text that
        // is no number ("1a", "abc") would go as its leading digits or as table 0.
        const std::optional<int> table = WholeNumber(text);
        if (!table || *table < 0 || *table > kHighestMsnTable) {
            AfxMessageBox("Enter the valid MSN table number!!");
            return FALSE;
        }
        data.Add(BYTE(*table));
    }
    m_write = data;
    const int sent = SendRange(kOperationWrite, m_from, m_to, {});
    m_write.RemoveAll();
    return sent == -1 ? FALSE : TRUE;
}

int C147Page::SendRange(int operation, int from, int to, const std::vector<int>&) {
    CByteArray data = operation == kOperationWrite ? m_write : CByteArray();
    return Services().CoLineGateway().RequestCOLMsnMappingTbl(operation, WORD(from), WORD(to), data);
}

// PGM 149.

C149Page::C149Page() : CVersionedCoLinePage(IDD_PGM149, k149Rows, k146RangeHeader, "2.2Ah") {}

BOOL C149Page::OnInitDialog() {
    CVersionedCoLinePage::OnInitDialog();
    LimitEdit(*this, kPresetPause, kPresetPauseLength);
    return TRUE;
}

int C149Page::OnReceiveData() {
    CRangeFormPage::OnReceiveData();
    if (Reply().GetReplyPos() >= Reply().GetElements().GetSize()) return TRUE;
    // The text is kept as well as shown, because ApplyData puts it back when it refuses an entry.
    m_pauseShown = FormatInt(int(Reply().ReadReplyByte()));
    SetDlgItemText(kPresetPause, m_pauseShown);
    return TRUE;
}

int C149Page::ApplyData() {
    if (!CheckVersion()) return FALSE;
    const std::vector<int> delayDial = CollectValues();
    if (delayDial.empty()) return FALSE;
    CString pause;
    GetDlgItemText(kPresetPause, pause);
    if (pause.IsEmpty()) {
        AfxMessageBox("Enter the Preset Pause value(02~32)!\n");
        return FALSE;
    }
    // A text that is no number ("5x", "3 ") is no pause, never its leading digits.
    const std::optional<int> value = WholeNumber(pause);
    // Both limits are allowed: 2 and 32 pass, 1 and 33 are refused and the last good text returns.
    if (!value || *value < kLeastPause || *value > kMostPause) {
        AfxMessageBox("Enter the valid timer value.\n");
        SetDlgItemText(kPresetPause, m_pauseShown);
        return FALSE;
    }
    // Must be set before SendRange, which takes the pause from this member and not from its
    // parameters.
    m_pause = *value;
    const int sent = SendRange(kOperationWrite, m_from, m_to, delayDial);
    // Only a pause that was sent becomes the text to return to; after a failed send the earlier
    // one stays.
    if (sent != -1) m_pauseShown = FormatInt(*value);
    return sent == -1 ? FALSE : TRUE;
}

// A write carries two bytes, delay dial first and the pause second, the order in which the reply
// is read.
int C149Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    CByteArray data;
    if (operation == kOperationWrite) {
        data.Add(BYTE(values.empty() ? 0 : values[0]));
        data.Add(BYTE(m_pause));
    }
    return Services().CoLineGateway().RequestCOLAC15Attribute(operation, WORD(from), WORD(to), data);
}
