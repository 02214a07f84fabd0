#include "CaldraApp.h"

#include <csignal>
#include <exception>
#include <unistd.h>

#include "CaldraDoc.h"
#include "CaldraView.h"
#include "ChildFrame.h"
#include "MainFrame.h"
#include "PgmPageRegistry.h"
#include "core/MessageBox.h"
#include "core/SingleInstance.h"
#include "engine/ProtocolMessages.h"
#include "resources/CaldraResources.h"
#include "resources/ResourceIds.h"
#include "text/LanguageText.h"
#include "ui/DialogTemplate.h"
#include "ui/MultiDocTemplate.h"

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

CCaldraApp::CCaldraApp() : CWinApp("Caldra") {
    SetConnectedSystem(&m_logonSession.State());
    SetWatchdogSession(&m_logonSession);
    SetCategoryWindowFactory(nullptr);
}

void CCaldraApp::SetCategoryWindowFactory(CategoryWindowFactory factory) {
    m_standInWindows = factory != nullptr;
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
    m_logonSession.DropWindows();
    DropWaitWindows();
    if (m_mainFrame) m_mainFrame->DestroyAllCategoryWindows();
    m_logonSession.SetFrame(nullptr, nullptr);
    SetWaitOwner(nullptr);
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

    m_mainFrame = std::make_unique<CMainFrame>(MainFrameParts{
        *this, m_replyBuffer, m_logonSession, m_route, m_pageServices, [this] { return GetDocTemplate(); },
        [this](int pgm) { return m_standInWindows || HasPageForPgm(pgm); }});
    if (!m_mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        m_mainFrame.reset();
        return FALSE;
    }
    m_pMainWnd = m_mainFrame.get();
    SetWaitOwner(m_mainFrame.get());
    m_logonSession.SetFrame(m_mainFrame.get(), [frame = m_mainFrame.get()] { frame->DestroyAllCategoryWindows(); });
    m_mainFrame->CenterWindow();
    m_mainFrame->ShowWindow(SW_SHOW);
    m_mainFrame->UpdateWindow();

    LogonState().SetLoggedOn(0);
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
    m_logonSession.ShowLogonDialog();
    return TRUE;
}

void CCaldraApp::OnAppAbout() {
    if (m_mainFrame) m_mainFrame->OnAppAbout();
}

void CCaldraApp::OnHelp() {
    if (m_mainFrame) m_mainFrame->OnHelp();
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
