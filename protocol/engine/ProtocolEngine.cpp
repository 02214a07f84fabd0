#include "ProtocolEngine.h"

#include <QCoreApplication>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "dialogs/ConnectTypeDlg.h"
#include "dialogs/TraceDlg.h"
#include "engine/PacketTrace.h"
#include "engine/SabrelText.h"
#include "groups/ReplyMonitor.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"

namespace {
std::unique_ptr<CProtocolEngine> g_engine;
std::atomic<CProtocolEngine*> g_enginePtr{nullptr};

// Windows and socket notifiers must go while the application object still exists.
void DestroyAtExit() { CProtocolEngine::DestroyInstance(); }

constexpr WORD kNoMoreRecords = 0xFFFF;
}  // namespace

CProtocolEngine* CProtocolEngine::Get() { return g_enginePtr.load(); }

void CProtocolEngine::SetInstance(std::unique_ptr<CProtocolEngine> engine) {
    static bool cleanupRegistered = false;
    if (!cleanupRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(DestroyAtExit);
        cleanupRegistered = true;
    }
    g_enginePtr = nullptr;
    g_engine = std::move(engine);
    g_enginePtr = g_engine.get();
}

void CProtocolEngine::DestroyInstance() {
    g_enginePtr = nullptr;
    g_engine.reset();
}

CProtocolEngine::CProtocolEngine(CWinApp* app)
    : m_pApp(app), m_hMainWnd(app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr) {
    m_linkManager = std::make_unique<CLinkManager>(this, app);
    CWnd* mainWnd = app ? app->m_pMainWnd : nullptr;
    for (int i = 0; i < kCommandGroupCount; ++i) m_receivers[size_t(i)] = CreateReplyReceiver(BYTE(kFirstCommandGroup + i), app, mainWnd);
    m_traceDlg = std::make_unique<CTraceDlg>([this] { SetTraceShown(0); });
    SetTraceLineSink(&CTraceDlg::QueueLine);
    m_traceDlg->Create(mainWnd);
    BeginReplyMonitor();
}

CProtocolEngine::~CProtocolEngine() {
    // The links stop first, so nothing is dispatched into receivers that are going.
    m_linkManager.reset();
    EndReplyMonitor();
    if (m_traceDlg) m_traceDlg->DestroyWindow();
}

int CProtocolEngine::Create() { return m_linkManager->Create(); }

int CProtocolEngine::GetConnectType() {
    if (m_pApp) m_connectType = LinkProfile::ReadLinkKind(m_pApp);
    return m_connectType;
}

void CProtocolEngine::SetConnectType(int kind) {
    m_connectType = kind;
    LinkProfile::WriteLinkKind(m_pApp, kind);
}

int CProtocolEngine::Open() {
    m_linkManager->SetApp(m_pApp);
    if (m_linkManager->Open(GetConnectType())) return 1;
    SetConnected(0);
    return 0;
}

void CProtocolEngine::Close() { m_linkManager->Close(GetConnectType()); }

int CProtocolEngine::InternalNegoStart() { return m_linkManager->NegoStart(GetConnectType()) ? 1 : 0; }

int CProtocolEngine::InternalNegoPassword() { return m_linkManager->NegoPassword(GetConnectType()) ? 1 : 0; }

int CProtocolEngine::IsConnected() { return m_linkManager->IsConnected(GetConnectType()); }

int CProtocolEngine::SendPacket(const CByteArray& payload) { return m_linkManager->SendData(payload); }

void CProtocolEngine::OnFrameReceived(const BYTE* payload, int length) {
    // The payload lies in the link manager's receive buffer; the walk gets a copy.
    if (length < 0) return;
    if (length > 63) length = 63;
    CByteArray copy(std::vector<BYTE>(payload, payload + length));
    DispatchReplies(copy);
}

CReplyReceiver* CProtocolEngine::GetReceiver(BYTE group) const {
    if (group < kFirstCommandGroup || group >= kFirstCommandGroup + kCommandGroupCount) return nullptr;
    return m_receivers[size_t(group - kFirstCommandGroup)].get();
}

void CProtocolEngine::SetReceiver(BYTE group, std::unique_ptr<CReplyReceiver> receiver) {
    if (group >= kFirstCommandGroup && group < kFirstCommandGroup + kCommandGroupCount)
        m_receivers[size_t(group - kFirstCommandGroup)] = std::move(receiver);
}

void CProtocolEngine::ResetReplyAssembly() {
    for (auto& receiver : m_receivers)
        if (receiver) receiver->ResetAssembly();
}

void CProtocolEngine::DispatchReplies(const CByteArray& payload) {
    int p = 0;
    while (p + 1 < payload.GetSize()) {
        BYTE group = payload[p];
        WORD code = WORD(group << 8 | payload[p + 1]);
        CReplyReceiver* receiver = GetReceiver(group);
        if (!receiver) return;
        int used = receiver->Receive(code, payload, p);
        // A receiver that takes nothing would hold the walk forever.
        if (used == kNoMoreRecords || used <= 0) return;
        p += used;
    }
}

int CProtocolEngine::Setting() {
    CConnectTypeDlg dlg(m_pApp, this, m_pApp ? m_pApp->m_pMainWnd : nullptr);
    return dlg.DoModal() == IDOK ? 1 : 0;
}

void CProtocolEngine::OpenLinkSetting(int kind) {
    if (!m_linkManager->Setting(kind)) AfxMessageBox(SabrelText(langkey::ErrorSettingFail));
}

void CProtocolEngine::SetTrace(int show) {
    const bool visible = show == 1;
    if (m_traceDlg) m_traceDlg->Show(visible);
    SetTraceShown(visible ? 1 : 0);
}
