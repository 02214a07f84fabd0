#include "CaldraApp.h"

#include <csignal>
#include <exception>
#include <unistd.h>

#include "AboutDlg.h"
#include "CaldraDoc.h"
#include "CaldraView.h"
#include "CategoryWindow.h"
#include "ChildFrame.h"
#include "CommunicatingDlg.h"
#include "LogonDlg.h"
#include "MainFrame.h"
#include "MpbVersionDlg.h"
#include "core/MessageBox.h"
#include "core/SingleInstance.h"
#include "engine/ProtocolMessages.h"
#include "resources/CaldraResources.h"
#include "resources/ResourceIds.h"
#include "text/LanguageText.h"
#include "ui/DialogTemplate.h"
#include "ui/MultiDocTemplate.h"

int g_languageSelect = kLanguageEnglish;
int g_quietUpdate = 0;
int StationGroupsRead = 0;

namespace {
constexpr const char* kInstanceEventName = "caldra_event";
constexpr const char* kProfileKey = "Caldra for VARO Series";

// ---- crash handling ----
// A crashed process may hold any lock and any half-changed heap: the signal handler
// only writes its note with write(2) and hands the signal on. The link's socket is
// closed by the kernel with the process, which the system sees as a dropped line.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFatalSignalCount = int(std::size(kFatalSignals));
struct sigaction g_previousActions[kFatalSignalCount];
bool g_filterInstalled = false;
volatile std::sig_atomic_t g_terminating = 0;
CCaldraApp* g_filterApp = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

constexpr char kAbnormalEnd[] = "This program is abnormally terminated\n";

void WriteAbnormalEnd() {
    ssize_t written = ::write(STDERR_FILENO, kAbnormalEnd, sizeof kAbnormalEnd - 1);
    (void)written;
}

extern "C" void OnFatalSignal(int signalNumber) { CCaldraApp::FatalExceptionFilter(signalNumber); }

// An exception nothing caught ends here, outside any signal handler: the process still
// runs normally, so a log-off is worth trying before the abort.
void OnUnhandledException() {
    if (!g_terminating) {
        g_terminating = 1;
        WriteAbnormalEnd();
        if (g_filterApp) {
            g_filterApp->m_protocol.LogOffReq();
            g_filterApp->m_protocol.Close();
        }
    }
    std::abort();
}
}  // namespace

CCaldraApp* GetApp() { return static_cast<CCaldraApp*>(AfxGetApp()); }

CCaldraApp::CCaldraApp() : CWinApp("Caldra") { SetCategoryWindowFactory(nullptr); }

void CCaldraApp::SetCategoryWindowFactory(CategoryWindowFactory factory) {
    auto document = [] { return std::make_unique<CCaldraDoc>(); };
    if (!factory) {
        m_docTemplate = std::make_unique<CMultiDocTemplate>(
            IDR_CALDRATYPE, document, [] { return std::make_unique<CChildFrame>(); },
            [] { return std::make_unique<CCaldraView>(); });
        return;
    }
    m_docTemplate = std::make_unique<CMultiDocTemplate>(IDR_CALDRATYPE, document, std::move(factory), nullptr);
}

CCaldraApp::~CCaldraApp() {
    RemoveFatalExceptionFilter();
    // Windows that belong to the main window go before it.
    m_versionDlg.reset();
    m_logonDlg.reset();
    m_connectingDlg.reset();
    m_waitDlg = nullptr;
    m_modelessWait.reset();
    if (m_mainFrame) m_mainFrame->DestroyAllCategoryWindows();
    m_mainFrame.reset();
    m_pMainWnd = nullptr;
    if (m_instanceEvent) platform::CloseNamedEvent(kInstanceEventName);
}

CMainFrame* CCaldraApp::GetMainFrame() const { return m_mainFrame.get(); }

BOOL CCaldraApp::InitInstance() {
    // Another Caldra runs: end without a word.
    if (!platform::CreateNamedEvent(kInstanceEventName)) return FALSE;
    m_instanceEvent = true;

    SetRegistryKey(kProfileKey);
    RegisterCaldraResources();
    // Template entries with a language key take their text in the chosen language.
    platform::SetTemplateTextSource([](const std::string& key) {
        return std::string(CLanguageText(g_languageSelect).Translate(key.c_str()).c_str());
    });

    m_mainFrame = std::make_unique<CMainFrame>();
    if (!m_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        m_mainFrame.reset();
        return FALSE;
    }
    m_pMainWnd = m_mainFrame.get();
    m_mainFrame->CenterWindow();
    m_mainFrame->ShowWindow(SW_SHOW);
    m_mainFrame->UpdateWindow();

    m_loggedOn = 0;
    m_mainFrame->UpdateCommandUI();
    // Sabrel posts to the main window of this moment, so it must exist by now.
    if (!m_protocol.Create(this)) return FALSE;
    if (!OpenLogonDialog()) return FALSE;
    InstallFatalExceptionFilter();
    g_languageSelect = ReadLanguageSelect();
    return TRUE;
}

int CCaldraApp::ExitInstance() {
    RemoveFatalExceptionFilter();
    platform::SetTemplateTextSource(nullptr);
    if (m_instanceEvent) {
        platform::CloseNamedEvent(kInstanceEventName);
        m_instanceEvent = false;
    }
    return CWinApp::ExitInstance();
}

BOOL CCaldraApp::OpenLogonDialog() {
    // Shown even when no link can open: nothing is sent before the operator presses OK.
    m_mainFrame->ShowLogonDialog();
    return TRUE;
}

void CCaldraApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

void CCaldraApp::OnHelp() {
    if (!m_loggedOn || !m_mainFrame) return;
    if (auto* window = dynamic_cast<CCategoryWindow*>(m_mainFrame->MDIGetActive())) window->ShowHelp();
}

// ---- crash handling ----

void CCaldraApp::FatalExceptionFilter(int signalNumber) {
    if (!g_terminating) {
        g_terminating = 1;
        WriteAbnormalEnd();
    }
    // Hand the signal to whoever had it before us (the system's default ends the process).
    for (int i = 0; i < kFatalSignalCount; ++i) {
        if (kFatalSignals[i] == signalNumber) {
            ::sigaction(signalNumber, &g_previousActions[i], nullptr);
            break;
        }
    }
    ::raise(signalNumber);
}

void CCaldraApp::InstallFatalExceptionFilter() {
    g_filterApp = this;
    if (g_filterInstalled) return;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // The handler raises the signal again once the previous action is back in place.
    action.sa_flags = SA_NODEFER;
    for (int i = 0; i < kFatalSignalCount; ++i) ::sigaction(kFatalSignals[i], &action, &g_previousActions[i]);
    g_previousTerminate = std::set_terminate(OnUnhandledException);
    g_filterInstalled = true;
}

void CCaldraApp::RemoveFatalExceptionFilter() {
    if (g_filterApp == this) g_filterApp = nullptr;
    if (!g_filterInstalled || g_filterApp) return;
    for (int i = 0; i < kFatalSignalCount; ++i) ::sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
    std::set_terminate(g_previousTerminate);
    g_filterInstalled = false;
}

// ---- wait windows ----

int CCaldraApp::ShowWaitDialog() {
    if (m_waitDlg) return 0;
    m_modelessWait = std::make_unique<CCommunicatingDlg>(m_pMainWnd);
    if (!m_modelessWait->Create(IDD_COMMUNICATING, m_pMainWnd)) {
        m_modelessWait.reset();
        return 0;
    }
    m_modelessWait->ShowWindow(SW_SHOW);
    m_waitDlg = m_modelessWait.get();
    if (m_pMainWnd) m_pMainWnd->EnableWindow(FALSE);
    return 1;
}

int CCaldraApp::WaitForReplies() {
    if (m_waitDlg) return 0;
    m_writeRefused = false;
    CCommunicatingDlg wait(m_pMainWnd);
    m_waitDlg = &wait;
    const int result = wait.DoModal();
    if (m_waitDlg == &wait) m_waitDlg = nullptr;
    return result == IDOK ? 1 : 0;
}

void CCaldraApp::EndWait(int result) {
    if (!m_waitDlg) return;
    // Ending a modeless wait would only hide it and leave the main window disabled.
    if (!m_waitDlg->IsModal()) {
        CloseWaitDialog();
        return;
    }
    m_waitDlg->PostMessage(WM_COMMAND, MAKEWPARAM(WORD(result), BN_CLICKED), 0);
}

void CCaldraApp::EndWaitOk() { EndWait(IDOK); }

void CCaldraApp::EndWaitCancel() { EndWait(IDCANCEL); }

int CCaldraApp::CloseWaitDialog() {
    if (m_pMainWnd) m_pMainWnd->EnableWindow(TRUE);
    if (!m_waitDlg) return 0;
    if (m_waitDlg->IsModal()) {
        // The modal wait belongs to the write that runs it: it ends as not answered.
        m_waitDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 1;
    }
    m_waitDlg = nullptr;
    m_modelessWait->DestroyWindow();
    m_modelessWait.reset();
    return 1;
}

// ---- request gateway ----

bool CCaldraApp::ReadyForWriteWait() {
    if (!m_waitDlg) return true;
    // A write sent now could not wait for its answer: refuse it while other replies
    // are still due; a wait window nothing waits for any more is closed first.
    if (m_waitDlg->IsModal() || m_pendingReplies > 0) {
        AfxMessageBox("Can't update VARO System successfully");
        return false;
    }
    CloseWaitDialog();
    return true;
}

int CCaldraApp::SendRequest(int expectedReplies, bool waitForAnswer, const std::function<int()>& send) {
    if (waitForAnswer && !ReadyForWriteWait()) return -1;
    AddPendingReplies(expectedReplies);
    if (!send()) {
        ClearPendingReplies();
        return -1;
    }
    if (!waitForAnswer) return 0;
    return WaitForReplies() == 1 ? 0 : -1;
}

int CCaldraApp::RequestSysiMpbverL() {
    return SendRequest(1, false, [this] { return m_protocol.SendSysiMpbverLReq(); });
}

namespace {
// The set-up items send any operation but a read as a write; only a write asked as
// such (16) waits for its answer.
BYTE SetupOperation(int op) { return op ? kOperationWrite : kOperationRead; }
bool WaitsForAnswer(int op) { return op == kOperationWrite; }
}  // namespace

int CCaldraApp::RequestPPILocationInfo(int op, WORD nationCode, const CString& siteName) {
    const BYTE sent = SetupOperation(op);
    return SendRequest(1, WaitsForAnswer(op), [&] {
        return sent ? m_protocol.SendPPILocationInfoReq(0, sent, nationCode, siteName)
                    : m_protocol.SendPPILocationInfoReq(0, sent, 0, CString());
    });
}

int CCaldraApp::RequestPPISlotAssignment(int op, int item, int boardType, int port) {
    const BYTE sent = SetupOperation(op);
    const int replies = sent ? 1 : GetModelCapacity(GetSystemCategory()).rackSlotReplies;
    return SendRequest(replies, WaitsForAnswer(op), [&] {
        return sent ? m_protocol.SendPPISlotAssignment(BYTE(item), sent, BYTE(boardType), BYTE(port))
                    : m_protocol.SendPPISlotAssignment(BYTE(item), sent, 0, 0);
    });
}

int CCaldraApp::RequestPPIWTIBPortNumAssign(int op, int port) {
    const BYTE sent = SetupOperation(op);
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIWTIBPortNumAssign(0, sent, sent ? WORD(port & 0xFF) : 0); });
}

int CCaldraApp::RequestPPILogicSlotAssign(int op, CByteArray& colSlots, CByteArray& staSlots, CByteArray& vmibSlots) {
    struct Group {
        BYTE item;
        CByteArray& members;
    };
    const Group groups[] = {{2, colSlots}, {4, staSlots}, {8, vmibSlots}};
    if (!op) {
        // A read asks for the three groups at once.
        AddPendingReplies(int(std::size(groups)));
        for (const Group& group : groups) {
            if (!m_protocol.SendPPILogicSlotAssignReq(group.item, kOperationRead, colSlots)) {
                ClearPendingReplies();
                return -1;
            }
        }
        return 0;
    }
    const bool wait = WaitsForAnswer(op);
    if (wait && !ReadyForWriteWait()) return -1;
    int sentFrames = 0;
    for (const Group& group : groups) {
        if (group.members.IsEmpty()) continue;
        AddPendingReplies(1);
        // The frames sent so far stay counted: their answers are still due.
        if (!m_protocol.SendPPILogicSlotAssignReq(group.item, kOperationWrite, group.members)) return -1;
        ++sentFrames;
    }
    // Nothing was written, so no answer will come to end a wait.
    if (!wait || sentFrames == 0) return 0;
    return WaitForReplies() == 1 ? 0 : -1;
}

int CCaldraApp::RequestPPINOPlanType(int op, int item) {
    const BYTE sent = SetupOperation(op);
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPINOPlanType(sent ? BYTE(item) : 0, sent); });
}

int CCaldraApp::RequestPPIFlexNumberPlan(int op, CWordArray& values) {
    const BYTE sent = SetupOperation(op);
    // A range (five values) goes as item 1, a single port as item 0.
    const BYTE item = sent && values.GetSize() > 3 ? 1 : 0;
    const int replies = sent ? 1 : GetModelCapacity(GetSystemCategory()).flexPlanReplies;
    return SendRequest(replies, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIFlexNumberPlan(item, sent, values); });
}

int CCaldraApp::RequestPPIFlexNumberA(int op, int item, CByteArray& data) {
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIFlexNumberAReq(BYTE(item), BYTE(op), data); });
}

int CCaldraApp::RequestPPIFlexNumberB(int op, int item, CByteArray& data) {
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIFlexNumberBReq(BYTE(item), BYTE(op), data); });
}

int CCaldraApp::RequestPPIFlexNumberC(int op, int item, CByteArray& data) {
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIFlexNumberCReq(BYTE(item), BYTE(op), data); });
}

int CCaldraApp::RequestPPINetworkSet(int op, CByteArray& name, CByteArray& address2, CByteArray& address3,
                                     CByteArray& address4, CByteArray& address5) {
    CByteArray* items[] = {&name, &address2, &address3, &address4, &address5};
    const bool wait = WaitsForAnswer(op);
    if (wait && !ReadyForWriteWait()) return -1;
    for (int i = 0; i < int(std::size(items)); ++i) {
        AddPendingReplies(1);
        // The frames sent so far stay counted: their answers are still due.
        if (!m_protocol.SendPPINetworkSetReq(BYTE(i + 1), BYTE(op), *items[i])) return -1;
    }
    if (!wait) return 0;
    return WaitForReplies() == 1 ? 0 : -1;
}

int CCaldraApp::RequestBoardAttribute(int op, int slot, CByteArray& attributes) {
    CByteArray copy(attributes);
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendBoardAttributeReq(0, BYTE(op), BYTE(slot), copy); });
}
