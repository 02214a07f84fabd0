#pragma once
// A category window as the main frame sees it: an MDI child holding the sheet of one
// category. The main frame keeps one per open category and owns it; the category
// window class derives from this one and builds its view and sheet when created.
#include <functional>

#include "ui/MDIChildWnd.h"

class CCategoryWindow;
class CReplyRoute;
class IPageServices;
class ProgrammingPage;

class CCategoryWindow : public CMDIChildWnd {
public:
    // Before the initial update: which category the window shows and the page to select.
    void SetCategoryAndPgm(int category, int pgm) {
        m_category = category;
        m_selectPgm = pgm;
    }
    // Before the initial update: what the sheet hands its pages, where replies go, and
    // what the window's owner does when it closes (leave the owner's map, which lets it go).
    void SetShell(IPageServices& services, CReplyRoute& route, std::function<void(CCategoryWindow*)> closed) {
        m_services = &services;
        m_route = &route;
        m_closed = std::move(closed);
    }
    IPageServices* GetServices() const { return m_services; }
    CReplyRoute* GetRoute() const { return m_route; }
    int GetCategory() const { return m_category; }
    int GetSelectPgm() const { return m_selectPgm; }

    virtual void SelectPgm(int pgm) = 0;
    // The page of the window's sheet with that PGM number, or null.
    virtual ProgrammingPage* FindPgmPage(int pgm) = 0;
    // Reads the active page again.
    virtual void Reload() = 0;
    virtual void ShowHelp() = 0;

protected:
    // Leaves the main frame's map of open categories, which then lets the window go.
    void OnClose() override;

    int m_category = 0;
    int m_selectPgm = 0;
    IPageServices* m_services = nullptr;
    CReplyRoute* m_route = nullptr;

private:
    std::function<void(CCategoryWindow*)> m_closed;
};

// Held while a page reads, writes or takes a reply. A page may wait in a nested message
// loop (a write's answer, a message box) in which the session can end; the category
// windows closed meanwhile are destroyed only once the outermost page call has returned.
class CPageCall {
public:
    CPageCall();
    ~CPageCall();
    CPageCall(const CPageCall&) = delete;
    CPageCall& operator=(const CPageCall&) = delete;

    static bool InProgress();
    // What runs when the outermost page call returns (the owner lets go of the windows
    // closed meanwhile); empty: nothing.
    static void SetOutermostCallEnded(std::function<void()> ended);
};
