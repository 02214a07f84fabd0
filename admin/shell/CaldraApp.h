#pragma once
// Caldra's application object. It anchors what the shell shares: the one protocol
// object every request leaves through, the session flag, the wait windows and the
// pending-reply count, the reply buffer the pages read, and the description of the
// connected system that the log-on chain fills.
#include <functional>
#include <memory>

#include "ConnectedSystem.h"
#include "GatewayCoLine.h"
#include "GatewaySetup.h"
#include "GatewayStation.h"
#include "GatewaySystem.h"
#include "LogonSession.h"
#include "ReplyBuffer.h"
#include "StationNumberTable.h"
#include "Validators.h"
#include "core/WinApp.h"

class CCategoryWindow;
class CCommunicatingDlg;
class CDialog;
class CLogonDlg;
class CMainFrame;
class CMpbVersionDlg;
class CMultiDocTemplate;

// The language of the texts taken from Language.txt: 1 English, 2 Korean.
extern int g_languageSelect;
// Set by pages that write in several steps: a successful write answer then shows no message.
extern int g_quietUpdate;
// Set by the station-group pages once PGM 190 has been read; every session end clears it.
extern int StationGroupsRead;

// Makes a new, not yet created, category window (tests put stand-ins in place of the real one).
using CategoryWindowFactory = std::function<std::unique_ptr<CCategoryWindow>()>;

class CCaldraApp : public CWinApp,
                   public CGatewaySetup,
                   public CGatewayStation,
                   public CGatewayCoLine,
                   public CGatewaySystem {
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

    // ---- conversions and checks ----
    CString IntToText(int value) const { return ::IntToText(value); }
    int DecimalDigitsAsHex(int value) const { return ::DecimalDigitsAsHex(value); }
    int CheckRange(int value, int low, int high) const { return ::CheckRange(value, low, high); }
    int CheckMaxLength(const CString& text, int max) const { return ::CheckMaxLength(text, max); }
    int CheckDigits(const CString& text, const CStringArray& refused) const { return ::CheckDigits(text, refused); }
    void EncodeDigits(const CString& text, CByteArray& bytes) const { ::EncodeDigits(text, bytes); }
    void AppendFillBytes(int n, CByteArray& bytes) const { ::AppendFillBytes(n, bytes); }
    int IsValidStationGroup(int number) const {
        return ::IsValidStationGroup(number, m_firstStationGroup, m_systemCategoryCode);
    }
    int IsKnownStation(int number) const { return ::IsKnownStation(number, m_systemCategoryCode); }

    // ---- version gate and system category ----
    int IsMpbVersionAtLeast(const char* required) const { return ::IsMpbVersionAtLeast(m_mpbVersion, required); }
    int GetSystemCategory() const override { return ::GetSystemCategory(m_mpbVersion); }
    void SetSystemCategoryCode(int code) { m_systemCategoryCode = code & 0xFF; }

    // The process-wide crash handling: a short note on the way out, nothing more.
    static void FatalExceptionFilter(int signalNumber);

    // ---- what the shell shares ----
    std::unique_ptr<CCommunicatingDlg> m_connectingDlg;
    CStationNumberTable m_stationTable{[this] { return GetSystemCategory(); }};
    int m_firstStationGroup = 0;
    CString m_mpbVersion;
    int m_systemCategoryCode = 0;
    bool m_instanceEvent = false;
    int m_currentCategory = 0;
    int m_currentPgm = 0;
    int m_subRequest = 0;
    int m_planType = 1;
    int m_loggedOn = 0;
    std::unique_ptr<CLogonDlg> m_logonDlg;
    // The session with the system: log-on, load chain, session timers.
    CLogonSession m_logonSession;
    std::unique_ptr<CMpbVersionDlg> m_versionDlg;
    ReplyBuffer m_replyBuffer;

private:
    // Opens the modeless log-on dialog of the start-up.
    BOOL OpenLogonDialog();
    void InstallFatalExceptionFilter();
    void RemoveFatalExceptionFilter();

    CWnd* WaitOwner() const override { return m_pMainWnd; }

    std::unique_ptr<CMultiDocTemplate> m_docTemplate;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

// The process's application object.
CCaldraApp* GetApp();
