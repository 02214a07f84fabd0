#pragma once
// Waiting as a program's message loop waits: asleep in Qt's event loop between events.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

// Runs the calling thread's event loop until ready(); the limit only guards against a hang.
// The thread sleeps in the loop between looks, so a paused clock sees it wait and an event
// posted to it wakes it at once; the tick bounds each sleep, since ready() may change
// without an event.
inline bool WaitInEventLoop(const std::function<bool()>& ready, int limitMs = 120000) {
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(5);
    bool done;
    while (!(done = ready()) && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done;
}
