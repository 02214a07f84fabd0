#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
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

void FitOnScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const QRect area = AvailableArea(window);
    const QRect frame = window->frameGeometry();
    const QRect fitted = FitInside(frame, area);
    if (fitted == frame) return;
    // The title bar and borders stay as they are: the client area gives up what is missing.
    const QSize shrink = frame.size() - fitted.size();
    if (!shrink.isNull()) {
        const QSize client = window->size() - shrink;
        window->setMinimumSize(window->minimumSize().boundedTo(client));
        window->resize(client);
    }
    // A top-level window is moved by its frame's corner.
    window->move(fitted.topLeft());
}

namespace {
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window) return false;
        switch (event->type()) {
        case QEvent::Show:
            FitOnScreen(window);
            m_frameKnown = window->frameGeometry() != window->geometry();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The window system tells the size of its title bar and borders only once the
            // window is up: fit the whole frame then.
            if (!m_frameKnown && window->isVisible() && window->frameGeometry() != window->geometry()) {
                m_frameKnown = true;
                FitOnScreen(window);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    bool m_frameKnown = false;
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
