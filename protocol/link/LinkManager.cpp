/*
 * Holds one link per kind and joins them to a single sink: payloads are framed and written to a
 * link that is up, and received bytes pass through one shared parser to OnFrame and the sink.
 * During the console login NegoStart switches to raw mode, in which the next read is reported to
 * the main window instead of parsed. m_linksMutex guards the link table, m_receiveLock the parser
 * and the sink's reply assembly. Links report from their own threads too, so both locks matter.
 */
#include "LinkManager.h"

#include <map>
#include <utility>
#include <mutex>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "engine/ProtocolMessages.h"
#include "engine/SabrelText.h"
#include "link/LinkFrame.h"
#include "text/LanguageKeys.h"

namespace {
std::mutex g_factoriesMutex;
// A function's static is built at its first use, so link files can register from their static
// initialisers in whatever order those run.
std::map<int, LinkFactory>& Factories() {
    static std::map<int, LinkFactory> factories;
    return factories;
}
std::map<int, LinkSettingsDialog>& SettingsDialogs() {
    static std::map<int, LinkSettingsDialog> dialogs;
    return dialogs;
}

bool IsKind(int kind) { return kind >= 0 && kind < kLinkKindCount; }
}  // namespace

bool RegisterLinkKind(int kind, LinkFactory factory) {
    std::lock_guard lock(g_factoriesMutex);
    // A second registration for the same kind replaces the first.
    Factories()[kind] = factory;
    return true;
}

LinkFactory FindLinkKind(int kind) {
    std::lock_guard lock(g_factoriesMutex);
    auto it = Factories().find(kind);
    return it == Factories().end() ? nullptr : it->second;
}

bool RegisterLinkSettingsDialog(int kind, LinkSettingsDialog dialog) {
    std::lock_guard lock(g_factoriesMutex);
    SettingsDialogs()[kind] = dialog;
    return true;
}

int RunLinkSettingsDialog(int kind, CWinApp* app, CLink& link) {
    LinkSettingsDialog dialog = nullptr;
    {
        // The lock covers only the lookup. The dialog runs without it, so registrations and
        // look-ups are not held up while it is open.
        std::lock_guard lock(g_factoriesMutex);
        auto it = SettingsDialogs().find(kind);
        if (it != SettingsDialogs().end()) dialog = it->second;
    }
    return dialog ? dialog(app, link) : -1;
}

SerialPacing ComputeSerialPacing(unsigned bytesPerSecond) {
    // The limit is inclusive: 1000 bytes per second is paced, 999 gets zeros.
    if (bytesPerSecond >= 1000) return {2, 3};
    return {0, 0};
}

CLinkManager::CLinkManager(CFrameSink* sink, CWinApp* app) : m_pSink(sink), m_pApp(app) {
    // The parser calls this from within Feed or ParseFrameByte, so OnFrame runs on the thread that
    // delivered the bytes, under m_receiveLock.
    m_parser.SetFrameHandler([this](WORD address, const BYTE* payload, int length) { OnFrame(address, payload, length); });
    // A kind with no factory registered by now keeps a null slot. Only the LAN slot is tried again
    // later, in Open and Setting.
    for (int kind = 0; kind < kLinkKindCount; ++kind) m_links[size_t(kind)] = MakeLink(kind);
}

CLinkManager::~CLinkManager() {
    // Links stop their threads before the manager they report to goes.
    for (auto& link : m_links)
        if (link) link->Close();
}

std::unique_ptr<CLink> CLinkManager::MakeLink(int kind) {
    LinkFactory factory = FindLinkKind(kind);
    return factory ? factory(*this, m_pApp) : nullptr;
}

int CLinkManager::Create() {
    int ok = 1;
    // One link that fails does not keep the others from being created; the result is 0 if at least
    // one failed.
    for (auto& link : m_links)
        if (link && !link->Create()) ok = 0;
    ResetReceiveState();
    ComputeTiming();
    return ok;
}

CLink* CLinkManager::GetLink(int kind) const {
    if (!IsKind(kind)) return nullptr;
    std::lock_guard lock(m_linksMutex);
    // The table keeps ownership: the pointer is good only until SetLink replaces this slot.
    return m_links[size_t(kind)].get();
}

void CLinkManager::SetLink(int kind, std::unique_ptr<CLink> link) {
    if (!IsKind(kind)) return;
    // Declared outside the locked block so that the old link is destroyed after the lock is
    // released. A destructor that waits for a reader thread would otherwise hang if that thread
    // were waiting for the same lock in IsKnownSource.
    std::unique_ptr<CLink> old;
    {
        std::lock_guard lock(m_linksMutex);
        old = std::exchange(m_links[size_t(kind)], std::move(link));
    }
}

int CLinkManager::Open(int kind) {
    m_kind = kind;
    if (!IsKind(kind)) return 0;
    // Close empties the LAN slot, so a reconnect needs a new link here. One whose Create fails is
    // dropped, and Open then returns 0.
    if (kind == kLinkLan && !GetLink(kLinkLan)) {
        auto lan = MakeLink(kLinkLan);
        if (lan && lan->Create()) SetLink(kLinkLan, std::move(lan));
    }
    CLink* link = GetLink(kind);
    return link ? link->Open() : 0;
}

void CLinkManager::Close(int kind) {
    CLink* link = GetLink(kind);
    if (!link) return;
    link->Close();
    ResetReplyAssembly();
    // The LAN socket is made anew for the next connection.
    if (kind == kLinkLan) SetLink(kLinkLan, nullptr);
}

int CLinkManager::Setting(int kind) {
    // The dialog needs a link object even when the LAN slot was emptied by Close.
    if (kind == kLinkLan && !GetLink(kLinkLan)) SetLink(kLinkLan, MakeLink(kLinkLan));
    CLink* link = GetLink(kind);
    return link ? link->Setting() : 0;
}

int CLinkManager::IsConnected(int kind) {
    CLink* link = GetLink(kind);
    return link ? link->IsConnected() : 0;
}

int CLinkManager::WriteTo(CLink* link, const BYTE* bytes, int count) {
    // Frames and console steps all pass through here, so the link's pause comes once before each
    // write and blocks the calling thread.
    if (int pause = link->WritePauseMs()) Sleep(DWORD(pause));
    return link->Send(bytes, count);
}

int CLinkManager::NegoStart(int kind) {
    CLink* link = GetLink(kind);
    if (!link) return 0;
    // Raw mode goes on before the carriage return leaves, so that an answer that
    // comes back at once is taken as the console's and not parsed as frame bytes.
    m_rawConsole = 1;
    const BYTE cr = 0x0D;
    if (WriteTo(link, &cr, 1)) return 1;
    // Nothing was asked of the console, so the next bytes received must be parsed as frames again.
    m_rawConsole = 0;
    return 0;
}

int CLinkManager::NegoPassword(int kind) {
    CLink* link = GetLink(kind);
    if (!link) return 0;
    const BYTE login[] = {'t', 'o', 'v', 'r', 'e', 'k', 0x0D};
    if (!WriteTo(link, login, int(sizeof(login)))) return 0;
    // The sink hears of the connection only once the link has taken the whole login.
    if (m_pSink) m_pSink->SetConnected(1);
    return 1;
}

int CLinkManager::SendData(const CByteArray& payload) {
    return SendFrame(LinkFrame::kHostAddress, payload.GetData(), payload.GetSize());
}

int CLinkManager::SendFrame(WORD address, const BYTE* payload, int length) {
    std::vector<BYTE> frame;
    // Fails for a payload over 63 bytes; nothing is split over several frames.
    if (!LinkFrame::Build(address, payload, length, frame)) return 0;
    // Whatever kind is configured, the frame goes to the first link that is up;
    // the LAN socket takes it last, as long as one exists.
    for (int kind : {kLinkCom, kLinkIsdn, kLinkModem}) {
        CLink* link = GetLink(kind);
        // The first connected link decides the result: if its write fails, no other link is tried.
        if (link && link->IsConnected()) return WriteTo(link, frame.data(), int(frame.size()));
    }
    // IsConnected is not asked here, as CLanSocket::Send itself returns 0 without a connection.
    if (CLink* lan = GetLink(kLinkLan)) return WriteTo(lan, frame.data(), int(frame.size()));
    return 0;
}

bool CLinkManager::IsKnownSource(const CLink* from) const {
    if (!from) return false;
    // Reader threads ask while the UI thread may replace the LAN socket.
    std::lock_guard lock(m_linksMutex);
    // ISDN is left out because its data comes in through OnIsdnReceive, and OnLineLost tests for
    // it separately.
    for (int kind : {kLinkCom, kLinkLan, kLinkModem})
        if (const auto& link = m_links[size_t(kind)]; link && link->IsSourceOf(from)) return true;
    return false;
}

HWND CLinkManager::MainWindow() const {
    CWnd* wnd = m_pApp ? m_pApp->m_pMainWnd : nullptr;
    return wnd ? wnd->GetSafeHwnd() : nullptr;
}

void CLinkManager::OnReceive(CLink* from, const BYTE* bytes, int count) {
    if (!IsKnownSource(from)) {
        AfxMessageBox(SabrelText(langkey::ErrorComportLanportNotCreate));
        return;
    }
    TakeBytes(bytes, count);
}

void CLinkManager::OnIsdnReceive(CLink* from, const BYTE* bytes, int count) {
    CLink* isdn = GetLink(kLinkIsdn);
    // Data from another source is dropped without a message, unlike in OnReceive.
    if (from && isdn && isdn->IsSourceOf(from)) TakeBytes(bytes, count);
}

void CLinkManager::TakeBytes(const BYTE* bytes, int count) {
    // The exchange reads and clears the flag in one step, so just one read is taken as the
    // console's answer. That read is dropped whole; the next one goes to the parser.
    if (m_rawConsole.exchange(0)) {
        // The host only learns that the console answered: no array, so that it is not
        // taken for an initialisation reply whose result is 48.
        ::PostMessage(MainWindow(), WM_PROTOCOL_REPLY, kConsoleAnswer, 0);
        return;
    }
    // One lock for the whole read, not one per byte.
    CSingleLock lock(m_receiveLock);
    m_parser.Feed(bytes, count);
}

void CLinkManager::OnLineLost(CLink* from) {
    CLink* isdn = GetLink(kLinkIsdn);
    if (!IsKnownSource(from) && !(isdn && isdn->IsSourceOf(from))) return;
    // A line that ends while the console is awaited is no answer from the console.
    ResetReplyAssembly();
    // TakeBytes clears the same flag, so one wait for the console ends in either an answer or a
    // lost line, not both.
    if (m_rawConsole.exchange(0)) ::PostMessage(MainWindow(), WM_PROTOCOL_LINE_LOST, 0, 0);
}

void CLinkManager::ResetReplyAssembly() {
    // Under the receive lock the sink is not reset while Feed is handing it a frame.
    CSingleLock lock(m_receiveLock);
    if (m_pSink) m_pSink->ResetReplyAssembly();
}

void CLinkManager::ParseFrameByte(BYTE b) {
    CSingleLock lock(m_receiveLock);
    m_parser.ParseFrameByte(b);
}

void CLinkManager::ResetReceiveState() {
    CSingleLock lock(m_receiveLock);
    m_parser.ResetReceiveState();
}

void CLinkManager::OnFrame(WORD address, const BYTE* payload, int length) {
    // Frames for other addresses are dropped here, after their check byte has passed. Address 31
    // arrives as 0x9F, 64 as 0xC0.
    if (address != LinkFrame::kHostAddress && address != LinkFrame::kSystemAddress) return;
    if (m_pSink) m_pSink->OnFrameReceived(payload, length);
}

void CLinkManager::ComputeTiming() {
    CLink* com = GetLink(kLinkCom);
    if (!com) return;
    // The pacing follows the COM link's rate at the time of this call; a later change of rate
    // needs another call.
    SerialPacing pacing = ComputeSerialPacing(com->GetBytesPerSecond());
    com->SetPacing(pacing.pauseMs, pacing.maxWrite);
}
