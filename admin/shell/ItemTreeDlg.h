#pragma once
// The Item Window's dialog: a tree of the 13 categories and their items from the item
// table. Choosing a category or an item opens its category window.
#include <array>
#include <functional>

#include "ItemTable.h"
#include "ui/Dialog.h"
#include "ui/TreeCtrl.h"

class CItemTreeDlg : public CDialog {
public:
    CItemTreeDlg();

    // Opens or activates the window of a category at a PGM (-1: none): the main frame's OpenPgmWindow.
    using PgmWindowOpener = std::function<int(const char* title, int category, int pgm)>;
    void SetPgmWindowOpener(PgmWindowOpener opener) { m_openPgmWindow = std::move(opener); }
    // Selects the first item with the PGM, in category order, which opens it.
    void SelectPgm(int pgm);
    CTreeCtrl* GetTree() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The dialog lives in its bar and is never ended.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void FillTree();
    void OnSelChanging(NMHDR* hdr, LRESULT* result);
    void OnClick(NMHDR* hdr, LRESULT* result);
    // A root opens its category without an item, a leaf its category at the item.
    // clicked: the operator clicked the item, so the keys stay in the tree.
    void OpenItem(HTREEITEM item, bool clicked = false);
    int CategoryOfRoot(HTREEITEM root) const;

    PgmWindowOpener m_openPgmWindow;
    std::array<HTREEITEM, kMaxItemCategories> m_roots{};
    bool m_ready = false;
    // Set while the tree is filled: the selection changes it makes then open nothing.
    bool m_building = false;
};
