#pragma once
// Caldra's application object. It owns what the shell shares: the request gateway of
// every command group family (a base each, with the one protocol object, the wait
// windows and the pending-reply count), the reply buffer, the log-on session with
// what it learnt of the connected system, where replies go, the services the pages
// are handed, and the main window.
#include <functional>
#include <memory>

#include "GatewayCoLine.h"
#include "GatewayHotel.h"
#include "GatewayIsdn.h"
#include "GatewayMaintenance.h"
#include "GatewayNetwork.h"
#include "GatewayNationSpecific.h"
#include "GatewaySetup.h"
#include "GatewayStation.h"
#include "GatewayStationGroup.h"
#include "GatewaySystem.h"
#include "GatewayTables.h"
#include "LanguageSelect.h"
#include "LogonSession.h"
#include "ReplyBuffer.h"
#include "ReplyRoute.h"
#include "ShellPageServices.h"
#include "core/WinApp.h"

class CCategoryWindow;
class CMainFrame;
class CMultiDocTemplate;

// Makes a new, not yet created, category window (tests put stand-ins in place of the real one).
using CategoryWindowFactory = std::function<std::unique_ptr<CCategoryWindow>()>;

class CCaldraApp : public CWinApp,
                   public CGatewaySetup,
                   public CGatewayStation,
                   public CGatewayCoLine,
                   public CGatewaySystem,
                   public CGatewayStationGroup,
                   public CGatewayIsdn,
                   public CGatewayTables,
                   public CGatewayHotel,
                   public CGatewayNetwork,
                   public CGatewayNationSpecific,
                   public CGatewayMaintenance {
public:
    CCaldraApp();
    ~CCaldraApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;
    // The template of the category windows: document, child frame and view.
    CMultiDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
    // Category windows of another kind, without a view of their own; empty: the program's own.
    void SetCategoryWindowFactory(CategoryWindowFactory factory);

    // Commands handled at application level.
    void OnAppAbout();
    void OnHelp();

    // The session with the system: log-on, load chain, session timers, and what it learnt.
    CLogonSession& GetLogonSession() { return m_logonSession; }
    CLogonState& LogonState() { return m_logonSession.State(); }
    const CLogonState& LogonState() const { return m_logonSession.State(); }
    // The reply the main frame hands to the pages.
    ReplyBuffer& GetReplyBuffer() { return m_replyBuffer; }
    // Where the next reply goes.
    CReplyRoute& Route() { return m_route; }
    // What the category sheets hand their pages.
    IPageServices& PageServices() { return m_pageServices; }

    // ---- reply buffer ----
    void ResetReplyCursor() { m_replyBuffer.ResetReplyCursor(); }
    unsigned ReadReplyByte() { return m_replyBuffer.ReadReplyByte(); }
    int SkipReplyHeader() { return m_replyBuffer.SkipReplyHeader(); }
    int GetReplyLength() const { return m_replyBuffer.GetReplyLength(); }
    int ReadReplyBcd() { return m_replyBuffer.ReadReplyBcd(); }
    CString ReadReplyText() { return m_replyBuffer.ReadReplyText(); }
    CString ReadReplyString() { return m_replyBuffer.ReadReplyString(); }
    CString ReadReplyChars(int n) { return m_replyBuffer.ReadReplyChars(n); }
    CString ReadReplyDigits() { return m_replyBuffer.ReadReplyDigits(); }
    CString ReadReplyDigitsN(int n) { return m_replyBuffer.ReadReplyDigitsN(n); }

    // ---- version gate and system category ----
    int IsMpbVersionAtLeast(const char* required) const { return LogonState().IsMpbVersionAtLeast(required); }
    int GetSystemCategory() const { return LogonState().GetSystemCategory(); }

    // The process-wide crash handling: a short note on the way out, nothing more.
    static void FatalExceptionFilter(int signalNumber);

private:
    // Opens the modeless log-on dialog of the start-up.
    BOOL OpenLogonDialog();
    void InstallFatalExceptionFilter();
    void RemoveFatalExceptionFilter();

    bool m_instanceEvent = false;
    ReplyBuffer m_replyBuffer;
    CLogonSession m_logonSession{*this, m_replyBuffer};
    CReplyRoute m_route;
    CShellPageServices m_pageServices{{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this}, m_replyBuffer, m_logonSession, m_route};
    std::unique_ptr<CMultiDocTemplate> m_docTemplate;
    // Windows of another kind stand in for every page, built or not.
    bool m_standInWindows = false;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

// The process's application object.
CCaldraApp* GetApp();
