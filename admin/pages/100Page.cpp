/*
 * Reads the nation code and site name from the system and writes them back as a pair. RequestData
 * sends the read, and OnReceiveData turns the code into its table value, selects that entry and
 * marks the page filled. ApplyData goes the other way and depends on that reply. m_nationValue
 * carries the last known value between them, so that a changed nation can be told from a changed
 * name.
 */
#include "100Page.h"

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewaySetup.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
constexpr unsigned kOddCode = 0xB27F;
constexpr int kOddValue = 2855;
}  // namespace

// Writes the low 16 bits in hex and reads that text back as decimal. 0xB27F would give "b27f",
// which is no decimal number, so it is matched first.
int NationValueOfCode(unsigned code) {
    if (code == kOddCode) return kOddValue;
    return ToInt(CString::Formatted("%x", code & 0xFFFF));
}

// Packs the digits into nibbles, the first digit highest: for 82 the code goes from 0 to 0x8 and
// then to 0x82.
WORD NationCodeOfValue(int value) {
    if (value == kOddValue) return WORD(kOddValue);
    const CString text = FormatInt(value);
    unsigned code = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        const unsigned digit = c >= '0' && c <= '9' ? unsigned(c - '0')
                               : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                               : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                      : 0;
        code = code << 4 | digit;
    }
    return WORD(code);
}

C100Page::C100Page() : CPropertyBasePage(IDD_PGM100) {}

BOOL C100Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    m_nations = std::make_unique<CDataTable>(CDataTable::PathFor(Logon().GetSystemCategory(), "100"));
    if (auto* combo = GetControl<CComboBox>(IDC_NATION_CODE)) m_nations->FillComboBox(*combo);
    return TRUE;
}

void C100Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_NATION_CODE, m_nation);
    DDX_Text(pDX, IDC_SITE_NAME, m_siteName);
}

int C100Page::RequestData() {
    BeginRequest();
    return Services().SetupGateway().RequestPPILocationInfo(kOperationRead, 0, CString());
}

int C100Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    if (Reply().GetReplyLength() < 1) return TRUE;
    m_nationValue = NationValueOfCode(Reply().ReadReplyByte());
    m_nation = m_nations ? m_nations->IndexOfValue(m_nationValue) : -1;
    m_siteName = Reply().ReadReplyText();
    UpdateData(FALSE);
    MarkFilled();
    return TRUE;
}

int C100Page::ApplyData() {
    // The site name and the nation travel together: neither may be made up.
    if (!CheckFilled() || !UpdateData(TRUE)) return FALSE;
    if (m_nation < 0) {
        AfxMessageBox("Select the nation code.");
        return FALSE;
    }
    const int value = m_nations ? m_nations->ValueAt(m_nation) : -1;
    if (!CheckMaxLength(m_siteName, kLongestSiteName)) return FALSE;
    // Asked when the nation differs from the last known one; a new site name alone is written
    // without the question.
    if (value != m_nationValue && AfxMessageBox(kNationQuestion, MB_YESNO | MB_ICONINFORMATION) != IDYES) return FALSE;
    if (Services().SetupGateway().RequestPPILocationInfo(kOperationWrite, NationCodeOfValue(value), m_siteName) == -1) return FALSE;
    // Set after the send, so a failed one leaves the old value and the next Apply asks again.
    m_nationValue = value;
    return TRUE;
}
