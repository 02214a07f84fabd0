#pragma once
// The one protocol engine of the process: it owns the link manager, one reply
// receiver per command group and the packet trace window, forwards link operations
// for the LinkKind stored in the host's profile, sends request payloads and walks
// every received payload, handing each reply record to its group's receiver.
#include <array>
#include <atomic>
#include <memory>

#include "core/Collections.h"
#include "core/Wnd.h"
#include "dialogs/LinkChoice.h"
#include "groups/ReplyReceiver.h"
#include "link/LinkManager.h"

class CTraceDlg;
class CWinApp;

class CProtocolEngine : public CCmdTarget, public CFrameSink, public CLinkChoice {
public:
    explicit CProtocolEngine(CWinApp* app);
    ~CProtocolEngine() override;

    // The process-wide engine that CProtocol::Create made (null before).
    static CProtocolEngine* Get();
    // Makes engine the process-wide one, ending the one before.
    static void SetInstance(std::unique_ptr<CProtocolEngine> engine);
    static void DestroyInstance();

    int Create();
    int Open();
    void Close();
    int InternalNegoStart();
    int InternalNegoPassword();
    int GetConnected() const { return m_connected.load(); }
    void SetConnected(int connected) override { m_connected = connected ? 1 : 0; }
    int IsConnected();

    int SendPacket(const CByteArray& payload);
    void OnFrameReceived(const BYTE* payload, int length) override;
    void DispatchReplies(const CByteArray& payload);
    // Every receiver drops the reply it is assembling (the link's receive side holds
    // its lock around this, as around the dispatch).
    void ResetReplyAssembly() override;

    int GetConnectType() override;
    void SetConnectType(int kind) override;
    int Setting();
    void OpenLinkSetting(int kind) override;

    void SetTrace(int show);
    int IsOpenedTraceDlg() const { return m_traceShown.load(); }
    void SetTraceShown(int shown) { m_traceShown = shown ? 1 : 0; }

    CWinApp* GetApp() const { return m_pApp; }
    HWND GetMainWindow() const { return m_hMainWnd; }
    CLinkManager& GetLinkManager() { return *m_linkManager; }
    CTraceDlg* GetTraceDlg() { return m_traceDlg.get(); }
    CReplyReceiver* GetReceiver(BYTE group) const;
    // Puts a receiver in place of the group's own (tests).
    void SetReceiver(BYTE group, std::unique_ptr<CReplyReceiver> receiver);

private:
    CWinApp* m_pApp;
    HWND m_hMainWnd;
    std::unique_ptr<CLinkManager> m_linkManager;
    std::array<std::unique_ptr<CReplyReceiver>, kCommandGroupCount> m_receivers;
    std::unique_ptr<CTraceDlg> m_traceDlg;
    std::atomic<int> m_traceShown{0};
    std::atomic<int> m_connected{0};
    int m_connectType = kLinkLan;
};
