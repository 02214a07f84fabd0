/*
 * Lets the operator choose the trace level and, for each ISDN phase, a wait time and a retry
 * count, and stores them as the timing table. The stored table is copied into members,
 * DoDataExchange moves these to and from the controls, and Chosen turns them back into a table.
 * OnOK stores the choice, asking through a second dialog when the times are changed to something
 * other than the defaults. A session takes the table when it begins.
 */
#include "IsdnTimingDlg.h"

#include "IsdnDialogIds.h"
#include "ui/ComboBox.h"

// The -1 stands for no selection in a combo box until OnInitDialog loads the real values.
CIsdnTimingDlg::CIsdnTimingDlg(CWnd* parent) : CTransferDialog(IDD_ISDN_TIMING, parent) {
    m_waitIndex.fill(-1);
    m_retryCount.fill(-1);
    MapClicked(IDC_SET_DEFAULTS, [this] { SetDefaults(); });
}

// The lists and the members are filled before the base call, because an MFC dialog shows its
// members during that call and an index can only select an item that exists.
BOOL CIsdnTimingDlg::OnInitDialog() {
    for (int phase = 0; phase < ISDN_PHASES; ++phase) {
        if (auto* waits = static_cast<CComboBox*>(GetDlgItem(IDC_WAIT_FIRST + phase))) {
            waits->ResetContent();
            for (int s = ISDN_WAIT_SECONDS_MIN; s <= ISDN_WAIT_SECONDS_MAX; ++s) waits->AddString(CString::Formatted("%d", s));
        }
        if (auto* retries = static_cast<CComboBox*>(GetDlgItem(IDC_RETRY_FIRST + phase))) {
            retries->ResetContent();
            for (int n = 0; n <= ISDN_RETRY_COUNT_MAX; ++n) retries->AddString(CString::Formatted("%d", n));
        }
    }
    const IsdnTimingTable table = GetIsdnTimingTable();
    m_traceLevel = table.traceLevel;
    for (int phase = 0; phase < ISDN_PHASES; ++phase) {
        // The wait list starts at ISDN_WAIT_SECONDS_MIN, and the fixed 1 here fits only while that
        // minimum is 1: 10 seconds are then item 9. The retry list starts at 0, so there the count
        // is the index. ShowTable and Chosen rely on the same mapping.
        m_waitIndex[std::size_t(phase)] = table.waitSeconds[std::size_t(phase)] - 1;
        m_retryCount[std::size_t(phase)] = table.retryCount[std::size_t(phase)];
    }
    return CTransferDialog::OnInitDialog();
}

void CIsdnTimingDlg::DoDataExchange(CDataExchange* pDX) {
    // The radios run 1046, 1027, 1045 for the levels 0 to 2: not in id order, so each is
    // exchanged on its own.
    const int radios[] = {IDC_TRACE_ALL_DETAILS, IDC_TRACE_SHORT, IDC_TRACE_MINIMUM};
    if (pDX->m_bSaveAndValidate) {
        // When no radio is checked, m_traceLevel keeps its former value.
        for (int level = 0; level < 3; ++level)
            if (IsDlgButtonChecked(radios[level]) == BST_CHECKED) m_traceLevel = level;
    } else {
        for (int level = 0; level < 3; ++level)
            CheckDlgButton(radios[level], level == m_traceLevel ? BST_CHECKED : BST_UNCHECKED);
    }
    for (int phase = 0; phase < ISDN_PHASES; ++phase) {
        DDX_CBIndex(pDX, IDC_WAIT_FIRST + phase, m_waitIndex[std::size_t(phase)]);
        DDX_CBIndex(pDX, IDC_RETRY_FIRST + phase, m_retryCount[std::size_t(phase)]);
    }
}

// As the defaults become the stored table, pressing OK straight afterwards finds the times
// unchanged and gives no warning.
void CIsdnTimingDlg::SetDefaults() {
    // The defaults are in effect at once, even when the dialog is then cancelled.
    IsdnTimingTable defaults;
    SetIsdnTimingTable(defaults);
    ShowTable(defaults);
}

void CIsdnTimingDlg::ShowTable(const IsdnTimingTable& table) {
    m_traceLevel = table.traceLevel;
    for (int phase = 0; phase < ISDN_PHASES; ++phase) {
        m_waitIndex[std::size_t(phase)] = table.waitSeconds[std::size_t(phase)] - 1;
        m_retryCount[std::size_t(phase)] = table.retryCount[std::size_t(phase)];
    }
    UpdateData(FALSE);
}

// Reads the members, not the controls, so UpdateData(TRUE) must have run first. Index 9 gives back
// 10 seconds.
IsdnTimingTable CIsdnTimingDlg::Chosen() const {
    IsdnTimingTable table;
    table.traceLevel = m_traceLevel;
    for (int phase = 0; phase < ISDN_PHASES; ++phase) {
        table.waitSeconds[std::size_t(phase)] = m_waitIndex[std::size_t(phase)] + 1;
        table.retryCount[std::size_t(phase)] = m_retryCount[std::size_t(phase)];
    }
    return table;
}

void CIsdnTimingDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const IsdnTimingTable chosen = Chosen();
    IsdnTimingTable table = GetIsdnTimingTable();
    // With unchanged times only the trace level is taken over, so times once confirmed are not
    // warned about again.
    if (chosen.SameTimes(table)) {
        table.traceLevel = chosen.traceLevel;
    } else if (chosen.SameTimes(IsdnTimingTable{})) {
        // Going back to the defaults needs no warning, and the defaults are what is taken.
        table = chosen;
    } else {
        CDefaultsWarningDlg warning(this);
        // Declining returns before anything is stored and leaves the dialog open with the choices
        // still in it.
        if (warning.DoModal() != IDOK) return;
        table = chosen;
    }
    SetIsdnTimingTable(table);
    EndDialog(IDOK);
}

CDefaultsWarningDlg::CDefaultsWarningDlg(CWnd* parent) : CTransferDialog(IDD_DEFAULTS_WARNING, parent) {}

BOOL CDefaultsWarningDlg::OnInitDialog() {
    CTransferDialog::OnInitDialog();
    // The tool's name after the dash of its caption suffix.
    std::string caption = Tool().captionSuffix;
    // The search is limited to position 0, so only a leading " - " is cut: " - Abc" becomes "Abc",
    // while a dash further on stays.
    if (caption.rfind(" - ", 0) == 0) caption.erase(0, 3);
    if (Tool().id == ControlFrame::Tool::Mertok) caption = " " + caption;
    SetWindowText(caption.c_str());
    return TRUE;
}
