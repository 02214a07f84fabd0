/*
 * Checks the packet trace window: how lines reach it, how it scrolls, and what it writes to disk.
 * SendTraceLine only posts a line, so a test has to let the posted messages be handled, with
 * DrainPosted or PumpUntil, before it looks at the window. The window collects lines whether it is
 * shown or hidden, and writes them to one file when closed and to another when destroyed. Both
 * files land in the host's work folder, where ReadFile picks them up.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <thread>

#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "dialogs/TraceDlg.h"
#include "engine/PacketTrace.h"
#include "engine/SabrelText.h"
#include "ui/ListBox.h"

namespace {
struct TraceDlgFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(host.Create()); }
    CTraceDlg& Dlg() { return *host.Engine().GetTraceDlg(); }
    // An absent file reads as "<missing>", which keeps it apart from a file that was written
    // empty.
    QByteArray ReadFile(const char* name) {
        QFile f(host.workDir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(TraceDlgFixture, LinesCollectedWhileHiddenAreThereWhenShown) {
    SendTraceLine("one");
    SendTraceLine("two");
    EXPECT_TRUE(DrainPosted());
    // The window is shown only after both lines were handled, so they must have been kept while it
    // was hidden.
    host.protocol.SetTrace(1);
    EXPECT_EQ(Dlg().GetLines(), (std::vector<CString>{"one", "two"}));
    EXPECT_EQ(Dlg().GetScrollPosition(), 2);
}

// The list scrolls to its last line when shown, and follows new lines while shown.
TEST_F(TraceDlgFixture, TheLastLineIsInViewWhenShownAndWhileLinesCome) {
    for (int i = 0; i < 300; ++i) SendTraceLine(CString::Formatted("hidden %d", i));
    EXPECT_TRUE(DrainPosted());
    host.protocol.SetTrace(1);
    EXPECT_TRUE(DrainPosted());
    auto* list = static_cast<CListBox*>(Dlg().GetDlgItem(CTraceDlg::IDC_TRACE_LIST));
    ASSERT_NE(list, nullptr);
    // The top row depends on how many rows fit in the window, so the bound is loose: with 300
    // lines, a top index above 200 means that the end is in view.
    EXPECT_GT(list->GetTopIndex(), 200) << "the window opened far from its last line";
    EXPECT_EQ(Dlg().GetScrollPosition(), 300);

    for (int i = 0; i < 300; ++i) SendTraceLine(CString::Formatted("shown %d", i));
    EXPECT_TRUE(DrainPosted());
    // There are 600 lines now. A list that had stayed where it was would still have its top row
    // below 300.
    EXPECT_GT(list->GetTopIndex(), 500) << "the shown window did not follow its lines";
    EXPECT_EQ(Dlg().GetScrollPosition(), 600);
}

TEST_F(TraceDlgFixture, CloseHidesAndWritesTheCloseFileWindowMenuCloseWritesNothing) {
    host.protocol.SetTrace(1);
    SendTraceLine("[PROGRAM Number LOG ON State Request]==>");
    SendTraceLine("20  09  ");
    EXPECT_TRUE(DrainPosted());
    // The window menu's close takes another path than OnClose: both hide the window, but this one
    // leaves no file.
    Dlg().OnSysCommand(0xF060, 0);
    EXPECT_FALSE(Dlg().IsShown());
    EXPECT_EQ(host.protocol.IsOpenedTraceDlg(), 0);
    EXPECT_EQ(ReadFile(CTraceDlg::kCloseFileName), "<missing>");

    // Shown again, so that OnClose has a visible window to hide.
    host.protocol.SetTrace(1);
    Dlg().OnClose();
    EXPECT_FALSE(Dlg().IsShown());
    EXPECT_EQ(host.protocol.IsOpenedTraceDlg(), 0);
    EXPECT_EQ(ReadFile(CTraceDlg::kCloseFileName), "[PROGRAM Number LOG ON State Request]==>\r\n20  09  \r\n");
    EXPECT_EQ(Dlg().GetLines().size(), 2u) << "hiding keeps the lines";
}

TEST_F(TraceDlgFixture, ClearEmptiesTheListAndALaterCloseWritesAnEmptyFile) {
    SendTraceLine("x");
    EXPECT_TRUE(DrainPosted());
    Dlg().OnClear();
    EXPECT_TRUE(Dlg().GetLines().empty());
    EXPECT_EQ(Dlg().GetScrollPosition(), 0);
    // The window was never shown in this test; OnClose writes the file all the same, here with no
    // lines.
    Dlg().OnClose();
    EXPECT_EQ(ReadFile(CTraceDlg::kCloseFileName), "");
}

TEST_F(TraceDlgFixture, DestroyingTheWindowWritesTheDestroyFile) {
    SendTraceLine("last words");
    EXPECT_TRUE(DrainPosted());
    EXPECT_TRUE(Dlg().DestroyWindow());
    // Destroying writes to a file name of its own, so it does not replace what a close wrote.
    EXPECT_EQ(ReadFile(CTraceDlg::kDestroyFileName), "last words\r\n");
}

TEST_F(TraceDlgFixture, UnwritableTraceFileShowsTheCannotOpenTextAndStillHides) {
    // A folder in the file's place cannot be opened for writing, not even by root.
    ASSERT_TRUE(QDir(host.workDir.path()).mkdir(CTraceDlg::kCloseFileName));
    host.protocol.SetTrace(1);
    Dlg().OnClose();
    EXPECT_FALSE(Dlg().IsShown());
    // The failure is told to the operator, but it must not keep the window open.
    EXPECT_EQ(boxes.LastText(), SabrelText("#:error_message_cannot_open_file"));
}

// A link in the file's place is not followed: the file it names keeps its text and mode.
TEST_F(TraceDlgFixture, ALinkInTheTraceFilesPlaceIsNotWrittenThrough) {
    const QString own = QDir(host.workDir.path()).filePath("own.txt");
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine\n");
    }
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // Read back and not taken from the flags set above, since Qt may report further flags for the
    // current user.
    const QFileDevice::Permissions before = QFile::permissions(own);
    ASSERT_TRUE(QFile::link(own, QDir(host.workDir.path()).filePath(CTraceDlg::kCloseFileName)));
    SendTraceLine("a line");
    ASSERT_TRUE(DrainPosted());
    Dlg().OnClose();
    EXPECT_FALSE(Dlg().IsShown());
    // The link counts as a file that cannot be opened, so the operator sees the same message as
    // for a folder in its place.
    EXPECT_EQ(boxes.LastText(), SabrelText("#:error_message_cannot_open_file"));
    EXPECT_EQ(ReadFile("own.txt"), "mine\n");
    EXPECT_EQ(QFile::permissions(own), before);
}

// A reader thread's trace line must not wait for a UI thread that is itself
// waiting for the reader (closing a serial link joins its reader).
TEST_F(TraceDlgFixture, WorkerLinesNeverWaitForTheWindowAndKeepTheirOrder) {
    std::thread reader([] {
        for (int i = 0; i < 200; ++i) SendTraceLine(CString::Formatted("line %d", i));
    });
    // If SendTraceLine waited for the window, the reader would wait for this thread and this
    // thread for the reader, and the test would hang here.
    reader.join();  // blocks this thread without handling any message
    // The lines are handled only now. The exact count also keeps the indexing below within range.
    ASSERT_TRUE(PumpUntil([&] { return Dlg().GetLines().size() == 200; }));
    auto lines = Dlg().GetLines();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(lines[size_t(i)], CString::Formatted("line %d", i));
}
