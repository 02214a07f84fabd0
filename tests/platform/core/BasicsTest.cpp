// Text, arrays, profile, paths, and message boxes scripted and real.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

#include "core/CString.h"
#include "core/Collections.h"
#include "core/MessageBox.h"
#include "core/Paths.h"
#include "core/Profile.h"
#include "core/WinApp.h"

// Checks the basic classes by their results and by what they leave behind. Profile values are
// written through one object and read back through another, so they must have passed through
// storage. A script object answers message boxes while it lives, and a holder placed over it keeps
// information boxes back but lets questions through. The last test has no script, so its boxes are
// real and run their own modal loop, which needs a running QApplication.
TEST(Text, FormatAndSlices) {
    CString s;
    s.Format("[PROGRAM Number %s]==>", "105");
    EXPECT_EQ(s, "[PROGRAM Number 105]==>");
    EXPECT_EQ(s.Mid(1, 7), "PROGRAM");
    EXPECT_EQ(s.Right(3), "==>");
    // A length past the end is cut to the text, and a start past the end gives an empty string.
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Mid(100), "");
    // The bracket is at 0, PROGRAM at 1 to 7 and the space at 8, so Number starts at 9.
    EXPECT_EQ(s.Find("Number"), 9);
    EXPECT_EQ(CString("a.b.c").ReverseFind('.'), 3);
    CString t("  x  ");
    EXPECT_EQ(t.Trim(), "x");
    EXPECT_EQ(CString("2.2ah").MakeUpper(), "2.2AH");
}

TEST(Arrays, GrowAndBounds) {
    CByteArray a;
    // Setting index 3 of an empty array grows it to four elements.
    a.SetAtGrow(3, 0x20);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[3], 0x20);
    // Only three elements follow index 0, so a count of 10 is cut to 3 and one element is left.
    a.RemoveAt(1, 10);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_THROW(a.GetAt(5), std::out_of_range);
    CDWordArray d{1, 2};
    CDWordArray e;
    EXPECT_EQ(e.Append(d), 0);
    EXPECT_EQ(e.Append(d), 2) << "the index of the first appended";
    EXPECT_EQ(e, (CDWordArray{1, 2, 1, 2}));
    // Source and target are the same array: exactly the four elements present at the start are
    // copied, not those being added, and the result is the old size, 4.
    EXPECT_EQ(e.Append(e), 4);
    EXPECT_EQ(e, (CDWordArray{1, 2, 1, 2, 1, 2, 1, 2})) << "an array appended to itself";
}

TEST(Profile, ValuesPersistAcrossObjects) {
    {
        CWinApp app("caldra");
        app.SetRegistryKey("Caldra for VARO Series");
        // Expects the default, so the store must not yet hold this value; a 2 kept from an earlier
        // run would fail here.
        EXPECT_EQ(app.GetProfileInt("ConnectType", "SavedConnectionType", 0), 0u);
        app.WriteProfileInt("ConnectType", "SavedConnectionType", 2);
        app.WriteProfileString("Server", "History 0", "127.0.0.1");
    }
    CWinApp again("caldra");
    again.SetRegistryKey("Caldra for VARO Series");
    EXPECT_EQ(again.GetProfileInt("ConnectType", "SavedConnectionType", 0), 2u);
    EXPECT_EQ(again.GetProfileString("Server", "History 0"), "127.0.0.1");
    EXPECT_EQ(again.GetProfileString("Server", "History 5", "none"), "none");

    const char* key = "Software\\Microsoft\\Quorvane\\Caldra";
    EXPECT_FALSE(platform::MachineRegistry::Exists(key, "LanguageSelect"));
    platform::MachineRegistry::SetInt(key, "LanguageSelect", 2);
    // The default is 1 and the stored value 2, so a lookup that missed the value could not pass.
    EXPECT_EQ(platform::MachineRegistry::GetInt(key, "LanguageSelect", 1), 2u);
}

// A write rewrites the file only when what the file holds differs, and reads the file as
// another writer left it first; a profile in a folder not made yet makes it.
TEST(Profile, WritesOnlyWhatChangesAndMakesItsFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Set before the path is asked for and the application object is made, so that both use the
    // temporary folder and not the user's own settings.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    const CString path = platform::ConfigFile("caldra.ini");
    EXPECT_EQ(path, CString(home.path() + "/config/varo/caldra.ini"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/config")) << "naming the file makes nothing";

    CWinApp app("caldra");
    ASSERT_TRUE(app.WriteProfileString("Server", "History 0", "10.0.0.1"));
    ASSERT_TRUE(app.WriteProfileInt("ConnectType", "SavedConnectionType", 2));
    ASSERT_TRUE(QFileInfo::exists(path.toQString()));
    // A day back, so that a rewrite shows even where the file system keeps coarse times.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    // Opened for reading and writing because the time is set through an open file, and this mode
    // does not empty it.
    auto stamp = [&] {
        QFile file(path.toQString());
        return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
    };
    // A new QFileInfo for each call, so no time cached earlier is compared.
    auto rewritten = [&] { return QFileInfo(path.toQString()).lastModified() != old; };
    ASSERT_TRUE(stamp());
    EXPECT_TRUE(app.WriteProfileString("Server", "History 0", "10.0.0.1"));
    EXPECT_TRUE(app.WriteProfileInt("ConnectType", "SavedConnectionType", 2));
    // A null value removes the entry; History 3 was never written, so there is nothing to change.
    EXPECT_TRUE(app.WriteProfileString("Server", "History 3", nullptr));
    EXPECT_FALSE(rewritten()) << "the same values were written again";

    // Another writer changes the value: writing the first value again is a change.
    platform::CProfile other(path);
    ASSERT_TRUE(other.WriteString("Server", "History 0", "10.0.0.2"));
    EXPECT_TRUE(app.WriteProfileString("Server", "History 0", "10.0.0.1"));
    EXPECT_EQ(platform::CProfile(path).GetString("Server", "History 0"), "10.0.0.1");
    // The writes above have moved the file's time, so it is set back before the removal is judged.
    ASSERT_TRUE(stamp());
    EXPECT_TRUE(app.WriteProfileString("Server", "History 0", nullptr));
    EXPECT_TRUE(rewritten()) << "a value removed";
    EXPECT_EQ(platform::CProfile(path).GetString("Server", "History 0", "none"), "none");
    qputenv("XDG_CONFIG_HOME", previous);
}

TEST(Paths, WindowsPathsMapToProgramAndStateFolders) {
    // Backslashes become slashes and the leading dot folder is dropped: a relative path lies under
    // the program folder, while one on drive C goes to the state folder.
    EXPECT_EQ(platform::MapPath(".\\dataM\\table.db"), platform::ProgramDir() + "/dataM/table.db");
    EXPECT_EQ(platform::MapPath("Language.txt"), platform::ProgramDir() + "/Language.txt");
    EXPECT_EQ(platform::MapPath("C:\\VaroM_CALDRA.prt"), platform::StateDir() + "/VaroM_CALDRA.prt");
    EXPECT_TRUE(QDir(platform::StateDir().toQString()).exists());
}

TEST(MessageBoxes, ScriptAnswersAndRecords) {
    platform::ScriptedMessageBoxes boxes;
    boxes.QueueAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("Do you want to reset?", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The one queued answer is used up by the first box, so this one and the next get their first
    // button: OK here, Yes for the yes/no box.
    EXPECT_EQ(MessageBox(nullptr, "Enter Valid Range", "VARO Caldra", MB_OK), IDOK);
    EXPECT_EQ(AfxMessageBox("Retry?", MB_YESNO), IDYES) << "default answer is the first button";
    auto r = boxes.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "Do you want to reset?");
    // The type also carries the icon bits, which the mask takes off before the buttons are
    // compared.
    EXPECT_EQ(r[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(r[1].caption, "VARO Caldra");
    EXPECT_EQ(boxes.LastText(), "Retry?");
}

TEST(MessageBoxes, AnInnerScriptGivesTheOuterOneBackWhenItEnds) {
    platform::ScriptedMessageBoxes outer;
    outer.QueueAnswer(IDNO);
    outer.QueueAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("First?", MB_YESNO), IDNO);
    {
        platform::ScriptedMessageBoxes inner;
        // Yes is the default answer; the outer script's waiting IDCANCEL is not used up here and
        // answers the second question below.
        EXPECT_EQ(AfxMessageBox("Inner?", MB_YESNO), IDYES) << "the inner script has answers of its own";
        EXPECT_EQ(inner.Count(), 1);
    }
    // Still scripted (a real box would block the test here), with the outer's answers.
    EXPECT_EQ(AfxMessageBox("Second?", MB_YESNOCANCEL), IDCANCEL);
    auto r = outer.Records();
    // Two and not three: the inner box was recorded by the inner script alone.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].text, "First?");
    EXPECT_EQ(r[1].text, "Second?");
}

TEST(MessageBoxes, HeldInformationBoxesAreShownOnlyWhenReleased) {
    platform::ScriptedMessageBoxes boxes;
    // The held box returns OK without taking this answer, which is still there for the question
    // after it.
    boxes.QueueAnswer(IDNO);
    {
        platform::HeldMessageBoxes held;
        EXPECT_EQ(AfxMessageBox("The connection failed."), IDOK);
        EXPECT_EQ(AfxMessageBox("Really?", MB_YESNO), IDNO) << "a question is asked at once";
        {
            platform::HeldMessageBoxes inner;
            AfxMessageBox("Inner one.");
            EXPECT_EQ(inner.Text(), "Inner one.");
        }
        AfxMessageBox("Second line.");
        EXPECT_EQ(held.Text(), "The connection failed.\nSecond line.") << "the inner holder kept its own";
        // Only the question reached the script; the held texts are not counted.
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(boxes.Count(), 1) << "what was held and not released is not shown";
    AfxMessageBox("Shown.");
    EXPECT_EQ(boxes.LastText(), "Shown.");

    boxes.Clear();
    platform::HeldMessageBoxes released;
    AfxMessageBox("Kept for later.");
    // Shows the kept text at once and ends the holding, so the next box goes straight to the
    // script although the holder still exists, and the records keep the order of the calls.
    released.Release();
    AfxMessageBox("After the release.");
    const auto records = boxes.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "Kept for later.");
    EXPECT_EQ(records[1].text, "After the release.");
}

// A real box is wide enough for its whole title beside a title bar's icon and three buttons:
// a short text under a longer caption ("Binary File Error!" under "Pellan") had it cut.
TEST(MessageBoxes, ARealBoxIsWideEnoughForItsWholeTitle) {
    struct Case {
        const char* text;
        const char* caption;
        UINT type;
    };
    const Case cases[] = {
        {"Binary File Error!", "Pellan", MB_OK},
        {"Cannot initialize modem...", "Modem Initialization Error", MB_OK | MB_ICONSTOP},
        {"No modem is selected.", "No modem is selected.", MB_OK | MB_ICONEXCLAMATION},
        {"Limit exceed", "VARO", MB_OK},
        {"Do you want to print NETWORK ADMIN DB?", "VARO Caldra", MB_YESNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // If the box were never looked at, both numbers would stay 0 and the width check would
        // pass; the title check would then fail instead.
        int width = 0, needed = 0;
        QString title;
        // The box is looked at once its own loop runs, then closed.
        std::function<void()> look = [&] {
            // The box may not be up yet when the timer fires, so the look queues itself again
            // until there is a modal window. It can refer to itself and the locals because they
            // outlive the blocking MessageBox call.
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return QTimer::singleShot(0, look);
            title = box->windowTitle();
            QFont bold = box->font();
            bold.setBold(true);
            width = box->width();
            // The title is measured in bold, plus 130 pixels for the icon and buttons: a title 200
            // pixels wide needs a box of at least 330.
            needed = QFontMetrics(bold).horizontalAdvance(title) + 130;
            // Closing the box ends its loop, which lets the MessageBox call below return.
            box->close();
        };
        // Queued before the box is opened, since MessageBox does not return until the box is
        // closed.
        QTimer::singleShot(0, look);
        MessageBox(nullptr, c.text, c.caption, c.type);
        EXPECT_EQ(title, c.caption);
        EXPECT_GE(width, needed) << "the title bar cuts the caption";
    }
}
