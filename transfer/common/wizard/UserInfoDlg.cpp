/*
 * Loads the step's fields from the profile, lets the user edit them and passes them on once they
 * are accepted. OnInitDialog sets the members before the base class moves them into the controls,
 * then fills the lists that must come after that move. OnOK goes the other way: controls to
 * members, checks, session settings and progress total, and last the profile. A refused entry
 * shows a message and leaves the dialog open with the profile unwritten. OnOK and OnCancel set
 * ProgramStep before they close the dialog.
 */
#include "UserInfoDlg.h"

#include "WizardDialogIds.h"
#include "WizardRules.h"
#include "common/app/ProgramSteps.h"
#include "common/app/TransferProfile.h"
#include "common/session/SessionState.h"
#include "core/MessageBox.h"
#include "ui/ComboBox.h"
#include "ui/FileDialog.h"

using namespace TransferProfile;

namespace {
const char* const COM_PORTS[] = {"COM1", "COM2", "COM3", "COM4"};
}

CUserInfoDlg::CUserInfoDlg(CWnd* parent) : CTransferDialog(IDD_USER_INFO, parent) {
    MapClicked(IDC_BROWSE, [this] { Browse(); });
    // The handler looks at m_showSettings when it runs, so it can be set after construction;
    // calling an empty std::function would throw.
    MapClicked(IDC_SETTINGS, [this] {
        if (m_showSettings) m_showSettings(this);
    });
}

int CUserInfoDlg::AddressComboId() const { return Tool().addressComboId; }

BOOL CUserInfoDlg::OnInitDialog() {
    const TransferTool& tool = Tool();
    m_connectionType = Get(ConnectionType, tool.userInfoConnectionDefault);
    m_portIndex = Get(PortNumber);
    m_baudIndex = Get(BaudRate);
    m_fileName = tool.fileSetting ? Get(*tool.fileSetting) : CString();
    // DoDataExchange binds no control to the dial number or to m_dbRange; they are loaded here so
    // that OnOK has a value to write back.
    if (!tool.hasDirection) m_dialNumber = Get(DialNumber);
    m_systemName = ModelText(ModelOfSystemType(tool, Get(SystemType)));
    if (tool.hasDirection) m_dbRange = Get(DbRange);
    // The password is neither loaded from the profile nor written to it; OnOK passes it to the
    // session only.
    m_password.Empty();

    // The port list comes with the template, so the stored port is selected at once.
    auto* ports = static_cast<CComboBox*>(GetDlgItem(IDC_PORT));
    // A template without ports gets them here, ahead of the base call, because DDX_CBIndex can
    // only select an entry that exists.
    if (ports && ports->GetCount() == 0)
        for (const char* port : COM_PORTS) ports->AddString(port);

    const UserInfoLinkLayout layout = UserInfoLayoutFor(tool, m_connectionType);
    if (layout.addressLabel) SetDlgItemText(IDC_ADDRESS_LABEL, layout.addressLabel);
    auto enable = [this](int id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
    };
    enable(AddressComboId(), layout.addressEnabled);
    enable(IDC_SETTINGS, layout.settingsEnabled);
    enable(IDC_PORT, layout.serialEnabled);
    enable(IDC_BAUD, layout.serialEnabled);
    enable(IDC_TEST_METHOD, false);
    if (tool.hasDirection && Get(UpDownSelect) == 1) enable(IDC_RESET_CHECK, false);

    CTransferDialog::OnInitDialog();
    // No stored address is loaded into m_address. The selected history entry supplies the text, so
    // this must follow the base call, which would overwrite it.
    FillAddressHistory();

    // The baud list is filled after the values were moved in, so it always starts at 19200.
    if (auto* bauds = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD))) {
        bauds->ResetContent();
        for (const CString& baud : BaudListFor(ModelOfSystemType(tool, Get(SystemType)))) bauds->AddString(baud);
        // The list begins at 1200 like the baud table, so the position DDX_CBIndex reads back in
        // OnOK is also the table index: position 4 is 19200.
        bauds->SetCurSel(INITIAL_BAUD_POSITION);
    }
    if (tool.hasDirection) CheckDlgButton(IDC_RESET_CHECK, Get(ResetCheck) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CUserInfoDlg::FillAddressHistory() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(AddressComboId()));
    const ProfileHistory* history = HistoryFor(m_connectionType);
    if (!combo || !history) return;
    combo->ResetContent();
    const auto entries = ReadHistory(*history);
    // Inserting at i keeps list position and history slot equal, which SetCurSel here and
    // GetCurSel in OnOK depend on.
    for (int i = 0; i < HISTORY_ENTRIES; ++i) combo->InsertString(i, entries[size_t(i)]);
    combo->SetCurSel(ReadHistoryOrder(*history));
}

void CUserInfoDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SYSTEM, m_systemName);
    DDX_Text(pDX, IDC_FILE, m_fileName);
    DDX_Text(pDX, IDC_PASSWORD, m_password);
    DDX_CBIndex(pDX, IDC_PORT, m_portIndex);
    DDX_CBIndex(pDX, IDC_BAUD, m_baudIndex);
    DDX_Text(pDX, AddressComboId(), m_address);
}

void CUserInfoDlg::Browse() {
    const TransferTool& tool = Tool();
    CFileDialog dlg(TRUE, tool.browseExtension, tool.browseInitialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    tool.browseFilter, this);
    // Only the control changes; m_fileName follows when OnOK calls UpdateData.
    if (dlg.DoModal() == IDOK) SetDlgItemText(IDC_FILE, dlg.GetPathName());
}

void CUserInfoDlg::OnOK() {
    const TransferTool& tool = Tool();
    if (!UpdateData(TRUE)) return;
    if (const char* refusal =
            CheckUserInfoEntries(tool, {m_systemName, m_fileName, m_password, m_connectionType, m_address})) {
        AfxMessageBox(refusal, MB_OK);
        return;
    }
    if (tool.hasDirection && Get(UpDownSelect) == 0 && !DatabaseFileReadable(m_fileName)) {
        AfxMessageBox(NO_DATABASE_FILE, MB_OK);
        return;
    }
    const bool resetChosen = tool.hasDirection && IsDlgButtonChecked(IDC_RESET_CHECK) == BST_CHECKED;

    SessionSettings settings;
    settings.connectionType = m_connectionType;
    settings.direction = tool.hasDirection ? Get(UpDownSelect) : 0;
    settings.fileName = m_fileName;
    settings.address = m_address;
    settings.systemName = m_systemName;
    settings.portIndex = m_portIndex;
    settings.baudIndex = m_baudIndex;
    settings.adminPassword = m_password;
    settings.resetAfterUpload = resetChosen ? 1 : 0;
    // The settings are in place before the image file is read. If that read fails the dialog stays
    // open, and the next accepted OK sets them anew.
    SetSessionSettings(settings);
    if (tool.hasDirection) {
        SetProgressTotal(0);
    } else {
        int length = 0;
        if (!ReadImageFileLength(m_fileName, length)) {
            AfxMessageBox(BINARY_FILE_ERROR, MB_OK);
            return;
        }
        SetProgressTotal(length);
    }

    if (const ProfileHistory* history = HistoryFor(m_connectionType)) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(AddressComboId()));
        RememberAddress(*history, m_address, combo ? combo->GetCurSel() : -1);
    }
    if (tool.fileSetting) Write(*tool.fileSetting, m_fileName);
    Write(SystemName, m_systemName);
    if (tool.hasDirection) {
        Write(DbRange, m_dbRange);
        Write(ResetCheck, resetChosen ? 1 : 0);
    } else {
        Write(DialNumber, m_dialNumber);
    }
    Write(PortNumber, m_portIndex);
    Write(BaudRate, m_baudIndex);

    ProgramStep = STEP_PROGRESS;
    EndDialog(IDOK);
}

void CUserInfoDlg::OnCancel() {
    ProgramStep = STEP_QUIT;
    EndDialog(IDCANCEL);
}
