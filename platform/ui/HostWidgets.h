#pragma once
// The Qt windows behind dialogs and frames: they hand closing, Escape and Enter to the
// owner's messages instead of acting on their own. Layer-internal.
#include <QCloseEvent>
#include <QHideEvent>
#include <functional>
#include <QDialog>
#include <QMainWindow>
#include <QMdiSubWindow>

#include "ControlFactory.h"
#include "UiWnd.h"
#include "WindowPlacement.h"

namespace platform::detail {

// Asks the owner to close (WM_SYSCOMMAND SC_CLOSE) unless the owner itself is closing.
inline void RouteClose(CUiWnd* owner, QCloseEvent* e) {
    if (!owner || owner->IsEnding() || !owner->GetSafeHwnd()) {
        e->accept();
        return;
    }
    e->ignore();
    SignalDispatch guard;
    owner->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

// The window a top-level dialog belongs to: its parent's, else the main window's.
QWidget* OwnerWidget(CWnd* parent);

// Ends a dialog's or sheet's window: a modal one leaves its loop with the result, a
// modeless one is only hidden.
void EndHost(QWidget* host, bool modal, int result);

class DialogHost : public QDialog {
public:
    DialogHost(CUiWnd* owner, QWidget* parent) : QDialog(parent), m_owner(owner) { platform::KeepOnScreen(this); }
    void reject() override { Command(IDCANCEL); }
    void accept() override { Command(IDOK); }
    void Detach() { m_owner = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override { RouteClose(m_owner, e); }
    void changeEvent(QEvent* e) override {
        QDialog::changeEvent(e);
        if (e->type() == QEvent::WindowTitleChange && property(kFitsCaption).toBool()) FitCaptionWidth(this, windowTitle());
    }

private:
    void Command(int id) {
        if (!m_owner || !m_owner->GetSafeHwnd()) return QDialog::reject();
        SignalDispatch guard;
        m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), 0);
    }
    CUiWnd* m_owner;
};

class FrameHost : public QMainWindow {
public:
    FrameHost(CUiWnd* owner, QWidget* parent) : QMainWindow(parent), m_owner(owner) { platform::KeepOnScreen(this); }
    void Detach() { m_owner = nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override { RouteClose(m_owner, e); }

private:
    CUiWnd* m_owner;
};

class MdiChildHost : public QMdiSubWindow {
public:
    explicit MdiChildHost(CUiWnd* owner) : m_owner(owner) {}
    void Detach() {
        m_owner = nullptr;
        m_onHidden = nullptr;
    }
    // Runs when the window itself is hidden (not when its frame is), and when it goes.
    void OnHidden(std::function<void()> onHidden) { m_onHidden = std::move(onHidden); }
    // The window is about to go: what follows it is told now, not once the area hears of it.
    void Going() {
        if (m_onHidden && !isHidden()) m_onHidden();
        Detach();
    }

protected:
    void closeEvent(QCloseEvent* e) override { RouteClose(m_owner, e); }
    void hideEvent(QHideEvent* e) override {
        QMdiSubWindow::hideEvent(e);
        if (m_onHidden && isHidden()) m_onHidden();
    }

private:
    CUiWnd* m_owner;
    std::function<void()> m_onHidden;
};

}  // namespace platform::detail
