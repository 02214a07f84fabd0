#pragma once
// The sheet of one category window: a tab per programming page of the category, Apply
// and Close below. It loads a page when the page is first shown, refuses the pages the
// connected system has no use for, and tells the main frame which page has a PGM.
#include <memory>
#include <vector>

#include "ProgrammingPage.h"
#include "ui/PropertySheet.h"

class CReplyRoute;
class IPageServices;

class CPropertyBaseSheet : public CPropertySheet {
public:
    // services: handed to every page; route: set to each page that reads or writes.
    CPropertyBaseSheet(IPageServices& services, CReplyRoute& route);
    ~CPropertyBaseSheet() override;

    // Builds the pages of the category that exist; 0 for an unknown category.
    int CreatePages(int category);
    void AddPgmPage(std::unique_ptr<CPropertyPage> page, int pgm);
    // Shows the first page with the PGM (before the sheet exists: the page it opens on).
    void SelectPgmPage(int pgm);
    ProgrammingPage* FindPgmPage(int pgm) const;
    int GetCategory() const { return m_category; }
    // The PGM of the active page, -1 without pages.
    int GetActivePgm() const;

    LRESULT OnPageActivated(WPARAM wParam, LPARAM lParam);
    void OnApply();
    void ReloadActivePage();
    void ShowHelp();
    void OnCloseCommand();
    BOOL OnInitDialog() override;

private:
    struct PageEntry {
        std::unique_ptr<CPropertyPage> page;
        ProgrammingPage* programming = nullptr;
        // Its display has been handled (loaded or refused) since the window was last opened.
        bool activated = false;
    };
    PageEntry* EntryAt(int index);
    void OnTabChanged();
    // The active page, shown before its window was closed, is loaded as on its first display.
    void LoadShownPageAgain();
    // Replies go to the page that asked last.
    void MakeCurrent(const ProgrammingPage& page) const;
    void EnableApply();

    IPageServices& m_services;
    CReplyRoute& m_route;
    int m_category = 0;
    std::vector<PageEntry> m_pageList;
};
