/*
 * Turns window messages into calls of handlers kept in maps, and ties a window object to the Qt
 * widget that shows it. A control reports through NotifyOwner or NotifyOwnerEx; the owner's
 * WindowProc tries the message map first, then the virtual handlers, which search the command and
 * notify maps. Both senders raise a shared depth counter, which DisposeWidget reads to choose
 * between deleting a widget at once and deferring it. AttachWidget starts the tie to a widget, and
 * ReleaseWidget ends it for DestroyWindow and the destructor alike.
 */
#include "UiWnd.h"

#include <QApplication>
#include <QScreen>
#include <QLayout>
#include <QWidget>

#include "CmdUI.h"
#include "ControlFactory.h"
#include "HostWidgets.h"
#include "WindowPlacement.h"
#include "core/WinApp.h"

namespace platform::detail {
namespace {
// A count, not a flag, because a handler may set off another notification: the depth goes 1, 2, 1,
// 0, and deletion stays deferred until the outermost one returns.
int g_signalDepth = 0;
}
bool InSignalDispatch() { return g_signalDepth > 0; }
SignalDispatch::SignalDispatch() { ++g_signalDepth; }
SignalDispatch::~SignalDispatch() { --g_signalDepth; }

void DisposeWidget(QWidget* w) {
    if (!w) return;
    // A deferred widget lives on until the event loop deletes it, so it is hidden now to leave the
    // screen at once.
    w->hide();
    // A widget whose own handler is running (a button that closed its dialog) must
    // outlive that handler.
    if (InSignalDispatch() || QApplication::activeModalWidget() == w)
        w->deleteLater();
    else
        delete w;
}
// Gives the top-level window around the parent's widget, not the widget itself. The main window
// stands in only for a null parent; a parent without a widget gives null.
QWidget* OwnerWidget(CWnd* parent) {
    CWnd* p = parent ? parent : AfxGetMainWnd();
    QWidget* w = p ? p->GetWidget() : nullptr;
    return w ? w->window() : nullptr;
}

void EndHost(QWidget* host, bool modal, int result) {
    if (!host) return;
    if (!modal)
        host->hide();
    else if (auto* d = qobject_cast<QDialog*>(host))
        d->done(result);
}
}  // namespace platform::detail

using namespace platform::detail;

CUiWnd::CUiWnd() : m_life(std::make_unique<QObject>()) {}

CUiWnd::~CUiWnd() {
    ReleaseWidget();
}

void CUiWnd::ReleaseWidget() {
    // Controls go while the parent widget still exists; deleting that first would make Qt delete
    // its child widgets under their wrappers.
    m_ownedControls.clear();
    m_controls.clear();
    // The guard reads null if Qt has already deleted the widget, for instance along with its
    // parent, and then nothing is left to dispose of.
    QWidget* w = m_guard.data();
    bool owned = m_ownsWidget;
    m_guard = nullptr;
    m_widget = nullptr;
    m_ownsWidget = false;
    // Connections made for this window end here, before the widget goes.
    m_life = std::make_unique<QObject>();
    DestroyHandle();
    if (owned) DisposeWidget(w);
}

void CUiWnd::AttachWidget(QWidget* widget, bool owned) {
    m_widget = widget;
    m_guard = widget;
    m_ownsWidget = owned;
    // Life is the connection's context, so replacing it in ReleaseWidget cuts the connection and
    // the lambda cannot run on a destroyed window. Release the old widget before attaching
    // another, or the old one's end would clear the new pointer.
    if (widget)
        QObject::connect(widget, &QObject::destroyed, m_life.get(), [this] {
            // Only the raw pointer needs clearing here; m_guard is a QPointer and clears itself.
            m_widget = nullptr;
            m_ownsWidget = false;
        });
}

BOOL CUiWnd::DestroyWindow() {
    if (!m_hWnd && !m_guard) return FALSE;
    ReleaseWidget();
    // Stays the last step that touches the object, since an override may delete it.
    PostNcDestroy();
    return TRUE;
}

void CUiWnd::AdoptChild(QWidget* child) {
    if (!m_widget || !child) return;
    child->setParent(m_widget);
    if (m_widget->layout())
        m_widget->layout()->addWidget(child);
    else
        child->move(0, 0);
    // Qt hides a widget when its parent changes, so even a child that was visible must be shown
    // again.
    child->show();
}

// ---- message map ----

void CUiWnd::MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    m_messageMap[message] = std::move(handler);
}

void CUiWnd::MapCommand(UINT id, std::function<void()> handler) {
    // BN_CLICKED is 0, so the key of a plain command is its id cut to 16 bits. Mapping the same id
    // again replaces the handler.
    m_commandMap[MAKELONG(WORD(id), BN_CLICKED)] = std::move(handler);
}

void CUiWnd::MapNotification(UINT id, WORD code, std::function<void()> handler) {
    // The code goes in the high word: id 1001 with code 2 gives 0x000203E9. NotifyOwner packs
    // wParam the same way, so OnCommand can use it as the key directly.
    m_commandMap[MAKELONG(WORD(id), code)] = std::move(handler);
}

void CUiWnd::MapNotify(UINT id, int code, std::function<void(NMHDR*, LRESULT*)> handler) {
    m_notifyMap[{id, code}] = std::move(handler);
}

void CUiWnd::MapUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler) {
    m_updateMap[id] = std::move(handler);
}

LRESULT CUiWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A mapped handler replaces the default treatment entirely: with WM_CLOSE mapped, OnClose runs
    // only if the handler calls it.
    auto it = m_messageMap.find(message);
    if (it != m_messageMap.end()) {
        auto handler = it->second;  // a handler may remap itself
        return handler(wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
        LRESULT r = 0;
        OnNotify(wParam, lParam, &r);
        return r;
    }
    case WM_TIMER: OnTimer(UINT_PTR(wParam)); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SYSCOMMAND: OnSysCommand(UINT(wParam), lParam); return 0;
    case WM_SETFOCUS: OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    // Width is in the low word and height in the high one: 0x01E00280 gives 640 by 480.
    case WM_SIZE: OnSize(UINT(wParam), LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam))); return 0;
    default: return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CUiWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

BOOL CUiWnd::OnCommand(WPARAM wParam, LPARAM) {
    auto it = m_commandMap.find(DWORD(wParam));
    if (it == m_commandMap.end()) return FALSE;
    // Copied because the handler may remap the command or destroy this window, and either would
    // end the stored function while it runs.
    auto handler = it->second;
    handler();
    return TRUE;
}

BOOL CUiWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    auto it = m_notifyMap.find({UINT(hdr->idFrom), hdr->code});
    if (it == m_notifyMap.end()) return FALSE;
    auto handler = it->second;
    // Stands in for a null pResult, so handlers can write their result without testing the
    // pointer.
    LRESULT dummy = 0;
    handler(hdr, pResult ? pResult : &dummy);
    return TRUE;
}

BOOL CUiWnd::OnUpdateCommand(CCmdUI* pCmdUI) {
    auto it = m_updateMap.find(pCmdUI->m_nID);
    if (it == m_updateMap.end()) return FALSE;
    it->second(pCmdUI);
    return TRUE;
}

void CUiWnd::OnTimer(UINT_PTR) {}

void CUiWnd::OnClose() { DestroyWindow(); }

void CUiWnd::OnSysCommand(UINT nID, LPARAM) {
    // The low four bits of a system command are reserved for the system, so 0xF063 counts as
    // SC_CLOSE (0xF060) too. Sending WM_CLOSE instead of calling OnClose lets a mapped handler
    // take it.
    if ((nID & 0xFFF0) == SC_CLOSE) SendMessage(WM_CLOSE);
}

void CUiWnd::OnSetFocus(CWnd*) {}

void CUiWnd::OnSize(UINT, int, int) {}

BOOL CUiWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CUiWnd::WalkPreTranslate(CWnd* from, MSG* msg) {
    for (CWnd* w = from; w;) {
        auto* ui = dynamic_cast<CUiWnd*>(w);
        if (!ui) break;
        if (ui->PreTranslateMessage(msg)) return TRUE;
        // Read after the call, so an override that returns FALSE must leave its window alive.
        w = ui->GetParent();
    }
    return FALSE;
}

void CUiWnd::NotifyOwner(WORD code) {
    auto* owner = dynamic_cast<CUiWnd*>(m_pParentWnd);
    if (!owner || !owner->GetSafeHwnd()) return;
    // If the handler destroys the owner and this control with it, the guard keeps their widgets
    // until the signal has unwound. No member is touched after the send.
    SignalDispatch guard;
    owner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(m_nCtrlId), code), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CUiWnd::NotifyOwnerEx(NMHDR* hdr, int code) {
    auto* owner = dynamic_cast<CUiWnd*>(m_pParentWnd);
    if (!owner || !owner->GetSafeHwnd()) return 0;
    // The sender's fields are filled here, so the caller sets only what follows the header in a
    // larger structure.
    hdr->hwndFrom = m_hWnd;
    hdr->idFrom = UINT_PTR(m_nCtrlId);
    hdr->code = code;
    SignalDispatch guard;
    return owner->SendMessage(WM_NOTIFY, WPARAM(m_nCtrlId), reinterpret_cast<LPARAM>(hdr));
}

// ---- child controls ----

void CUiWnd::AddControl(int id, std::unique_ptr<CWnd> control) {
    // With two controls of one id, the first answers GetDlgItem.
    control->CreateHandle();
    // Controls with IDC_STATIC are owned but cannot be looked up. The handle is read before the
    // move below empties the pointer.
    if (id != IDC_STATIC && !m_controls.count(id)) m_controls[id] = control->GetSafeHwnd();
    m_ownedControls.push_back(std::move(control));
}

void CUiWnd::BindControl(int id, CWnd* control) {
    if (!control) return;
    control->CreateHandle();
    // Overwrites the entry, unlike AddControl, so a member control takes the id over from the
    // wrapper. The caller keeps ownership.
    m_controls[id] = control->GetSafeHwnd();
}

CWnd* CUiWnd::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : CWnd::FromHandle(it->second);
}

void CUiWnd::SetDlgItemText(int id, const char* text) {
    if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

CString CUiWnd::GetDlgItemText(int id) const {
    CWnd* w = GetDlgItem(id);
    return w ? w->GetWindowText() : CString();
}

int CUiWnd::GetDlgItemText(int id, CString& text) const {
    text = GetDlgItemText(id);
    return text.GetLength();
}

void CUiWnd::SetDlgItemInt(int id, UINT value, BOOL bSigned) {
    CString s;
    if (bSigned)
        s.Format("%d", int(value));
    else
        s.Format("%u", value);
    SetDlgItemText(id, s);
}

UINT CUiWnd::GetDlgItemInt(int id, BOOL* pTranslated, BOOL bSigned) const {
    if (pTranslated) *pTranslated = FALSE;
    CWnd* w = GetDlgItem(id);
    if (!w) return 0;
    QString t = w->GetWindowText().toQString().trimmed();
    bool ok = false;
    long long v = t.toLongLong(&ok);
    // Parsing in 64 bits lets the range be tested before narrowing: "-5" gives 0xFFFFFFFB when
    // signed, but 0 with FALSE when unsigned. As 0 is also a valid value, only pTranslated tells
    // failure apart.
    if (!ok || (!bSigned && v < 0) || v > 0xFFFFFFFFLL || v < -0x80000000LL) return 0;
    if (pTranslated) *pTranslated = TRUE;
    return UINT(v);
}

void CUiWnd::CheckDlgButton(int id, UINT check) {
    if (CWnd* w = GetDlgItem(id)) SetButtonCheck(w->GetWidget(), check);
}

UINT CUiWnd::IsDlgButtonChecked(int id) const {
    CWnd* w = GetDlgItem(id);
    return w ? ButtonCheck(w->GetWidget()) : BST_UNCHECKED;
}

void CUiWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id)
        if (GetDlgItem(id)) CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CUiWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return 0;
}

// ---- geometry ----

void CUiWnd::MoveWindow(int x, int y, int cx, int cy, BOOL) {
    if (!m_widget) return;
    m_widget->setGeometry(x, y, cx, cy);
    if (m_widget->isWindow() && m_widget->isVisible()) platform::FitOnScreen(m_widget);
}

void CUiWnd::GetWindowRect(RECT* r) const {
    if (!r) return;
    *r = RECT{};
    if (!m_widget) return;
    QRect g = m_widget->frameGeometry();
    // A child's geometry is relative to its parent and has to be mapped; a top-level window's is
    // already in screen coordinates and includes the title bar.
    QPoint topLeft = m_widget->isWindow() ? g.topLeft() : m_widget->mapToGlobal(QPoint(0, 0));
    *r = RECT{topLeft.x(), topLeft.y(), topLeft.x() + g.width(), topLeft.y() + g.height()};
}

void CUiWnd::GetClientRect(RECT* r) const {
    if (!r) return;
    *r = RECT{};
    if (m_widget) *r = RECT{0, 0, m_widget->width(), m_widget->height()};
}

void CUiWnd::CenterWindow(CWnd* alternateOwner) {
    if (!m_widget) return;
    QWidget* over = alternateOwner ? alternateOwner->GetWidget() : m_widget->parentWidget();
    QRect area;
    if (over && over->isVisible())
        area = QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isEmpty()) return;
    // A window not shown yet has the size it was given, or else the one it asks for.
    QSize size = m_widget->isVisible() ? m_widget->frameSize()
                 : m_widget->testAttribute(Qt::WA_Resized) ? m_widget->size()
                                                           : m_widget->sizeHint();
    // For a 400 by 300 window over a 1000 by 800 area at 0,0, the centre is 499,399 and the corner
    // lands at 299,249.
    m_widget->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    if (m_widget->isWindow() && m_widget->isVisible()) platform::FitOnScreen(m_widget);
}

void CUiWnd::Invalidate(BOOL) {
    if (m_widget) m_widget->update();
}
