#pragma once
// One session with the VARO system: the log-on (the password's keys, the connecting
// window, the open, negotiation and log-on steps), the load chain of five reads that
// describe the connected system, the session timers 10, 11 and 31 and the ways a
// session ends. The main frame forwards Sabrel's session messages, the load chain's
// replies and its timers here; the log-on dialog starts a log-on here. What the chain
// learns of the system stays here too (CLogonState).
#include <functional>
#include <map>
#include <memory>

#include "LogonDlg.h"
#include "LogonState.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "ui/UiTypes.h"

class CCommunicatingDlg;
class CGatewaySetup;
class CWnd;
class ReplyBuffer;

// Set by the station-group pages once PGM 190 has been read; every session end clears it.
extern int StationGroupsRead;

// The main frame's timers.
inline constexpr UINT_PTR kReplyWatchdogTimer = 10;
inline constexpr UINT kReplyWatchdogMs = 15000;
inline constexpr UINT_PTR kLogonRetryTimer = 11;
inline constexpr UINT kLogonRetryMs = 10000;
inline constexpr UINT_PTR kOpenWatchdogTimer = 31;
inline constexpr UINT kOpenWatchdogMs = 60000;

// SessionEventCode: the wParam of WM_PROTOCOL_LOGON_EVENT, the reply code that brought it.
inline constexpr WPARAM kLogonAccepted = 0x2004;
inline constexpr WPARAM kLogonRefused = 0x2005;
inline constexpr WPARAM kLogOffAccepted = 0x2007;
inline constexpr WPARAM kLogOffRefused = 0x2008;
inline constexpr WPARAM kLogStateAsked = 0x200A;
inline constexpr WPARAM kConnectionFailed = 0x200B;

class CLogonSession {
public:
    // The log-on chain's requests, with the pending count, the wait windows and the
    // protocol object, and the reply buffer its steps read.
    CLogonSession(CGatewaySetup& gateway, ReplyBuffer& reply);
    ~CLogonSession();
    CLogonSession(const CLogonSession&) = delete;
    CLogonSession& operator=(const CLogonSession&) = delete;

    // The main frame, once it exists (null while there is none): the window the session
    // runs its timers on, posts its events to and disables while the load chain runs,
    // and how it closes the category windows that a new or ended session leaves.
    void SetFrame(CWnd* frame, std::function<void()> closeCategoryWindows) {
        m_frame = frame;
        m_closeCategoryWindows = std::move(closeCategoryWindows);
    }
    CLogonState& State() { return m_state; }
    const CLogonState& State() const { return m_state; }
    CLogonDlg* LogonDialog() const { return m_logonDlg.get(); }
    CCommunicatingDlg* ConnectingWindow() const { return m_connectingDlg.get(); }
    // Lets go of the log-on windows before the main window they belong to goes.
    void DropWindows();

    // The log-on dialog's OK: the password as keys, the link opened, the console asked
    // for its prompt; the dialog's controls stay off while the log-on is under way.
    void BeginLogon(CLogonDlg& dialog);
    // The log-on dialog's Setting: Sabrel's connection-type dialog.
    void ChooseConnectionType();

    // What the main frame forwards.
    void OnConsolePrompt();
    bool IsLoadChainRunning() const;
    void OnLoadChainReply();
    LRESULT OnSessionEvent(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);

    // The session state the log-on chain keeps, reset at every session end.
    void ResetSession();
    // Ends the session as if the system had accepted a log-off.
    void ForceLogOff();

    // The windows of a log-on under way.
    void OpenConnectingWindow();
    void DestroyConnectingWindow();
    void DestroyLogonDialog();
    // Creates and shows the log-on dialog, or raises the one there is.
    void ShowLogonDialog();

    // The session timers (10, 11, 31) with their fixed periods, run on the main frame.
    void StartSessionTimer(UINT_PTR id);
    void StopSessionTimer(UINT_PTR id);
    // The period of a running session timer; 0 when it is stopped.
    UINT SessionTimerPeriod(UINT_PTR id) const;

    // The four DigitCode keys of the log-on under way; emptied whenever a session ends.
    CByteArray m_password;
    int m_lastPending = 0;
    unsigned m_lastRepliesTaken = 0;
    // The step of the load chain that waits for its replies; at most one is set.
    int m_waitPlanType = 0;
    int m_waitFlexPlan = 0;
    int m_waitFlexPlanA = 0;
    int m_waitSlots = 0;
    int m_waitMpbVersion = 0;

private:
    CWnd& Frame() const;

    void OnPlanTypeReply();
    void OnMpbVersionReply();
    void OnFlexPlanReply();
    void OnFlexPlanAReply();
    void OnSlotReply();
    // What each session event does; false for the early stops that leave the cursor alone.
    bool OnLogonAccepted();
    bool OnLogonRefused();
    bool OnLogOffAccepted();
    bool OnLogOffRefused();
    bool OnLogStateAsked();
    bool OnConnectionFailed();
    void OnReplyWatchdogTick();
    void OnLogonRetryTick();
    void OnOpenWatchdogTick();

    CGatewaySetup& m_gateway;
    ReplyBuffer& m_reply;
    CWnd* m_frame = nullptr;
    std::function<void()> m_closeCategoryWindows;
    CLogonState m_state;
    std::unique_ptr<CLogonDlg> m_logonDlg;
    std::unique_ptr<CCommunicatingDlg> m_connectingDlg;
    std::map<UINT_PTR, UINT> m_runningTimers;
};
