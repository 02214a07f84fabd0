#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

QRect AvailableArea(const QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect FitInside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(area.size()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

QRect FitClientInside(const QRect& client, const QMargins& frame, const QRect& area) {
    const bool drawn = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    const QMargins borders = drawn ? frame : QMargins();
    const QRect fitted = FitInside(client.marginsAdded(borders), area).marginsRemoved(borders);
    return QRect(fitted.topLeft(), fitted.size().expandedTo(QSize(0, 0)));
}

namespace {
// Asked of the window itself: the widget keeps a copy that a late frame leaves stale.
QMargins FrameMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}
}  // namespace

void FitOnScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const QRect client = window->geometry();
    const QRect fitted = FitClientInside(client, FrameMargins(window), AvailableArea(window));
    if (fitted == client) return;
    // The title bar and borders stay as they are: the client area gives up what is missing.
    if (fitted.size() != client.size()) window->setMinimumSize(window->minimumSize().boundedTo(fitted.size()));
    // Placed by its client area, which the window system leaves where it is put (a move
    // goes by the widget's copy of the frame, which may be stale).
    const bool sized = window->testAttribute(Qt::WA_Resized);
    window->setGeometry(fitted);
    // Only moved, it still takes the size its contents ask for when next shown.
    if (fitted.size() == client.size()) window->setAttribute(Qt::WA_Resized, sized);
}

namespace {
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Of its window, only the exposure: the rest comes to the widget as well.
        if (watched != m_window && event->type() != QEvent::Expose) return false;
        switch (event->type()) {
        case QEvent::Show:
            // Its window's first exposure follows the window system's framing of it.
            if (QWindow* handle = m_window->windowHandle(); handle && handle != m_handle) {
                m_handle = handle;
                handle->installEventFilter(this);
            }
            Fit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!event->spontaneous()) {
                m_requested = m_window->geometry();
                break;
            }
            // A place asked for before the window was up may be taken only after the window
            // system has placed the window itself, and then with its frame.
            if (m_window->isVisible() && m_window->geometry() == m_requested) {
                Fit();
                break;
            }
            [[fallthrough]];
        case QEvent::WindowActivate:
        case QEvent::Expose:
            // The window system tells its title bar and borders once the window is up, with
            // no event of their own: the whole frame is fitted when they are first seen.
            if (m_window->isVisible() && FrameMargins(m_window) != m_fitted) Fit();
            break;
        default: break;
        }
        return false;
    }

private:
    void Fit() {
        m_fitted = FrameMargins(m_window);
        FitOnScreen(m_window);
    }

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    QMargins m_fitted;
    // Where the program (or the fitting) last put the window.
    QRect m_requested;
};
}  // namespace

void KeepOnScreen(QWidget* window) {
    if (window) window->installEventFilter(new ScreenKeeper(window));
}

QPoint NextCascadePosition(int& step, const QSize& child, const QSize& workspace, int stepPixels) {
    QPoint at(step * stepPixels, step * stepPixels);
    if (step > 0 && (at.x() + child.width() > workspace.width() || at.y() + child.height() > workspace.height())) {
        step = 0;
        at = QPoint(0, 0);
    }
    ++step;
    return at;
}

}  // namespace platform
