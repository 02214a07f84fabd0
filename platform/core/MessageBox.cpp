/*
 * Routes every message box through Show, which tries three ways in turn: a hold on this thread
 * keeps the text for later, an active script records the box and answers it, and otherwise a real
 * Qt box is shown. Script state is shared by all threads under one mutex and nests by saving the
 * outer state on a stack. Holds belong to a thread and nest through a chain of pointers.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QThread>
#include <deque>
#include <mutex>

#include "TitleWidth.h"
#include "Wnd.h"

namespace platform {
namespace {
// What a nested script saves and restores; the mutex and the default caption stay outside it and
// are shared by all levels.
struct ScriptState {
    bool active = false;
    std::deque<int> answers;
    std::function<int(const MessageBoxRecord&)> answerer;
    std::vector<MessageBoxRecord> records;
};
struct Script : ScriptState {
    std::mutex mutex;
    CString defaultCaption = "VARO";
    // The scripts a nested one interrupts, resumed when it ends.
    std::vector<ScriptState> outer;
};
Script& S() {
    static Script s;
    return s;
}

// The answer when nobody can be asked: the consenting button, with MB_OKCANCEL falling under IDOK.
int DefaultAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

// Must run on the GUI thread; exec returns only when the box is closed.
int ShowReal(QWidget* parent, const MessageBoxRecord& r) {
    QMessageBox box(parent);
    box.setWindowTitle(r.caption.toQString());
    box.setText(r.text.toQString());
    switch (r.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (r.type & MB_TYPEMASK) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // The box sizes itself to its text: a short text under a longer caption would leave the
    // title bar too narrow to show the caption beside its buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        // The spacer lies inside the margins, so they are taken off: a title bar needing 300 with
        // margins of 10 each side gives 280.
        const int width = TitleBarWidth(&box, r.caption.toQString()) - margins.left() - margins.right();
        // A row of its own across all columns, without height, widens the box and leaves the rest
        // of its layout in place.
        grid->addItem(new QSpacerItem(qMax(width, 0), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    default: return IDCANCEL;
    }
}

// The innermost hold on this thread, or null.
thread_local HeldMessageBoxes* t_held = nullptr;

int Show(CWnd* parent, const char* text, const char* caption, UINT type) {
    // Comes before the script, so a held box is neither recorded nor uses up a queued answer until
    // it is released.
    if (HeldMessageBoxes::HoldIfHolding(text, type)) return IDOK;
    MessageBoxRecord r{CString(text), CString(caption ? caption : ""), type};
    Script& s = S();
    {
        std::unique_lock lock(s.mutex);
        // Filled in before recording, so the records show the caption a user would see.
        if (r.caption.IsEmpty()) r.caption = s.defaultCaption;
        if (s.active) {
            s.records.push_back(r);
            // Queued answers are used first, once each; then the answerer is asked, and without
            // one the default answer is given.
            if (!s.answers.empty()) {
                int a = s.answers.front();
                s.answers.pop_front();
                return a;
            }
            // Copied and called without the lock, so the answerer may itself use the script or
            // show another box.
            auto answerer = s.answerer;
            lock.unlock();
            return answerer ? answerer(r) : DefaultAnswer(type);
        }
    }
    QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
    auto* app = QCoreApplication::instance();
    // A program without a QApplication cannot show widgets and gets the default answer.
    if (!app || !qobject_cast<QApplication*>(app)) return DefaultAnswer(type);
    if (QThread::currentThread() == app->thread()) return ShowReal(parentWidget, r);
    // Widgets live on the GUI thread: show it there and wait for the answer.
    int answer = IDCANCEL;
    // The references stay valid because this thread blocks until the box is answered. On the GUI
    // thread itself such a call would deadlock, hence the test above.
    QMetaObject::invokeMethod(app, [&] { answer = ShowReal(parentWidget, r); }, Qt::BlockingQueuedConnection);
    return answer;
}
}  // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    std::lock_guard lock(S().mutex);
    // Copies only the ScriptState part. With no script running, that is an inactive state, and
    // restoring it brings the real boxes back.
    S().outer.push_back(static_cast<ScriptState&>(S()));
    S().active = true;
    S().answers.clear();
    S().records.clear();
    S().answerer = nullptr;
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    std::lock_guard lock(S().mutex);
    if (S().outer.empty()) return;
    // Takes the state saved last, so scripts must end in the reverse order of their making. This
    // script's records go with it; read them before.
    static_cast<ScriptState&>(S()) = std::move(S().outer.back());
    S().outer.pop_back();
}

void ScriptedMessageBoxes::QueueAnswer(int answer) {
    std::lock_guard lock(S().mutex);
    S().answers.push_back(answer);
}

void ScriptedMessageBoxes::SetAnswerer(std::function<int(const MessageBoxRecord&)> answerer) {
    std::lock_guard lock(S().mutex);
    S().answerer = std::move(answerer);
}

std::vector<MessageBoxRecord> ScriptedMessageBoxes::Records() const {
    std::lock_guard lock(S().mutex);
    return S().records;
}

CString ScriptedMessageBoxes::LastText() const {
    std::lock_guard lock(S().mutex);
    return S().records.empty() ? CString() : S().records.back().text;
}

int ScriptedMessageBoxes::Count() const {
    std::lock_guard lock(S().mutex);
    return int(S().records.size());
}

// Forgets the records only; queued answers and the answerer stay.
void ScriptedMessageBoxes::Clear() {
    std::lock_guard lock(S().mutex);
    S().records.clear();
}

HeldMessageBoxes::HeldMessageBoxes() : m_outer(t_held) { t_held = this; }

bool HeldMessageBoxes::HoldIfHolding(const char* text, UINT type) {
    // Only a box with a lone OK button can be held, since its answer is known beforehand; icon
    // bits do not matter.
    if (!t_held || (type & MB_TYPEMASK) != MB_OK) return false;
    // Caption and type are not kept.
    t_held->m_texts.emplace_back(text ? text : "");
    return true;
}

HeldMessageBoxes::~HeldMessageBoxes() {
    // After Release the hold is already unlinked, and an outer one may be current.
    if (t_held == this) t_held = m_outer;
}

CString HeldMessageBoxes::Text() const {
    CString text;
    for (const CString& held : m_texts) {
        if (!text.IsEmpty()) text += "\n";
        text += held;
    }
    return text;
}

// The hold is unlinked before the texts are shown, or they would be held here again; an enclosing
// hold gets them first.
void HeldMessageBoxes::Release() {
    if (t_held == this) t_held = m_outer;
    // Moved out so that a second Release shows nothing twice.
    auto texts = std::move(m_texts);
    m_texts.clear();
    for (const CString& held : texts) AfxMessageBox(held);
}

void SetDefaultMessageBoxCaption(const char* caption) {
    std::lock_guard lock(S().mutex);
    S().defaultCaption = caption ? caption : "";
}
}  // namespace platform

// The third argument is ignored, and the null caption selects the default one.
int AfxMessageBox(const char* text, UINT type, UINT) { return platform::Show(nullptr, text, nullptr, type); }

int MessageBox(CWnd* parent, const char* text, const char* caption, UINT type) {
    return platform::Show(parent, text, caption, type);
}
