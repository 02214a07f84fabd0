#pragma once
// Caldra's main window: the multi-document frame with the toolbar and its search
// field, the status bar, the Item Window and the category windows. Sabrel posts its
// messages here, so the frame is also the switchboard that hands each reply to the
// log-on chain or to the page that asked for it.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CategoryWindow.h"
#include "ItemTreeDlg.h"
#include "LogonSession.h"
#include "SearchToolBar.h"
#include "core/WindowDirectory.h"
#include "ui/ControlBar.h"
#include "ui/MDIFrameWnd.h"
#include "ui/StatusBar.h"

class CGatewayCommon;
class CMpbVersionDlg;
class CMultiDocTemplate;
class CReplyArray;
class CReplyRoute;
class IPageServices;
class ReplyBuffer;

// What the main frame works with, all owned by the application object.
struct MainFrameParts {
    // The pending count, the wait windows and the protocol object.
    CGatewayCommon& gateway;
    ReplyBuffer& reply;
    CLogonSession& session;
    // Where replies go, and what the category windows' sheets hand their pages.
    CReplyRoute& route;
    IPageServices& pages;
    // The template the category windows are made from (tests change it).
    std::function<CMultiDocTemplate*()> docTemplate;
    // Whether a PGM has a page in its category's sheet; none: every PGM has one.
    std::function<bool(int pgm)> hasPage;
};

// The main window's first size on a screen whose free area is that large.
struct MainFrameSize {
    int width;
    int height;
};
MainFrameSize FirstMainFrameSize(int screenWidth, int screenHeight);

class CMainFrame : public CMDIFrameWnd {
public:
    explicit CMainFrame(MainFrameParts parts);
    ~CMainFrame() override;

    // Opens or activates the window of a category and selects the page of pgm in it
    // (-1: a category node, no page). 1 when done; 0 while logged off, or for an item
    // (or a category) without a page, which it says plainly.
    int OpenPgmWindow(const char* title, int category, int pgm);
    // The open window of a category, or null.
    CCategoryWindow* FindCategoryWindow(int category) const;
    // Called by a category window that closes: the frame lets go of it.
    void ReleaseCategoryWindow(CCategoryWindow* window);
    void DestroyAllCategoryWindows();
    // Lets go of the windows closed while a page call was running (see CPageCall).
    void DisposeRetiredWindows();
    // The open category windows, out of the frame's keeping (they stay its children) and
    // put back later: a test keeps the windows built on several systems. Put back, a
    // window of a category that has one open is destroyed.
    std::map<int, std::unique_ptr<CCategoryWindow>> TakeCategoryWindows();
    void PutBackCategoryWindows(std::map<int, std::unique_ptr<CCategoryWindow>> windows);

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
    // The active category window's help; nothing while logged off.
    void OnHelp();
    void OnAppAbout();

    // The LAN link connects to the first entry of the server history.
    void StoreServerHistory(const CString& address);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnClose() override;

    CEdit& SearchEdit() { return m_toolBar.m_searchEdit; }
    // The MPB version window the View menu opened, or null.
    CMpbVersionDlg* VersionDialog() const { return m_versionDlg.get(); }

    CStatusBar m_statusBar;
    CSearchToolBar m_toolBar;
    CControlBar m_itemBar;
    CItemTreeDlg m_itemTree;

private:
    bool RefuseUnbuiltItem(int category, int pgm) const;
    bool LoggedOn() const;
    bool CreateSearchField();
    bool CreateItemWindow(bool dock);
    void AddAcceleratorOnlyCommands();
    void MapCommands();

    void DeliverReplyToPage();

    MainFrameParts m_parts;
    std::unique_ptr<CMpbVersionDlg> m_versionDlg;
    std::map<int, std::unique_ptr<CCategoryWindow>> m_openCategories;
    // Closed while a page call was running; deleted once it has returned.
    std::vector<std::unique_ptr<CCategoryWindow>> m_retiredWindows;
};
