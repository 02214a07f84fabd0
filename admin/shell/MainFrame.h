#pragma once
// Caldra's main window: the multi-document frame with the toolbar and its search
// field, the status bar, the Item Window and the category windows. Sabrel posts its
// messages here, so the frame is also the switchboard that hands each reply to the
// log-on chain or to the page that asked for it.
#include <map>
#include <memory>
#include <vector>

#include "BoardSlotTable.h"
#include "ItemTreeDlg.h"
#include "SearchToolBar.h"
#include "core/WindowDirectory.h"
#include "ui/ControlBar.h"
#include "ui/MDIFrameWnd.h"
#include "ui/StatusBar.h"

class CCategoryWindow;
class CReplyArray;

// Posted by the toolbar's search field when the operator presses Enter.
inline constexpr UINT WM_SEARCH_ITEM = WM_USER + 500;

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

// The main window's first size on a screen whose free area is that large.
struct MainFrameSize {
    int width;
    int height;
};
MainFrameSize FirstMainFrameSize(int screenWidth, int screenHeight);

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Opens or activates the window of a category and selects the page of pgm in it
    // (-1: a category node, no page). 1 when done, 0 while logged off.
    int OpenPgmWindow(const char* title, int category, int pgm);
    // The open window of a category, or null.
    CCategoryWindow* FindCategoryWindow(int category) const;
    // Called by a category window that closes: the frame lets go of it.
    void ReleaseCategoryWindow(CCategoryWindow* window);
    void DestroyAllCategoryWindows();
    // Lets go of the windows closed while a page call was running (see CPageCall).
    void DisposeRetiredWindows();

    // Sabrel's messages.
    LRESULT OnReplyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnLineDisconnected(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnSearchItem(WPARAM wParam, LPARAM lParam);

    // Commands.
    void OnConnect();
    void OnDisconnect();
    void OnSetConnectionType();
    void OnReload();
    void OnDebugWindow();
    void OnItemWindow();
    void OnMpbVersionInfo();
    void OnLanguage(int language);
    void OnHelpIndex();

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
    // The LAN link connects to the first entry of the server history.
    void StoreServerHistory(const CString& address);

    // The session timers (10, 11, 31) with their fixed periods.
    void StartSessionTimer(UINT_PTR id);
    void StopSessionTimer(UINT_PTR id);
    // The period of a running session timer; 0 when it is stopped.
    UINT SessionTimerPeriod(UINT_PTR id) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnClose() override;

    CEdit& SearchEdit() { return m_toolBar.m_searchEdit; }

    int m_lastPending = 0;
    // The step of the log-on chain that waits for its replies; at most one is set.
    int m_waitPlanType = 0;
    int m_waitFlexPlan = 0;
    int m_waitFlexPlanA = 0;
    int m_waitSlots = 0;
    int m_waitMpbVersion = 0;
    BoardSlotTable m_boardSlots;
    CStatusBar m_statusBar;
    CSearchToolBar m_toolBar;
    CControlBar m_itemBar;
    CItemTreeDlg m_itemTree;

private:
    bool CreateSearchField();
    bool CreateItemWindow(bool dock);
    void AddAcceleratorOnlyCommands();
    void MapCommands();

    bool IsLoadChainRunning() const;
    // The log-on chain's handling of the console's answer and of its own replies.
    void OnConsolePrompt();
    void OnLoadChainReply();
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
    // A reply has arrived: one less is due; the last one closes the wait window.
    void CountReplyReceived();
    void DeliverReplyToPage();

    std::map<int, std::unique_ptr<CCategoryWindow>> m_openCategories;
    // Closed while a page call was running; deleted once it has returned.
    std::vector<std::unique_ptr<CCategoryWindow>> m_retiredWindows;
    std::map<UINT_PTR, UINT> m_runningTimers;
};
