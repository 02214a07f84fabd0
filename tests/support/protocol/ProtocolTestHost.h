#pragma once
// A host program for Sabrel's tests: an application object with a main window that
// records every message Sabrel posts to it, taking over the reply arrays they carry.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/WinApp.h"
#include "core/Wnd.h"
#include "engine/Protocol.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"

struct PostedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<CReplyArray> array;  // the array the message carried, if any

    std::vector<DWORD> Values() const { return array ? array->vec() : std::vector<DWORD>(); }
};

class CRecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        PostedMessage m{message, wParam, lParam, nullptr};
        const bool carriesArray =
            lParam != 0 && (message == WM_PROTOCOL_REPLY || message == WM_PROTOCOL_WRITE_ACK ||
                            message == WM_PROTOCOL_LOGON_EVENT);
        if (carriesArray) m.array.reset(reinterpret_cast<CReplyArray*>(lParam));
        messages.push_back(std::move(m));
        return 0;
    }
    std::vector<PostedMessage> Take(UINT message) const {
        std::vector<PostedMessage> out;
        for (const auto& m : messages)
            if (m.message == message) out.push_back(m);
        return out;
    }
    std::vector<PostedMessage> messages;
};

// Runs the event loop until ready(); the limit only guards against a hang.
inline bool PumpUntil(const std::function<bool()>& ready, int timeoutMs = 120000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        platform::ProcessSentMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Pumps until the window has had message with wParam; the first such goes to out.
inline bool WaitForPosted(const CRecordingWnd& wnd, UINT message, WPARAM wParam, PostedMessage* out = nullptr) {
    size_t seen = 0;
    return PumpUntil([&] {
        for (; seen < wnd.messages.size(); ++seen) {
            const auto& m = wnd.messages[seen];
            if (m.message == message && m.wParam == wParam) {
                if (out) *out = m;
                return true;
            }
        }
        return false;
    });
}

// Handles every event posted so far and whatever those post in turn, until a whole
// round handles nothing more and idle (when given: the far side has nothing left in
// hand) holds. The way to see that nothing more came without waiting a fixed time;
// the bound only guards against a test that never comes to rest.
inline bool DrainPosted(const std::function<bool()>& idle = {}, int timeoutMs = 120000) {
    struct Counter : QObject {
        bool eventFilter(QObject*, QEvent*) override {
            ++handled;
            return false;
        }
        unsigned long handled = 0;
    };
    static const QEvent::Type kMarkerType = QEvent::Type(QEvent::registerEventType());
    struct Marker : QObject {
        bool event(QEvent* e) override {
            if (e->type() != kMarkerType) return QObject::event(e);
            reached = true;
            return true;
        }
        bool reached = false;
    };
    Counter counter;
    Marker marker;
    QCoreApplication::instance()->installEventFilter(&counter);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool rest = false;
    while (!rest && std::chrono::steady_clock::now() < deadline) {
        if (idle && !idle()) {
            QCoreApplication::processEvents();
            platform::ProcessSentMessages();
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // leaves the far side the processor
            continue;
        }
        // Everything posted before the marker has been handled once the marker is.
        const unsigned long before = counter.handled;
        marker.reached = false;
        QCoreApplication::postEvent(&marker, new QEvent(kMarkerType), Qt::LowEventPriority);
        while (!marker.reached && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            platform::ProcessSentMessages();
        }
        rest = marker.reached && counter.handled == before + 1 && (!idle || idle());
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return rest;
}

// The host: application object, recording main window, protocol object, and a
// private current folder for the trace files.
class ProtocolTestHost {
public:
    ProtocolTestHost() : app("SabrelTestHost") {
        previousDir = QDir::currentPath();
        QDir::setCurrent(workDir.path());
        mainWnd.CreateHandle();
        app.m_pMainWnd = &mainWnd;
    }
    ~ProtocolTestHost() {
        CProtocolEngine::DestroyInstance();
        QDir::setCurrent(previousDir);
    }
    int Create() { return protocol.Create(&app); }
    CProtocolEngine& Engine() { return *CProtocolEngine::Get(); }

    QTemporaryDir workDir;
    QString previousDir;
    CWinApp app;
    CRecordingWnd mainWnd;
    CProtocol protocol;
};
