/*
 * Gives CWnd its handles, posted and sent messages, timers, and the window calls that act on an
 * attached Qt widget. CreateHandle enters a MessageSink, a QObject of the creating thread, in a
 * handle table guarded by g_windowsMutex. Posted messages and timer ticks reach WindowProc through
 * that sink. A message sent from another thread goes into the owning thread's ThreadQueue, and the
 * sender handles its own incoming messages while it waits. Where these locks nest, g_windowsMutex
 * is taken before g_queuesMutex or a queue's mutex. CreateHandle must run on the thread that is to
 * handle the messages.
 */
#include "Wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "ClockTimers.h"
#include "Sync.h"

namespace platform::detail {

struct ThreadQueue;

// One message sent across threads; the sender waits until the state is Done.
struct SentMessage {
    // The state only moves forward. SendImpl may take a message back while it is Pending; from
    // Running on, the handler may be using lParam, which can point into the sender's stack.
    enum State { Pending, Running, Done };
    HWND target = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    State state = Pending;  // guarded by the target queue's mutex
    // The queue the sender sleeps on, not the one this message sits in; ProcessSentMessages wakes
    // it after setting Done.
    std::shared_ptr<ThreadQueue> sender;
};

// Per thread: the messages other threads sent to this thread's windows.
struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<SentMessage>> sent;
    unsigned generation = 0;  // bumped by every wake-up so waiters re-check
};

namespace {
std::mutex g_queuesMutex;
// Weak, so a queue goes away with its last user; WakeWaiters skips the expired entries.
std::vector<std::weak_ptr<ThreadQueue>> g_queues;

std::shared_ptr<ThreadQueue> CurrentQueue() {
    thread_local std::shared_ptr<ThreadQueue> queue = [] {
        auto q = std::make_shared<ThreadQueue>();
        std::lock_guard lock(g_queuesMutex);
        std::erase_if(g_queues, [](const auto& w) { return w.expired(); });
        g_queues.push_back(q);
        return q;
    }();
    return queue;
}

// The bump happens under the mutex that a waiter holds while it compares generations, so it cannot
// slip in between that comparison and the sleep and be lost.
void Wake(ThreadQueue& q) {
    {
        std::lock_guard lock(q.mutex);
        ++q.generation;
    }
    q.wake.notify_all();
}

const QEvent::Type kPostedType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kWakeType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type kClockTickType = QEvent::Type(QEvent::registerEventType());

// A tick of a clock timer, for the timer as it ran when the tick was posted.
class ClockTickEvent : public QEvent {
public:
    ClockTickEvent(UINT_PTR id, std::uint64_t serial) : QEvent(kClockTickType), id(id), serial(serial) {}
    UINT_PTR id;
    std::uint64_t serial;
};

// Counts living PostedEvent objects, so a message being handled is still included until its event
// is deleted.
std::atomic<int> g_postedWaiting{0};
std::atomic<void (*)()> g_beforePosted{nullptr};

class PostedEvent : public QEvent {
public:
    PostedEvent(UINT m, WPARAM w, LPARAM l, void* owned, void (*deleter)(void*))
        : QEvent(kPostedType), message(m), wParam(w), lParam(l), owned(owned), deleter(deleter) {
        ++g_postedWaiting;
    }
    // Frees the payload only when it was never handed over, for example when Qt drops the queued
    // events of a deleted sink; event() clears owned before it dispatches.
    ~PostedEvent() override {
        --g_postedWaiting;
        if (owned && deleter) deleter(owned);
    }
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    void* owned;
    void (*deleter)(void*);
};

std::mutex g_windowsMutex;
// Another thread may use a sink found here only while it holds g_windowsMutex, because the
// window's thread can delete the sink once its entry is gone.
std::unordered_map<std::uintptr_t, MessageSink*> g_windows;
// Starts at 1, so a null handle matches no window, and counts up, so a stale handle is not
// mistaken for a newer window.
std::uintptr_t g_nextHandle = 1;

std::uintptr_t Id(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }
}  // namespace

// Separate from CWnd so that it can outlive it: DestroyHandle clears wnd, and the sink can then
// stay until a running handler has returned.
class MessageSink : public QObject {
public:
    MessageSink(CWnd* wnd, HWND handle) : wnd(wnd), handle(handle), queue(CurrentQueue()) {}

    bool event(QEvent* e) override {
        if (e->type() == kPostedType) {
            auto* pe = static_cast<PostedEvent*>(e);
            if (auto before = g_beforePosted.load()) before();
            if (!wnd) return true;  // window gone: the event's destructor frees what it carries
            pe->owned = nullptr;   // the handler owns it now
            Dispatch(pe->message, pe->wParam, pe->lParam);
            return true;
        }
        if (e->type() == kWakeType) {
            // The wake event carries no data. If a wait on this thread has already emptied the
            // queue, this call finds nothing to do.
            platform::ProcessSentMessages();
            return true;
        }
        if (e->type() == kClockTickType) {
            auto* tick = static_cast<ClockTickEvent*>(e);
            // A tick can still sit in Qt's queue when its timer is killed or set again, so the
            // serial is checked before WM_TIMER is delivered.
            if (wnd && ClockTimers::Get().TakeTick(handle, tick->id, tick->serial)) Dispatch(WM_TIMER, tick->id, 0);
            return true;
        }
        return QObject::event(e);
    }

    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
        if (!wnd) return 0;
        // WindowProc may destroy its own window. DestroyHandle then sees a depth above 0 and
        // defers the deletion, so the decrement below still touches a living sink; wnd may be null
        // by then.
        ++depth;
        LRESULT r = wnd->WindowProc(message, wParam, lParam);
        --depth;
        return r;
    }

    CWnd* wnd;
    HWND handle;
    std::shared_ptr<ThreadQueue> queue;
    std::map<UINT_PTR, QTimer*> timers;
    int depth = 0;
};

// The caller must hold g_windowsMutex.
MessageSink* FindSinkLocked(HWND h) {
    auto it = g_windows.find(Id(h));
    return it == g_windows.end() ? nullptr : it->second;
}

}  // namespace platform::detail

using namespace platform::detail;

CWnd::CWnd() = default;

CWnd::~CWnd() { DestroyHandle(); }

bool CWnd::CreateHandle() {
    if (m_hWnd) return true;
    std::lock_guard lock(g_windowsMutex);
    HWND h = reinterpret_cast<HWND>(g_nextHandle++);
    auto sink = std::make_unique<MessageSink>(this, h);
    g_windows[Id(h)] = sink.get();
    m_sink = std::move(sink);
    m_hWnd = h;
    return true;
}

void CWnd::DestroyHandle() {
    if (!m_hWnd) return;
    {
        std::lock_guard lock(g_windowsMutex);
        // Leaves the table first, so new posts and sends fail from here on while the rest is taken
        // down.
        g_windows.erase(Id(m_hWnd));
    }
    ClockTimers::Get().KillAll(m_hWnd);
    m_hWnd = nullptr;
    MessageSink* sink = m_sink.release();
    if (!sink) return;
    for (auto& [id, timer] : sink->timers) timer->stop();
    sink->wnd = nullptr;
    // Deleting the sink drops its queued events; a sink that is handling a message
    // right now is deleted once it has returned.
    if (sink->depth > 0)
        sink->deleteLater();
    else if (sink->thread() == QThread::currentThread())
        delete sink;
    else
        sink->deleteLater();
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return 0; }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
    if (!m_sink) return 0;
    ClockTimers::Get().Kill(m_hWnd, id);
    MessageSink* sink = m_sink.get();
    // Runs on the window's thread, which owns the map and the QTimers. A queued call has the sink
    // as its context, so Qt drops it if the sink is deleted first. An existing QTimer is reused:
    // id 5 set to 100 ms and then to 250 ms leaves one timer at 250 ms.
    auto start = [sink, id, elapseMs] {
        QTimer*& timer = sink->timers[id];
        if (!timer) {
            timer = new QTimer(sink);
            QObject::connect(timer, &QTimer::timeout, sink, [sink, id] { sink->Dispatch(WM_TIMER, id, 0); });
        }
        timer->start(int(elapseMs));
    };
    if (sink->thread() == QThread::currentThread())
        start();
    else
        QMetaObject::invokeMethod(sink, start, Qt::QueuedConnection);
    return id;
}

UINT_PTR CWnd::SetClockTimer(UINT_PTR id, UINT elapseMs) {
    if (!m_sink) return 0;
    // Stops a timer of either kind, so an id does not tick from both.
    KillTimer(id);
    const HWND self = m_hWnd;
    // Captures the handle, not the sink, and looks it up at each tick; a window destroyed
    // meanwhile yields false instead of a dangling pointer.
    ClockTimers::Get().Set(self, id, elapseMs, [self, id](std::uint64_t serial) {
        std::lock_guard lock(g_windowsMutex);
        MessageSink* sink = FindSinkLocked(self);
        if (!sink) return false;
        // Qt wakes the window's thread for it: busy with the tick before the clock's waiter sleeps again.
        QCoreApplication::postEvent(sink, new ClockTickEvent(id, serial));
        return true;
    });
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    if (!m_sink) return FALSE;
    const bool clockTimer = ClockTimers::Get().Kill(m_hWnd, id);
    MessageSink* sink = m_sink.get();
    auto stop = [sink, id] {
        auto it = sink->timers.find(id);
        if (it != sink->timers.end()) it->second->stop();
    };
    if (sink->thread() == QThread::currentThread()) {
        // Read before stop(), and by activity rather than presence, because stopped timers stay in
        // the map for reuse.
        bool had = sink->timers.count(id) && sink->timers[id]->isActive();
        stop();
        return had || clockTimer;
    }
    // The outcome is not known yet on this path, so TRUE only means that the stop was queued.
    QMetaObject::invokeMethod(sink, stop, Qt::QueuedConnection);
    return TRUE;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    std::lock_guard lock(g_windowsMutex);
    MessageSink* sink = FindSinkLocked(hWnd);
    return sink ? sink->wnd : nullptr;
}

BOOL IsWindow(HWND hWnd) {
    std::lock_guard lock(g_windowsMutex);
    return FindSinkLocked(hWnd) != nullptr;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::PostMessageWithOwner(hWnd, message, wParam, reinterpret_cast<void*>(lParam), nullptr);
}

namespace platform {

// Takes over object on both outcomes when a deleter is given: the event carries it, or it is freed
// here. Posting under the lock keeps the sink from being deleted between lookup and post.
BOOL PostMessageWithOwner(HWND hWnd, UINT message, WPARAM wParam, void* object, void (*deleter)(void*)) {
    std::unique_lock lock(g_windowsMutex);
    MessageSink* sink = FindSinkLocked(hWnd);
    if (!sink) {
        // Unlocked first because the deleter may itself call window functions, and this mutex is
        // not recursive.
        lock.unlock();
        if (object && deleter) deleter(object);
        return FALSE;
    }
    QCoreApplication::postEvent(sink, new PostedEvent(message, wParam, reinterpret_cast<LPARAM>(object), object,
                                                      deleter));
    return TRUE;
}

int PostedMessagesWaiting() { return g_postedWaiting.load(); }

void SetBeforePostedMessage(void (*hook)()) { g_beforePosted = hook; }

// Handles what was sent to the calling thread's windows, oldest first. No lock is held during the
// dispatch, so a handler may send or wait itself; a nested call simply takes the next message.
void ProcessSentMessages() {
    auto q = CurrentQueue();
    for (;;) {
        std::shared_ptr<SentMessage> m;
        {
            std::lock_guard lock(q->mutex);
            if (q->sent.empty()) return;
            m = q->sent.front();
            q->sent.pop_front();
            m->state = SentMessage::Running;
        }
        MessageSink* sink = nullptr;
        {
            std::lock_guard lock(g_windowsMutex);
            sink = FindSinkLocked(m->target);
        }
        // A target destroyed since the send gives 0, and the message still becomes Done, so the
        // sender is released.
        LRESULT r = sink ? sink->Dispatch(m->message, m->wParam, m->lParam) : 0;
        {
            std::lock_guard lock(q->mutex);
            m->result = r;
            m->state = SentMessage::Done;
        }
        if (m->sender) Wake(*m->sender);
    }
}

// Returns true once ready() holds, false on timeout; a negative timeoutMs waits without limit.
// With the clock at 1000 and timeoutMs 200 the deadline is 1200: at 1150 it waits at most 50 more,
// and at 1200 it asks ready() one last time.
bool WaitPumpingSent(const std::function<bool()>& ready, int timeoutMs) {
    using Steady = std::chrono::steady_clock;
    Clock& clock = GetClock();
    auto q = CurrentQueue();
    const std::int64_t deadline = timeoutMs < 0 ? -1 : clock.NowMs() + timeoutMs;
    for (;;) {
        unsigned seen;
        {
            std::lock_guard lock(q->mutex);
            // Must be read before the queue and ready() are checked: a wake-up arriving after
            // those checks then differs from seen and ends the wait at once.
            seen = q->generation;
        }
        ProcessSentMessages();
        if (ready()) return true;
        int left = -1;
        if (deadline >= 0) {
            const std::int64_t now = clock.NowMs();
            if (now >= deadline) return ready();
            left = int(deadline - now);
        }
        // A bounded slice of real time, so a condition changed without a wake-up is still seen.
        const auto sliceEnd = Steady::now() + std::chrono::milliseconds(50);
        std::unique_lock lock(q->mutex);
        clock.WaitFor(lock, q->wake, left,
                      [&] { return q->generation != seen || !q->sent.empty() || Steady::now() >= sliceEnd; });
    }
}

void WakeWaiters() {
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        // The queues are copied out so that no queue's mutex is taken while g_queuesMutex is held.
        std::lock_guard lock(g_queuesMutex);
        for (auto& w : g_queues)
            if (auto q = w.lock()) queues.push_back(q);
    }
    for (auto& q : queues) Wake(*q);
}

}  // namespace platform

namespace {
// Returns false, leaving result untouched, when the window does not exist or the message was
// withdrawn at the timeout.
bool SendImpl(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result) {
    std::shared_ptr<ThreadQueue> target;
    MessageSink* direct = nullptr;
    auto m = std::make_shared<SentMessage>();
    {
        std::lock_guard lock(g_windowsMutex);
        MessageSink* sink = FindSinkLocked(hWnd);
        if (!sink) return false;
        if (sink->thread() == QThread::currentThread()) {
            direct = sink;
        } else {
            target = sink->queue;
            m->target = hWnd;
            m->message = message;
            m->wParam = wParam;
            m->lParam = lParam;
            m->sender = CurrentQueue();
            {
                std::lock_guard qlock(target->mutex);
                target->sent.push_back(m);
                ++target->generation;
            }
            // The owner's event loop picks the message up; a waiting owner is woken below.
            QCoreApplication::postEvent(sink, new QEvent(kWakeType));
        }
    }
    if (direct) {
        // On the window's own thread this is a plain nested call, and timeoutMs does not apply.
        LRESULT r = direct->Dispatch(message, wParam, lParam);
        if (result) *result = r;
        return true;
    }
    target->wake.notify_all();

    auto done = [&] {
        std::lock_guard lock(target->mutex);
        return m->state == SentMessage::Done;
    };
    // Two threads sending to each other do not deadlock, since each handles the other's message
    // during this wait.
    bool ok = platform::WaitPumpingSent(done, timeoutMs);
    if (!ok) {
        // Withdraw it if the owner has not started on it; once started, its arguments
        // are in use and we must wait for the end.
        {
            std::lock_guard lock(target->mutex);
            if (m->state == SentMessage::Pending) {
                std::erase(target->sent, m);
                return false;
            }
        }
        // The call can therefore outlast timeoutMs and still return true with a real result.
        platform::WaitPumpingSent(done, -1);
    }
    // Needs no lock: done() saw Done under the mutex that also covered the write of result.
    if (result) *result = m->result;
    return true;
}
}  // namespace

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    SendImpl(hWnd, message, wParam, lParam, -1, &r);
    return r;
}

bool SendMessageTimeout(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result) {
    return SendImpl(hWnd, message, wParam, lParam, timeoutMs, result);
}

// ---- the attached widget ----

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_widget) return FALSE;
    BOOL wasDisabled = !m_widget->isEnabled();
    // The return value tells whether the widget was disabled before: disabling an enabled one
    // gives FALSE, and doing it again gives TRUE.
    m_widget->setEnabled(enable != FALSE);
    // Windows this one owns (its dialogs) stay usable, as owned windows do on the
    // system's platform; Qt would disable them with their owner.
    if (!enable && m_widget->isWindow())
        for (QWidget* child : m_widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isWindow()) child->setEnabled(true);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_widget && m_widget->isEnabled(); }

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_widget) return FALSE;
    // Read before the switch, since the result is the earlier visibility and not the new one.
    BOOL was = m_widget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: m_widget->hide(); break;
    case SW_SHOWMAXIMIZED: m_widget->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: m_widget->showMinimized(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (m_widget->isWindow()) m_widget->showNormal(); else m_widget->show();
        break;
    default: m_widget->show(); break;
    }
    return was;
}

BOOL CWnd::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }

namespace {
// The property that holds what a person reads on a child widget, by widget kind.
const char* TextProperty(const QWidget* w) {
    // The first match wins; a QLabel is caught by text, a QGroupBox by title, a QComboBox by
    // currentText.
    for (const char* name : {"text", "title", "plainText", "currentText"})
        if (w->metaObject()->indexOfProperty(name) >= 0) return name;
    return nullptr;
}
}  // namespace

void CWnd::SetWindowText(const char* text) {
    if (!m_widget) return;
    QString t = QString::fromUtf8(text ? text : "");
    // Top-level windows, and children without such a property, use the window title. GetWindowText
    // makes the same choice, so the two must change together.
    const char* prop = m_widget->isWindow() ? nullptr : TextProperty(m_widget);
    if (prop)
        m_widget->setProperty(prop, t);
    else
        m_widget->setWindowTitle(t);
}

CString CWnd::GetWindowText() const {
    if (!m_widget) return CString();
    const char* prop = m_widget->isWindow() ? nullptr : TextProperty(m_widget);
    return CString(prop ? m_widget->property(prop).toString() : m_widget->windowTitle());
}

void CWnd::SetFocus() {
    if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
}
