#include "ItemTreeDlg.h"

#include <QWidget>
#include <algorithm>

#include "CategoryPages.h"
#include "resources/ResourceIds.h"

namespace {
// Posted to itself: the tree takes the keys back once an opened window has settled.
constexpr UINT kRefocusTree = WM_USER + 1;
}  // namespace

CItemTreeDlg::CItemTreeDlg() : CDialog(IDD_ITEM_TREE) {
    MapNotify(IDC_ITEM_TREE, TVN_SELCHANGING, [this](NMHDR* h, LRESULT* r) { OnSelChanging(h, r); });
    MapNotify(IDC_ITEM_TREE, NM_CLICK, [this](NMHDR* h, LRESULT* r) { OnClick(h, r); });
    MapMessage(kRefocusTree, [this](WPARAM, LPARAM) -> LRESULT {
        if (CTreeCtrl* tree = GetTree()) tree->SetFocus();
        return 0;
    });
}

CTreeCtrl* CItemTreeDlg::GetTree() const { return dynamic_cast<CTreeCtrl*>(GetDlgItem(IDC_ITEM_TREE)); }

BOOL CItemTreeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_ready = true;
    LoadItemTable();
    FillTree();
    return TRUE;
}

void CItemTreeDlg::FillTree() {
    CTreeCtrl* tree = GetTree();
    if (!tree) return;
    m_building = true;
    tree->DeleteAllItems();
    m_roots.fill(nullptr);
    for (size_t i = 0; i < CategoryPages.size() && i < m_roots.size(); ++i)
        m_roots[i] = tree->InsertItem(CategoryPages[i].label, 0, 1);
    const int categories = std::min(GetCategoryCount(), int(m_roots.size()));
    for (int i = 0; i < categories; ++i) {
        for (int j = 0; j < GetItemCount(i); ++j) {
            HTREEITEM leaf = tree->InsertItem(GetItemTitleAt(i, j), m_roots[size_t(i)]);
            tree->SetItemData(leaf, UINT_PTR(GetItemPgmAt(i, j)));
        }
    }
    // The tree would otherwise select its first item by itself when it first gets the
    // focus, opening a window nobody asked for.
    tree->SelectItem(m_roots[0]);
    m_building = false;
}

int CItemTreeDlg::CategoryOfRoot(HTREEITEM root) const {
    for (size_t i = 0; i < m_roots.size(); ++i)
        if (root && m_roots[i] == root) return int(i) + 1;
    return 0;
}

void CItemTreeDlg::OpenItem(HTREEITEM item, bool clicked) {
    CTreeCtrl* tree = GetTree();
    if (!tree || !item || !m_openPgmWindow) return;
    // The window that opens takes the focus, now and as its activation settles; an operator
    // working in the tree (a click, the arrow keys) keeps the keys there.
    const bool inTree = clicked || (tree->GetWidget() && tree->GetWidget()->hasFocus());
    if (const int category = CategoryOfRoot(item)) {
        m_openPgmWindow(tree->GetItemText(item), category, -1);
    } else if (const int category = CategoryOfRoot(tree->GetParentItem(item))) {
        m_openPgmWindow(tree->GetItemText(tree->GetParentItem(item)), category,
                                   int(tree->GetItemData(item)));
    }
    if (!inTree) return;
    tree->SetFocus();
    PostMessage(kRefocusTree);
}

void CItemTreeDlg::OnSelChanging(NMHDR* hdr, LRESULT* result) {
    *result = 0;  // the selection always changes
    if (m_building) return;
    OpenItem(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.hItem);
}

void CItemTreeDlg::OnClick(NMHDR*, LRESULT*) {
    CTreeCtrl* tree = GetTree();
    HTREEITEM item = tree ? tree->GetClickedItem() : nullptr;
    // A root opens on selection only.
    if (item && !CategoryOfRoot(item)) OpenItem(item, true);
}

void CItemTreeDlg::SelectPgm(int pgm) {
    CTreeCtrl* tree = GetTree();
    if (!tree) return;
    for (HTREEITEM root : m_roots) {
        for (HTREEITEM leaf = root ? tree->GetChildItem(root) : nullptr; leaf; leaf = tree->GetNextSiblingItem(leaf)) {
            if (int(tree->GetItemData(leaf)) != pgm) continue;
            // Selecting the item already selected changes nothing, yet the operator asked for it.
            if (tree->GetSelectedItem() == leaf)
                OpenItem(leaf);
            else
                tree->SelectItem(leaf);
            return;
        }
    }
}

BOOL CItemTreeDlg::PreTranslateMessage(MSG* pMsg) {
    // Esc and Enter would end the dialog and leave the bar empty.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
