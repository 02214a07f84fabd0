/*
 * Turns a help call into a window with a topic list and a text pane. WinHelp records the request,
 * then closes the viewer or has Show make the single viewer if needed and pass the request to
 * Open. Open rereads the file, looks up the keyword and fills the window, whose widgets are built
 * once and later found by object name. m_shown is an index into m_topics, so whoever replaces the
 * topics must set it anew.
 */
#include "HelpViewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "WindowPlacement.h"
#include "core/Paths.h"

namespace platform {
namespace {
HelpRequest g_last;

bool IsListEntry(const QString& line) { return line.startsWith("- ") || line.startsWith("* "); }

// The lines of a paragraph run together, so that the viewer wraps them to its width; a
// blank line ends a paragraph, and a list entry ("- ") starts a line of its own.
QString Paragraphs(const QStringList& lines) {
    // The lines "Press", "Save.", "", "- one", "- two" become "Press Save.", a blank line, then
    // the two entries on lines of their own.
    QString text;
    bool blank = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            // Leading blank lines are ignored, several in a row count as one, and trailing ones
            // add nothing, since the break is written only before the next text.
            blank = !text.isEmpty();
            continue;
        }
        if (!text.isEmpty()) text += blank ? "\n\n" : IsListEntry(line) ? "\n" : " ";
        text += line;
        blank = false;
    }
    return text;
}
}

std::vector<HelpTopic> ReadHelpFile(const char* path) {
    std::vector<HelpTopic> topics;
    QFile f(QString::fromUtf8(path ? path : ""));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return topics;
    QStringList body;
    // Gives the collected lines to the latest topic. Lines ahead of the first heading have no
    // topic and are dropped.
    auto flush = [&] {
        if (!topics.empty()) topics.back().text = CString(Paragraphs(body));
        body.clear();
    };
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        if (line.endsWith('\n')) line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        // The space is part of the mark: "## Notes" or "#Notes" stays ordinary text.
        if (line.startsWith("# ")) {
            flush();
            topics.push_back({CString(line.mid(2).trimmed()), CString()});
        } else {
            body << line;
        }
    }
    // No heading follows the last topic, so its text is stored here.
    flush();
    return topics;
}

// Two passes let an exact match late in the file beat an earlier partial one: with "Open file" and
// "Open", the keyword "open" gives 1, while "fil" gives 0. An empty keyword is turned away first,
// because every topic contains it.
int FindHelpTopic(const std::vector<HelpTopic>& topics, const char* keyword) {
    QString k = QString::fromUtf8(keyword ? keyword : "").trimmed();
    if (k.isEmpty()) return -1;
    for (size_t i = 0; i < topics.size(); ++i)
        if (QString::compare(topics[i].keyword.toQString(), k, Qt::CaseInsensitive) == 0) return int(i);
    for (size_t i = 0; i < topics.size(); ++i)
        if (topics[i].keyword.toQString().contains(k, Qt::CaseInsensitive)) return int(i);
    return -1;
}

HelpRequest LastHelpRequest() { return g_last; }

namespace detail {
void RecordHelpRequest(const HelpRequest& r) { g_last = r; }
}  // namespace detail

}  // namespace platform

namespace {
// Closed by HELP_QUIT, its Close button or the end of the message loop.
CHelpViewer* g_viewer = nullptr;
}  // namespace

CHelpViewer* CHelpViewer::Current() { return g_viewer; }

CHelpViewer* CHelpViewer::Show(CWnd* owner, const char* file, const char* keyword) {
    if (!g_viewer) g_viewer = new CHelpViewer;
    g_viewer->Open(owner, file, keyword);
    return g_viewer;
}

// The global is cleared before the viewer is deleted at the end of the scope, so Current gives
// null during its destruction. With no viewer open this does nothing.
void CHelpViewer::CloseCurrent() {
    std::unique_ptr<CHelpViewer> viewer(g_viewer);
    g_viewer = nullptr;
}

void CHelpViewer::Open(CWnd* owner, const char* file, const char* keyword) {
    m_topics = platform::ReadHelpFile(file);
    m_keyword = keyword ? keyword : "";
    int index = platform::FindHelpTopic(m_topics, keyword);
    m_found = index >= 0;
    // Built for the first request only; later ones reuse the window and keep its first owner.
    if (!GetWidget()) {
        QWidget* ownerWidget = owner && owner->GetWidget() ? owner->GetWidget()->window() : nullptr;
        auto* w = new QWidget(ownerWidget, Qt::Window);
        w->resize(640, 440);
        platform::KeepOnScreen(w);
        auto* lay = new QVBoxLayout(w);
        auto* row = new QHBoxLayout;
        auto* list = new QListWidget(w);
        list->setObjectName("varoTopics");
        list->setMaximumWidth(220);
        auto* text = new QTextBrowser(w);
        text->setObjectName("varoText");
        row->addWidget(list);
        row->addWidget(text, 1);
        lay->addLayout(row, 1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, w);
        lay->addWidget(buttons);
        AttachWidget(w, true);
        CreateHandle();
        QObject::connect(list, &QListWidget::currentRowChanged, Life(), [this](int r) { ShowTopic(r); });
        // Runs inside a signal from a child of the window, so the window is only hidden here.
        // Deleting the viewer waits for the event loop.
        auto close = [w] {
            w->hide();
            QTimer::singleShot(0, qApp, [] { CHelpViewer::CloseCurrent(); });
        };
        QObject::connect(buttons, &QDialogButtonBox::rejected, Life(), close);
        // Escape closes the help as it closes a dialog, wherever the focus is in it.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), w);
        escape->setContext(Qt::WindowShortcut);
        QObject::connect(escape, &QShortcut::activated, Life(), close);
    }
    QWidget* w = GetWidget();
    w->setWindowTitle("Help - " + QFileInfo(QString::fromUtf8(file ? file : "")).fileName());
    auto* list = w->findChild<QListWidget*>("varoTopics");
    // Keeps clearing and filling the list from calling ShowTopic through currentRowChanged.
    list->blockSignals(true);
    list->clear();
    for (const auto& t : m_topics) list->addItem(t.keyword.toQString());
    list->blockSignals(false);
    if (index >= 0) {
        list->setCurrentRow(index);
        // Called directly so that the text does not depend on the list reporting a changed row.
        ShowTopic(index);
    } else {
        // The old index belonged to the former topics; -1 makes TopicText return an empty string.
        m_shown = -1;
        auto* text = w->findChild<QTextBrowser*>("varoText");
        QString note = m_topics.empty() ? QString("The help file could not be read.")
                                        : QString("No help topic was found for \"%1\". Choose a topic from the list.")
                                              .arg(m_keyword.toQString());
        text->setPlainText(note);
    }
    w->show();
    w->raise();
}

void CHelpViewer::ShowTopic(int index) {
    // The list reports row -1 when nothing is selected, and the text then stays as it is.
    if (index < 0 || index >= int(m_topics.size()) || !GetWidget()) return;
    m_shown = index;
    auto* text = GetWidget()->findChild<QTextBrowser*>("varoText");
    text->setPlainText(m_topics[size_t(index)].keyword.toQString() + "\n\n" + m_topics[size_t(index)].text.toQString());
}

CString CHelpViewer::TopicText() const {
    return (m_shown >= 0 && m_shown < int(m_topics.size())) ? m_topics[size_t(m_shown)].text : CString();
}

BOOL WinHelp(HWND hWnd, const char* helpFile, UINT command, UINT_PTR data) {
    platform::HelpRequest r;
    r.file = helpFile;
    r.command = command;
    // Only HELP_KEY carries a string pointer in data; for other commands the value must not be
    // read as one.
    if (command == HELP_KEY && data) r.keyword = reinterpret_cast<const char*>(data);
    // Recorded before anything is done, so HELP_QUIT and unreadable files are noted too, with the
    // path as the caller gave it.
    platform::detail::RecordHelpRequest(r);
    if (command == HELP_QUIT) {
        CHelpViewer::CloseCurrent();
        return TRUE;
    }
    CString path = platform::MapPath(helpFile);
    // Commands other than HELP_KEY pass no keyword, which leaves the reader at the list of topics.
    CHelpViewer::Show(CWnd::FromHandle(hWnd), path, command == HELP_KEY ? r.keyword.c_str() : nullptr);
    return TRUE;
}
