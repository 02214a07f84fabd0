/*
 * Runs one ZMODEM transfer behind a modal window and hands back its result. RunZmodem sets link,
 * direction and region before DoModal; OnInitDialog then installs the callbacks and posts the
 * command that leads to StartTransfer. Progress returns as a posted message that makes
 * ShowProgress read the latest snapshot, and the end of the transfer as a posted IDOK. Window and
 * worker share m_transfer, so ShutdownTransfer comes before the result is read.
 */
#include "ZmodemDlg.h"

#include "ZmodemTuning.h"
#include "common/app/TransferProfile.h"
#include "common/app/TransferTool.h"
#include "common/session/SessionContext.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "ui/PercentBar.h"

namespace {
// Field ids of the template.
constexpr int IDC_ZM_PROTOCOL = 1000;
constexpr int IDC_ZM_FILE_NAME = 1265;
constexpr int IDC_ZM_FILE_SIZE = 1002;
constexpr int IDC_ZM_POSITION = 1012;
constexpr int IDC_ZM_STATUS = 1272;
constexpr int IDC_ZM_TRIED = 1005;
constexpr int IDC_ZM_CPS = 1007;
constexpr int IDC_ZM_SUB_PACKET = 1006;
constexpr int IDC_ZM_RETRIES = 1011;
constexpr int IDC_ZM_ELAPSED = 1009;
constexpr int IDC_ZM_ESTIMATED = 1010;
constexpr int IDC_ZM_BAR = 100;

// The worker's news reaches the dialog's thread as messages.
constexpr UINT WM_ZMODEM_PROGRESS = WM_USER + 0x3A0;

ZmodemTuning::Sender SenderOfTool() {
    return CurrentTool().id == ControlFrame::Tool::Pellan ? ZmodemTuning::Sender::Pellan
                                                          : ZmodemTuning::Sender::Mertok;
}
}  // namespace

CZmodemDlg::CZmodemDlg() : CDialog(IDD_ZMODEM, nullptr) {
    MapCommand(ID_ZMODEM_SEND, [this] { StartTransfer(true); });
    MapCommand(ID_ZMODEM_RECEIVE, [this] { StartTransfer(false); });
    MapMessage(WM_ZMODEM_PROGRESS, [this](WPARAM, LPARAM) -> LRESULT {
        // Cleared before the snapshot is read: news that arrives during ShowProgress then posts a
        // fresh message. Cleared afterwards, a last update could be left undrawn.
        m_progressPosted = false;
        ShowProgress();
        return 0;
    });
}

CZmodemDlg::~CZmodemDlg() {
    // A worker still running when the window goes is stopped and waited for.
    m_transfer.SetProgressCallback(nullptr);
    // Both callbacks hold the window's handle, so they are detached before the wait in
    // ShutdownTransfer.
    m_transfer.SetDoneCallback(nullptr);
    m_transfer.ShutdownTransfer();
}

// Any direction other than ZMODEM_DIRECTION_SEND counts as receiving. Only the path of the chosen
// direction is stored, and a null path becomes an empty one.
void CZmodemDlg::SetDirection(int direction, const char* path) {
    m_direction = direction;
    (direction == ZMODEM_DIRECTION_SEND ? m_sendPath : m_receivePath) = path ? path : "";
}

// The cast is unchecked and relies on the template making control 100 a percent bar.
CPercentBar* CZmodemDlg::Bar() { return static_cast<CPercentBar*>(GetDlgItem(IDC_ZM_BAR)); }

BOOL CZmodemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ZM_POSITION, "0 byte");
    SetDlgItemText(IDC_ZM_STATUS, "In Construction...");
    SetDlgItemText(IDC_ZM_TRIED, "0 Bytes");
    SetDlgItemText(IDC_ZM_CPS, "0");
    SetDlgItemText(IDC_ZM_SUB_PACKET, "0 Bytes");
    SetDlgItemText(IDC_ZM_RETRIES, "0");
    SetDlgItemText(IDC_ZM_ELAPSED, "0 seconds");
    SetDlgItemText(IDC_ZM_ESTIMATED, "0 seconds");
    const HWND self = GetSafeHwnd();
    m_transfer.SetProgressCallback([this, self](const ZmodemProgress&) {
        // One message in flight at a time: the dialog reads the latest snapshot.
        if (!m_progressPosted.exchange(true)) ::PostMessage(self, WM_ZMODEM_PROGRESS);
    });
    m_transfer.SetDoneCallback([self](int) { ::PostMessage(self, WM_COMMAND, IDOK); });
    // Posted rather than called, so that the transfer starts from the message loop, after the
    // callbacks are in place and this method has returned.
    PostMessage(WM_COMMAND, m_direction == ZMODEM_DIRECTION_SEND ? ID_ZMODEM_SEND : ID_ZMODEM_RECEIVE);
    SetTimer(kElapsedTimer, kElapsedMs);
    return TRUE;
}

// Tuning and read tries apply to sending alone and are set before StartSend, so the transfer
// begins with them.
void CZmodemDlg::StartTransfer(bool sending) {
    SetDlgItemText(IDC_ZM_PROTOCOL, sending ? "Send ZMODEM32" : "Receive ZMODEM32");
    if (sending) {
        m_transfer.SetTuning(LookUpZmodemTuning(SenderOfTool(), TransferProfile::Get(TransferProfile::SystemType),
                                                m_transport, TransferProfile::Get(TransferProfile::BaudRate)));
        // Pellan's sender waits longer for each answer byte on the LAN.
        if (SenderOfTool() == ZmodemTuning::Sender::Pellan && (m_transport >> 8) == (TRANSPORT_LAN >> 8))
            m_transfer.SetReadTries(kPellanLanReadTries);
        m_transfer.StartSend(m_link, m_sendPath.c_str(), m_transport);
    } else {
        m_transfer.StartReceive(m_link, m_receivePath.c_str(), m_transport);
    }
    ShowProgress();
}

void CZmodemDlg::ShowProgress() {
    const ZmodemProgress p = m_transfer.GetProgress();
    // A snapshot already drawn is skipped: serial 5 after serial 5 returns here. Zero also means
    // nothing drawn yet, so a snapshot with serial 0 is still drawn.
    if (p.serial == m_shownSerial && m_shownSerial != 0) return;
    m_shownSerial = p.serial;
    auto show = [this](int id, const CString& text) {
        // An empty text leaves the field as it is, which keeps the starting values of OnInitDialog
        // until real ones come.
        if (!text.IsEmpty()) SetDlgItemText(id, text);
    };
    show(IDC_ZM_PROTOCOL, p.protocol);
    show(IDC_ZM_STATUS, p.status);
    show(IDC_ZM_FILE_NAME, p.fileName);
    show(IDC_ZM_FILE_SIZE, p.fileSize);
    show(IDC_ZM_SUB_PACKET, p.subPacketLength);
    show(IDC_ZM_TRIED, p.bytesTried);
    show(IDC_ZM_CPS, p.cps);
    show(IDC_ZM_POSITION, p.position);
    show(IDC_ZM_ESTIMATED, p.estimatedTime);
    show(IDC_ZM_RETRIES, p.retries);
    if (CPercentBar* bar = Bar()) {
        // The range goes first, so that the position is set against the range of its own snapshot.
        if (bar->GetRange() != p.barRange) bar->SetRange(p.barRange);
        bar->SetPos(p.barPosition);
    }
}

// The timer drives this field, not the progress messages, so it moves on while the worker has no
// news.
void CZmodemDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kElapsedTimer) return CDialog::OnTimer(nIDEvent);
    SetDlgItemText(IDC_ZM_ELAPSED, CZmodemTransfer::FormatDuration(m_transfer.NextElapsedSecond()));
}

// Shifting out the low eight bits compares the kind of link, whatever its variant. Otherwise the
// window closes at once, without waiting for the worker.
void CZmodemDlg::OnCancel() {
    // On a dropped modem line the worker sees the loss and closes the dialog itself.
    if ((m_transport >> 8) == (TRANSPORT_MODEM >> 8) && m_link && m_link->IsLost()) return;
    if (m_link) m_transfer.Cancel();
    CDialog::OnCancel();
}

BOOL CZmodemDlg::DestroyWindow() {
    // The timer belongs to the window, so it is stopped while the handle still exists.
    KillTimer(kElapsedTimer);
    return CDialog::DestroyWindow();
}

namespace {
int RunZmodem(const CSessionContext& context, CZmodemTransport* link, const char* path, TransportCode transport,
              ZmodemResult& result, ZmodemRegion region, int direction) {
    CZmodemDlg dlg;
    dlg.SetLink(link, transport);
    dlg.SetDirection(direction, path);
    dlg.SetRegion(region);
    CZmodemTransfer& transfer = dlg.Transfer();
    transfer.SetSessionValueSinks([](std::int32_t bytes) { SetCurrentBytes(int(bytes)); },
                                  [](int retries) { SetRetryCount(retries); });
    // Lines that only go to the trace file are not even built while none is written.
    if (!TheTraceFile().Path().IsEmpty()) transfer.SetTraceSink([](const CString& text) { WriteTrace(text); });
    // The lambda holds dlg by reference, so this call must not return before DoModal has.
    // DoModal's own value is not used: how the transfer ended is read from GetResult.
    context.RunOnGuiThread([&dlg] { return dlg.DoModal(); });
    // The operator's cancel leaves the worker to send the cancel sequence; wait for it.
    dlg.Transfer().ShutdownTransfer();
    result = dlg.Transfer().GetResult();
    return result.result;
}
}  // namespace

// The two entry points differ only in the direction, which picks the stored path, the posted
// command and the start call.
int RunZmodemSend(const CSessionContext& context, CZmodemTransport* link, const char* path, TransportCode transport,
                  ZmodemResult& result, ZmodemRegion region) {
    return RunZmodem(context, link, path, transport, result, region, ZMODEM_DIRECTION_SEND);
}

int RunZmodemReceive(const CSessionContext& context, CZmodemTransport* link, const char* path,
                     TransportCode transport, ZmodemResult& result, ZmodemRegion region) {
    return RunZmodem(context, link, path, transport, result, region, ZMODEM_DIRECTION_RECEIVE);
}
