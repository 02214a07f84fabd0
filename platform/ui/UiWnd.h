#pragma once
// The common base of every window of the UI layer: dialogs, pages, sheets, frames,
// bars and controls. It owns its widget, dispatches its messages through a message
// map that the subclass fills in its constructor, and keeps its child controls by id.
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "UiTypes.h"
#include "core/Wnd.h"

class QWidget;
class QObject;
class CCmdUI;

class CUiWnd : public CWnd {
public:
    CUiWnd();
    ~CUiWnd() override;

    // ---- message map: fill it in the constructor ----
    void MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
    // WM_COMMAND of a menu item, an accelerator or a button click (BN_CLICKED).
    void MapCommand(UINT id, std::function<void()> handler);
    void MapClicked(UINT id, std::function<void()> handler) { MapCommand(id, std::move(handler)); }
    // WM_COMMAND with a notification code: EN_CHANGE, CBN_SELCHANGE, LBN_DBLCLK ...
    void MapNotification(UINT id, WORD code, std::function<void()> handler);
    // WM_NOTIFY from a list, tree, tab or spin control: NM_DBLCLK, TVN_SELCHANGED ...
    void MapNotify(UINT id, int code, std::function<void(NMHDR*, LRESULT*)> handler);
    // Enabling and checking of a command's menu item and toolbar button.
    void MapUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Returns TRUE when a handler took the command.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Asks the update handler of a command; FALSE when this window has none.
    virtual BOOL OnUpdateCommand(CCmdUI* pCmdUI);
    virtual void OnTimer(UINT_PTR nIDEvent);
    // Close box and WM_CLOSE; the default destroys the window.
    virtual void OnClose();
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnSize(UINT nType, int cx, int cy);
    // Keys are offered here first, from the control up through its windows; TRUE swallows.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    virtual BOOL DestroyWindow();
    // Takes a child window (a page, a form, a bar's dialog) into this window's client area.
    virtual void AdoptChild(QWidget* child);
    // Called once the window is gone.
    virtual void PostNcDestroy() {}

    CWnd* GetParent() const { return m_pParentWnd; }
    void SetParentWnd(CWnd* parent) { m_pParentWnd = parent; }
    int GetDlgCtrlID() const { return m_nCtrlId; }
    UINT GetStyle() const { return m_style; }
    void ModifyStyle(DWORD remove, DWORD add) { m_style = (m_style & ~remove) | add; }

    // ---- child controls by id ----
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* pTranslated = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // ---- geometry in pixels ----
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
    void MoveWindow(const RECT& r, BOOL repaint = TRUE) { MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, repaint); }
    void GetWindowRect(RECT* r) const;
    void GetClientRect(RECT* r) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void UpdateWindow() {}
    void Invalidate(BOOL = TRUE);

    // ---- for the layer itself ----
    // Takes the widget that shows this window; this window forgets it when it is deleted.
    void AttachWidget(QWidget* widget, bool owned);
    // A control wrapper known by id; owned ones live as long as this window's widget.
    void AddControl(int id, std::unique_ptr<CWnd> control);
    // Lets a member control (DDX_Control) stand for the id.
    void BindControl(int id, CWnd* control);
    // Binds a control's widget to its id and owner (notifications go to the owner).
    void SetControlIdentity(int id, CWnd* owner) { m_nCtrlId = id; m_pParentWnd = owner; }
    // The object whose lifetime bounds the signal connections made for this window.
    QObject* Life() const { return m_life.get(); }
    // Sends the owner a notification as this control (WM_COMMAND with a code).
    void NotifyOwner(WORD code);
    // Sends the owner WM_NOTIFY with this control as the sender; hdr's id and code are filled.
    LRESULT NotifyOwnerEx(NMHDR* hdr, int code);
    // Walks PreTranslateMessage from this window up through its parents.
    static BOOL WalkPreTranslate(CWnd* from, MSG* msg);
    // Windows whose close box is being honoured (the host lets the close through).
    bool IsEnding() const { return m_ending; }

protected:
    CWnd* m_pParentWnd = nullptr;
    int m_nCtrlId = IDC_STATIC;
    DWORD m_style = 0;
    bool m_ending = false;

    // Removes the widget and the handle; controls are dropped.
    void ReleaseWidget();

private:
    std::unique_ptr<QObject> m_life;
    QPointer<QWidget> m_guard;
    bool m_ownsWidget = false;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messageMap;
    std::map<DWORD, std::function<void()>> m_commandMap;  // key: MAKELONG(id, code)
    std::map<std::pair<UINT, int>, std::function<void(NMHDR*, LRESULT*)>> m_notifyMap;
    std::map<UINT, std::function<void(CCmdUI*)>> m_updateMap;
    std::vector<std::unique_ptr<CWnd>> m_ownedControls;
    std::map<int, HWND> m_controls;  // handles: a control that is gone answers null
};

namespace platform::detail {
// True while a widget signal is being turned into a message; deleting widgets then waits.
bool InSignalDispatch();
struct SignalDispatch {
    SignalDispatch();
    ~SignalDispatch();
};
// Deletes a widget now when nothing of it is on the stack, else once events run.
void DisposeWidget(QWidget* w);
}  // namespace platform::detail
