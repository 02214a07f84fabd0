/*
 * Drives one transfer from the user-interface thread. OnInitDialog fills the controls from the
 * settings and opens the monitor; Start dials if needed, resets the shared flags and launches the
 * session thread, and a timer then copies the session state into the controls. WM_SESSION_DONE
 * brings control back to OnSessionDone, which stops the session, reports the end and leaves
 * through EndProgress. TransferRunning is the guard between these paths: while it is set, the
 * dialog can be neither left nor started again from its buttons or keys.
 */
#include "ProgressDlg.h"

#include <QGuiApplication>
#include <QScreen>

#include "SessionDialogIds.h"
#include "SessionLog.h"
#include "SessionMessages.h"
#include "SessionState.h"
#include "TraceFile.h"
#include "common/app/ProgramSteps.h"
#include "common/app/TransferProfile.h"
#include "common/wizard/WizardRules.h"
#include "core/MessageBox.h"
#include "ui/ProgressCtrl.h"

namespace {
constexpr UINT_PTR REFRESH_TIMER = 1;
constexpr UINT REFRESH_MS = 500;
}  // namespace

CProgressDlg::CProgressDlg(CWnd* parent) : CTransferDialog(IDD_PROGRESS, parent), m_quitWarning(this) {
    MapClicked(IDC_START, [this] { Start(); });
    MapClicked(IDC_BACK, [this] { Back(); });
    MapClicked(IDC_QUIT, [this] { Quit(); });
    MapClicked(IDC_MONITOR, [this] { ShowMonitor(); });
    MapMessage(WM_SESSION_DONE, [this](WPARAM, LPARAM) { return OnSessionDone(); });
    MapMessage(WM_MONITOR_CLOSED, [this](WPARAM, LPARAM) -> LRESULT {
        DestroyMonitor();
        return 0;
    });
}

// m_session is declared after m_modem, so it is also destroyed first and the modem outlives the
// session that used its handle.
CProgressDlg::~CProgressDlg() {
    // A session still running is asked to end and waited for; it is never cut off.
    if (m_session) m_session->Stop();
    DestroyMonitor();
    SessionLog().SetForwarding(false);
}

BOOL CProgressDlg::OnInitDialog() {
    const TransferTool& tool = Tool();
    SessionSettings settings = GetSessionSettings();
    settings.systemName = ModelText(ModelOfSystemType(tool, TransferProfile::Get(TransferProfile::SystemType)));
    SetSessionSettings(settings);
    int total = 0;
    // A tool without the hook starts with cleared counters and a total of 0; a hook that returns
    // false leaves the earlier progress as it was.
    if (!tool.initialTotalBytes || tool.initialTotalBytes(settings, total)) {
        ResetSessionProgress();
        DataSentFlag = 0;
        SetTotalBytes(total);
    }
    m_connectionType = TransferProfile::Get(TransferProfile::ConnectionType);
    if (!m_modem && tool.makeModem) m_modem = tool.makeModem();

    CTransferDialog::OnInitDialog();
    SessionLog().SetForwarding(true);
    SetDlgItemText(IDC_FILE_NAME, settings.fileName);
    SetDlgItemText(IDC_ADDRESS_TITLE, ProgressAddressLabel(m_connectionType));
    // Set only in this local copy, for the address text; the stored settings were written above
    // and do not get it.
    settings.connectionType = m_connectionType;
    SetDlgItemText(IDC_ADDRESS, ProgressAddressText(settings));
    SetDlgItemText(IDC_SYSTEM_NAME, settings.systemName);
    if (tool.hasDirection) {
        SetDlgItemText(IDC_FILE_TITLE, settings.direction == 1 ? "Download DB File" : "Upload DB File");
        const bool resetWarning = settings.resetAfterUpload == 1 && settings.direction == 0;
        SetDlgItemText(IDC_RESET_WARNING,
                       resetWarning ? "VARO will be reset automatically after successful uploading !!!" : "");
    } else if (CWnd* warning = GetDlgItem(IDC_RESET_WARNING)) {
        warning->ShowWindow(SW_HIDE);
    }
    const SessionProgress progress = GetSessionProgress();
    // Set here as well because Refresh leaves the status alone for a tool without a direction.
    SetDlgItemText(IDC_STATUS, progress.statusName);
    Refresh();

    if (!m_monitor.GetSafeHwnd()) m_monitor.CreateMonitor(this);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Places the dialog right of the middle on wide screens and near the right edge on narrow
        // ones. A 1920x1080 screen gives a = 960, x = 960 + 56 = 1016 and y = 340; an 800 wide one
        // gives a = 400 and x = 380.
        const int a = s.width() / 2;
        const int x = a > 400 ? a + (a - 400) / 10 : 2 * a - 420;
        const int y = s.height() / 2 - 200;
        PlaceWhenShown(x, y);
    }
    return TRUE;
}

void CProgressDlg::Refresh() {
    const SessionProgress p = GetSessionProgress();
    SetDlgItemText(IDC_VERSION, p.versionText);
    SetDlgItemInt(IDC_RETRY, UINT(p.retryCount));
    SetDlgItemInt(IDC_CURRENT, UINT(p.currentBytes));
    SetDlgItemInt(IDC_TOTAL, UINT(p.totalBytes));
    // Pellan shows the status it had when the dialog opened.
    if (Tool().hasDirection) SetDlgItemText(IDC_STATUS, p.statusName);
    // The bar runs on progressTotal, not on the total shown; while that is 0 the bar stays where
    // it is.
    if (p.progressTotal != 0)
        if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR)))
            bar->SetPos(ProgressPercent(p.currentBytes, p.progressTotal));
}

void CProgressDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == REFRESH_TIMER) Refresh();
}

// Returns true only with a line up. A tool without a modem, a cancelled settings dialog, a missing
// modem or a failed call each give false, and Start then leaves the dialog ready for another try.
bool CProgressDlg::DialModem() {
    if (!m_modem) return false;
    if (m_modem->ShowSettings(this) != IDOK) return false;
    if (m_modem->ConfiguredModem() == -1) {
        MessageBox(this,
                   "Modem is not configured.\n\nPlease configure your modem before you try to make a modem "
                   "connection.",
                   "Modem Connection Warning", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    LogStatus("Connecting via MODEM");
    if (!m_modem->Dial(GetSessionSettings().address)) {
        m_modem->HangUp();
        LogStatus("Connecting via MODEM...FAIL");
        return false;
    }
    LogStatus("Connecting via MODEM...SUCCESS");
    return true;
}

void CProgressDlg::Start() {
    const TransferTool& tool = Tool();
    m_connectionType = TransferProfile::Get(TransferProfile::ConnectionType);
    // A working copy: the changes below reach the session through CSessionThread::Start and are
    // not stored back.
    SessionSettings settings = GetSessionSettings();
    settings.connectionType = m_connectionType;
    if (tool.hasDirection) settings.direction = TransferProfile::Get(TransferProfile::UpDownSelect);
    if (m_connectionType == LINK_MODEM) {
        // TransferRunning is not set yet, so it would not hold back Start or Back while the modem
        // is dialling; disabling the buttons does.
        GetDlgItem(IDC_START)->EnableWindow(FALSE);
        GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
        const bool dialled = DialModem();
        GetDlgItem(IDC_START)->EnableWindow(TRUE);
        GetDlgItem(IDC_BACK)->EnableWindow(TRUE);
        if (!dialled) return;
        settings.modemHandle = m_modem->ComHandle();
    }

    TransferRunning = 1;
    // Cleared before the session runs, as a 1 left from an earlier run would swallow the failure
    // message of this one.
    EndAlreadyReported = 0;
    ResetRequestSent = 0;
    m_resetChosen = tool.resetNotSentText && settings.direction == 0 && settings.resetAfterUpload == 1;
    if (!m_session) m_session = std::make_unique<CSessionThread>();
    if (!m_session->Start(tool, settings, GetSafeHwnd())) {
        TransferRunning = 0;
        return;
    }
    SetTimer(REFRESH_TIMER, REFRESH_MS);
    GetDlgItem(IDC_START)->EnableWindow(FALSE);
    GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
    // On ISDN the Quit button stays usable, because Quit can ask there for an abort of the running
    // transfer.
    if (m_connectionType != LINK_ISDN) {
        GetDlgItem(IDC_QUIT)->EnableWindow(FALSE);
        UserAbortRequested = 0;
    }
    // Signalled last, when the flags, the timer and the buttons are already set for a running
    // transfer.
    m_session->SignalStart();
}

// The session is stopped before the final Refresh, so the controls show its last state, and before
// HangUp, as it was working on the modem's handle.
LRESULT CProgressDlg::OnSessionDone() {
    KillTimer(REFRESH_TIMER);
    if (m_session) m_session->Stop();
    Refresh();
    if (m_connectionType == LINK_MODEM && m_modem) m_modem->HangUp();
    if (m_connectionType == LINK_ISDN) CloseQuitWarning();

    const TransferTool& tool = Tool();
    if (DataSentFlag == 1) {
        // The upload is in the system either way; a reset that was chosen but never asked for
        // is the operator's to make, and is told where every end is told.
        CString text = tool.successText;
        if (m_resetChosen && ResetRequestSent == 0) {
            LogStatus(tool.resetNotSentText);
            text += CString("\n") + tool.resetNotSentText;
        }
        // A tool without a success text shows its own success dialog instead, if it has one.
        if (tool.successText) MessageBox(this, text, nullptr, MB_OK);
        else if (tool.showSuccess) tool.showSuccess(this);
    } else if (EndAlreadyReported.exchange(0) == 0) {
        MessageBox(this, tool.failureText, nullptr, MB_OK);
    }
    DestroyMonitor();
    // Cleared only after the message boxes, so Back, Quit and Cancel still do not close the dialog
    // while one is open.
    TransferRunning = 0;
    EndProgress(STEP_RESULT, IDOK);
    return 0;
}

// The common way out: the next step is stored and log forwarding turned off before the dialog
// ends.
void CProgressDlg::EndProgress(int step, int result) {
    ProgramStep = step;
    SessionLog().SetForwarding(false);
    EndDialog(result);
}

void CProgressDlg::Back() {
    DestroyMonitor();
    if (TransferRunning) return;
    EndProgress(STEP_USER_INFO, IDOK);
}

// During a transfer this never closes the dialog. On ISDN a Yes only raises UserAbortRequested,
// and the dialog ends later through OnSessionDone; the open check keeps a second warning from
// being run over the first.
void CProgressDlg::Quit() {
    if (TransferRunning) {
        if (m_connectionType == LINK_ISDN && !IsQuitWarningOpen() && m_quitWarning.DoModal() == IDOK)
            UserAbortRequested = 1;
        return;
    }
    if (m_connectionType == LINK_MODEM && m_modem) m_modem->HangUp();
    DestroyMonitor();
    EndProgress(STEP_QUIT, IDCANCEL);
}

void CProgressDlg::OnCancel() {
    if (TransferRunning) return;
    DestroyMonitor();
    EndProgress(STEP_QUIT, IDCANCEL);
}

void CProgressDlg::OnOK() {
    if (m_connectionType == LINK_ISDN) CloseQuitWarning();
    if (!TransferRunning) Start();
}

// Posts the No button's command instead of ending the warning directly, so its DoModal returns
// IDCANCEL in Quit and no abort is requested.
void CProgressDlg::CloseQuitWarning() {
    if (IsQuitWarningOpen()) m_quitWarning.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The monitor may have been closed since OnInitDialog made it; then it is created anew.
void CProgressDlg::ShowMonitor() {
    if (m_monitor.GetSafeHwnd()) {
        m_monitor.ShowWindow(SW_RESTORE);
        m_monitor.ShowWindow(SW_SHOW);
    } else {
        m_monitor.CreateMonitor(this);
    }
}

void CProgressDlg::DestroyMonitor() {
    if (m_monitor.GetSafeHwnd()) m_monitor.DestroyWindow();
}

// The monitor has no parent window, so it would not go down with this dialog by itself.
BOOL CProgressDlg::DestroyWindow() {
    DestroyMonitor();
    return CTransferDialog::DestroyWindow();
}
