// Dialogs from templates, driven as a person would, including modal dialogs that the
// code under test opens itself.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QLineEdit>
#include <QScreen>
#include <type_traits>

#include "core/MessageBox.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"
#include "ui/Ui.h"

using namespace platform;
using namespace platform::dlg;

namespace {

// These ids tie a test to its template: the dialog classes are constructed with them and
// ScriptedDialogs::Expect matches by them. The control ids inside the templates are plain literals
// repeated in the tests, so a renumbered control must be changed in both places.
constexpr UINT kRangeDlg = 9101;
constexpr UINT kChoiceDlg = 9102;
constexpr UINT kBusyDlg = 9103;
constexpr UINT kFormDlg = 9104;
constexpr UINT kListsDlg = 9105;
constexpr UINT kDateDlg = 9106;
constexpr UINT kAddressDlg = 9107;
constexpr UINT kHugeDlg = 9108;

// Runs before each test through SetUp, so the same ids are registered over and over and a repeated
// registration has to be accepted. This also brings back a template that a test has registered
// differently under one of these ids.
void RegisterTestTemplates() {
    // ES_NUMBER on both edits is what makes typing "12a" leave "12"; the range tests rely on it.
    RegisterDialogTemplate({kRangeDlg, "Enter Range", 0, 0,
                            Controls({{Group("Range"), Label("From :"), Edit(1238, ES_NUMBER), Label("To :"),
                                       Edit(1239, ES_NUMBER), End()},
                                      OkCancel()})});
    // Both radios stand in one group, 1010 first. DDX_Radio counts from that first id, so 1010 is
    // index 0 and 1011 is index 1.
    RegisterDialogTemplate({kChoiceDlg, "Set On/Off", 0, 0,
                            Controls({{Group("Status"), Radio(1010, "On"), Radio(1011, "Off"), End()}, OkCancel()})});
    RegisterDialogTemplate({kBusyDlg, "Communicating with VARO System...", 0, 0,
                            {Animate(1274), Label("Now send command to VARO System", 1335, SS_CENTER)}});
    RegisterDialogTemplate(
        {kFormDlg, "Attributes", 0, 0,
         {Label("Model :"), DropList(1062), Label("Address :"), Combo(1073), Label("Password :"),
          Edit(1003, ES_PASSWORD), Check(1069, "Reset after upload"), List(1118).Size(200, 90),
          Button(1123, "Setting Status"), DefButton(IDOK, "OK"), Button(IDCANCEL, "Cancel")}});
    // The odd one out is the style: 1 and 2 sort their items, 3 and 4 keep the order of insertion.
    // Each pair has one combo box and one list box, as CheckSortAndFind needs.
    RegisterDialogTemplate({kListsDlg, "Lists", 0, 0,
                            {DropList(1, CBS_SORT), ListBox(2, LBS_SORT), DropList(3), ListBox(4)}});
    RegisterDialogTemplate({kDateDlg, "Date", 0, 0, {Label("Date"), DateTime(1204)}});
    RegisterDialogTemplate({kAddressDlg, "Address", 0, 0, {Label("IP Address"), IPAddress(1022)}});
    // Placed layout larger than any screen the tests run on.
    RegisterDialogTemplate({kHugeDlg, "Select group member", 900, 700,
                            {List(1118).At(7, 7, 886, 660), DefButton(IDOK, "OK").At(780, 676, 54, 14),
                             Button(IDCANCEL, "Cancel").At(840, 676, 54, 14)}});
}

// The code under test: asks for a range in a modal dialog of its own.
class CRangeDlg : public CDialog {
public:
    CRangeDlg() : CDialog(kRangeDlg) {}
    int m_from = 0;
    int m_to = 0;

    // Serves both directions: it fills the edits when the dialog opens and reads them back on
    // UpdateData(TRUE). Each range check must directly follow the transfer of its own field, since
    // the check applies to the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1238, m_from);
        DDV_MinMaxInt(pDX, m_from, 0, 9999);
        DDX_Text(pDX, 1239, m_to);
        DDV_MinMaxInt(pDX, m_to, 0, 9999);
    }
    // Replaces the default OK handling, so the dialog closes through EndDialog here once both
    // tests pass. With 20 and 10 the exchange succeeds, 20 > 10 brings up the message box, and the
    // return leaves the dialog open. The members hold the refused values by then, which is why
    // AskRange copies them after IDOK alone.
    void OnOK() override {
        if (!UpdateData(TRUE)) return;
        if (m_from > m_to) {
            AfxMessageBox("Enter Valid Range");
            return;
        }
        EndDialog(IDOK);
    }
};

// The parameters are both the starting values and the result. They are written after IDOK and not
// otherwise, so a cancelled dialog leaves the caller's numbers as they were.
bool AskRange(int& from, int& to) {
    CRangeDlg dlg;
    dlg.m_from = from;
    dlg.m_to = to;
    if (dlg.DoModal() != IDOK) return false;
    from = dlg.m_from;
    to = dlg.m_to;
    return true;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTemplates(); }
};

TEST_F(DialogTest, ModalDialogOpenedByCodeIsFilledAndConfirmedByTheTest) {
    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // The filler has to be queued before AskRange is called, because it runs while AskRange is
    // still inside DoModal. The first Ok is refused by OnOK with 20 above 10; the second passes
    // with 20 and 30 and ends the dialog.
    dialogs.Expect(kRangeDlg, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Enter Range");
        EXPECT_EQ(d.Text(1238), "5") << "OnInitDialog moves the members into the controls";
        d.SetText(1238, "20");
        d.SetText(1239, "10");
        d.Ok();
        EXPECT_EQ(boxes.LastText(), "Enter Valid Range") << "the dialog refuses From above To and stays open";
        d.SetText(1239, "30");
        d.Ok();
    });
    int from = 5, to = 7;
    ASSERT_TRUE(AskRange(from, to));
    EXPECT_EQ(from, 20);
    EXPECT_EQ(to, 30);
    // One record for two presses of OK: the refused one did not end the dialog, so it counts as a
    // single showing.
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].result, IDOK);
    EXPECT_TRUE(dialogs.Pending().empty());
}

// The two cases fail at different steps of DoDataExchange: an empty From cannot be read as a
// number by DDX_Text, while "10000" is read and then refused by DDV_MinMaxInt as above 9999.
TEST_F(DialogTest, DataExchangeRefusesWhatTheFrameworkChecks) {
    struct Case {
        const char* from;
        const char* message;
    } cases[] = {
        {"", "Please enter an integer."},
        {"10000", "Please enter an integer between 0 and 9999."},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        ScriptedMessageBoxes boxes;
        dialogs.Expect(kRangeDlg, [&](DialogDriver& d) {
            d.SetText(1238, c.from);
            d.SetText(1239, "1");
            d.Ok();
            EXPECT_EQ(boxes.LastText(), c.message) << "From '" << c.from << "'";
            // A refused OK leaves the dialog open, so the filler must end it itself for AskRange
            // to return.
            d.Cancel();
        });
        int from = 0, to = 0;
        EXPECT_FALSE(AskRange(from, to));
        EXPECT_EQ(from, 0) << "Cancel leaves the caller's values";
    }
}

TEST_F(DialogTest, NumericEditTakesOnlyDigitsAndEscapeCancels) {
    ScriptedDialogs dialogs;
    dialogs.Expect(kRangeDlg, [&](DialogDriver& d) {
        d.SetText(1238, "12a");
        // The text goes in as keystrokes, so the edit drops the "a" and keeps the two digits
        // before it.
        EXPECT_EQ(d.Text(1238), CString("12")) << "a numeric edit refuses letters as typed";
        d.PressKey(VK_ESCAPE);
    });
    int from = 0, to = 0;
    EXPECT_FALSE(AskRange(from, to));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].result, IDCANCEL);
}

// No filler is queued, so the dialog has to be answered by ScriptedDialogs itself; AskRange then
// returns false rather than waiting for a person.
TEST_F(DialogTest, UnexpectedModalDialogIsCancelledAndRecorded) {
    ScriptedDialogs dialogs;
    int from = 0, to = 0;
    EXPECT_FALSE(AskRange(from, to));
    EXPECT_EQ(dialogs.UnexpectedCount(), 1);
}

TEST_F(DialogTest, DialogsAnsweredBeforeTheirLoopEndWithoutRunningOne) {
    struct Case {
        const char* name;
        bool expect;  // a filler that confirms, or none: cancelled as unexpected
        int result;
    } cases[] = {
        {"confirmed", true, IDOK},
        {"unexpected", false, IDCANCEL},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        // Must be set before AskRange opens the dialog, as it decides how that dialog gets its
        // answer.
        dialogs.AnswerBeforeTheLoop();
        if (c.expect)
            dialogs.Expect(kRangeDlg, [](DialogDriver& d) {
                d.SetText(1238, "3");
                d.SetText(1239, "4");
                d.Ok();
            });
        // Waiting in the event loop: it runs only if the dialog's loop turns.
        bool loopTurned = false;
        // A queued call is delivered when an event loop runs, not at the time it is posted. If
        // AskRange returns with the flag still false, no loop has turned in between.
        QMetaObject::invokeMethod(qApp, [&] { loopTurned = true; }, Qt::QueuedConnection);
        int from = 0, to = 0;
        EXPECT_EQ(AskRange(from, to), c.result == IDOK) << c.name;
        EXPECT_FALSE(loopTurned) << c.name << ": the dialog ran a loop of its own";
        ASSERT_EQ(dialogs.Records().size(), 1u) << c.name;
        EXPECT_EQ(dialogs.Records()[0].result, c.result) << c.name;
        EXPECT_EQ(dialogs.UnexpectedCount(), c.expect ? 0 : 1) << c.name;
        // The confirmed case carries the typed 4 out through AskRange; the cancelled one leaves
        // the initial 0.
        EXPECT_EQ(to, c.expect ? 4 : 0) << c.name;
        // The counter-check: the posted call does arrive once events are processed, so the false
        // seen before was not due to a lost call. It also delivers the call while loopTurned,
        // which it holds by reference, still exists.
        QApplication::processEvents();
        EXPECT_TRUE(loopTurned);
    }
}

// A window the operator cannot close: it swallows keys and ignores the close box.
class CBusyDlg : public CDialog {
public:
    CBusyDlg() : CDialog(kBusyDlg) {}
    // Play starts at frame 0; -1 as the end means the last frame and -1 as the count means
    // repeating without end. The animation therefore still runs when a test asks IsPlaying.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        auto* anim = static_cast<CAnimateCtrl*>(GetDlgItem(1274));
        anim->Open(304);
        anim->Play(0, UINT(-1), UINT(-1));
        return TRUE;
    }
    // Returning true marks a message as handled, so key presses such as Escape and Return stop
    // here and do not reach the default keys of a dialog. Other messages go on as usual.
    BOOL PreTranslateMessage(MSG* pMsg) override { return pMsg->message == WM_KEYDOWN; }
    // The system uses the low four bits of nID for itself, so they are masked off before
    // comparing: 0xF063 counts as SC_CLOSE, 0xF060. Close is dropped; other commands go to the
    // base class.
    void OnSysCommand(UINT nID, LPARAM lParam) override {
        if ((nID & 0xFFF0) != SC_CLOSE) CDialog::OnSysCommand(nID, lParam);
    }
};

// A dialog left open that nothing ever closes (a window waiting for a transfer that
// never ends): the guard fails the test by the dialog's name and ends the run with it.
// The dialog opened above it ends too, and a program's loop that shows the step again
// finds the next dialog cannot be shown, so that the loop ends instead of going round.
TEST_F(DialogTest, TheGuardEndsAStuckRunAndFailsTheTestByTheDialogsName) {
    ScriptedDialogs dialogs;
    // The time is in milliseconds: 50 here is the "0.05 s" in the expected failure text, so the
    // two must be changed together.
    dialogs.SetStuckAfter(50);
    bool innerOpened = false;
    int innerResult = 0;
    // Every dialog is taken and left open; the first opens another above it, as a progress
    // window opens its transfer window.
    dialogs.SetHandler([&](DialogDriver& d) {
        // The handler is also called for the inner dialog, whose caption is "Set On/Off". The
        // caption test and the flag keep it from opening a further one, there or when the stuck
        // dialog is shown again.
        if (!innerOpened && d.Caption() == "Communicating with VARO System...") {
            innerOpened = true;
            // The timer puts the opening off until the stuck dialog's own loop runs, so the
            // handler can return first and the inner DoModal nests above a dialog that is really
            // open.
            QTimer::singleShot(0, [&] {
                CDialog inner(kChoiceDlg);
                innerResult = inner.DoModal();
            });
        }
        // True takes the dialog without answering it, so it stays open until the guard steps in.
        return true;
    });
    std::vector<int> results;
    // The macro wants exactly one non-fatal failure containing the given text from the statement.
    // A second report, for the inner dialog or for the repeated showing, would make this test
    // fail.
    EXPECT_NONFATAL_FAILURE(
        {
            for (int shown = 0; shown < 4 && (results.empty() || results.back() != -1); ++shown) {
                // The loop plays a program that shows the step again. The first pass gives
                // IDCANCEL from the guard, the second gives -1, and the condition then stops it;
                // the bound of four keeps the test finite if -1 does not come.
                CBusyDlg stuck;
                results.push_back(stuck.DoModal());
            }
        },
        "the dialog \"Communicating with VARO System...\" was still open after 0.05 s and was ended");
    EXPECT_EQ(results, (std::vector<int>{IDCANCEL, -1})) << "shown again, the step could not be shown";
    EXPECT_TRUE(innerOpened);
    EXPECT_EQ(innerResult, IDCANCEL) << "the dialog above it ended with it";
}

// Whatever place or size a program asks for, a window lies wholly on the screen's free
// area; where it fits, it keeps its size.
TEST_F(DialogTest, EveryWindowLiesWhollyOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame geometry is compared, not the client area, so the title bar and borders must be on
    // the screen as well.
    auto onScreen = [&](CWnd& wnd) {
        const QRect frame = wnd.GetWidget()->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height() << " on a screen of " << screen.width() << "x"
                                            << screen.height();
    };

    // Moved past the bottom right corner, and centred on an owner that hangs off the left.
    CDialog owner(kRangeDlg);
    ASSERT_TRUE(owner.Create(kRangeDlg, nullptr));
    owner.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    const QSize size = owner.GetWidget()->size();
    // Asks for a top left corner about 40 pixels from the right edge and 30 from the bottom, so a
    // larger window would hang off both and has to be pushed back.
    owner.MoveWindow(screen.right() - 40, screen.bottom() - 30, size.width(), size.height());
    onScreen(owner);
    EXPECT_EQ(owner.GetWidget()->size(), size) << "a window that fits keeps its size";
    // Moves the Qt widget directly, because MoveWindow would bring the window back onto the
    // screen. Half the width now lies left of the edge, so the owner's centre is near the edge and
    // a child centred on it would start outside.
    owner.GetWidget()->move(screen.left() - size.width() / 2, screen.top() + 10);

    ScriptedDialogs dialogs;
    dialogs.Expect(kChoiceDlg, [&](DialogDriver& d) {
        onScreen(d.Window());
        d.Cancel();
    });
    CDialog child(kChoiceDlg, &owner);
    child.DoModal();

    // Bigger than the screen: shrunk to it.
    dialogs.Expect(kHugeDlg, [&](DialogDriver& d) {
        onScreen(d.Window());
        d.Cancel();
    });
    CDialog huge(kHugeDlg, &owner);
    huge.DoModal();
    // The position checks sit inside the fillers, so an empty queue proves that both were run and
    // not skipped.
    EXPECT_TRUE(dialogs.Pending().empty());
    owner.DestroyWindow();
}

TEST_F(DialogTest, ModelessDialogCanRefuseEscapeAndTheCloseBox) {
    CBusyDlg dlg;
    ASSERT_TRUE(dlg.Create(kBusyDlg, nullptr));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(static_cast<CAnimateCtrl*>(dlg.GetDlgItem(1274))->IsPlaying());
    DialogDriver d(dlg);
    d.PressKey(VK_ESCAPE);
    d.PressKey(VK_RETURN);
    d.CloseBox();
    EXPECT_TRUE(dlg.IsWindowVisible()) << "neither keys nor the close box end it";
    EXPECT_TRUE(dlg.DestroyWindow());
    // The C++ object outlives its window: after DestroyWindow it can still be asked, and it
    // answers with no handle and no controls.
    EXPECT_FALSE(dlg.GetSafeHwnd());
    EXPECT_EQ(dlg.GetDlgItem(1274), nullptr);
}

TEST_F(DialogTest, ControlsByIdReadAndWriteAsTheSystemsCodeDoes) {
    CDialog dlg(kFormDlg);
    ASSERT_TRUE(dlg.Create(kFormDlg));
    auto* model = static_cast<CComboBox*>(dlg.GetDlgItem(1062));
    for (const char* m : {"VARO-M", "VARO-M Exp", "VARO-S"}) model->AddString(m);
    EXPECT_EQ(model->GetCurSel(), CB_ERR) << "filling selects nothing";
    // Index 2 is the third string added, as this drop list has no sort style.
    model->SetCurSel(2);
    EXPECT_EQ(dlg.GetDlgItemText(1062), "VARO-S");

    dlg.SetDlgItemInt(1003, 1234);
    EXPECT_EQ(dlg.GetDlgItemInt(1003), 1234u);
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(1003)->GetWidget())->echoMode(), QLineEdit::Password);
    // From here on the limit applies to typing, so the six digits sent by the driver stop after
    // the fourth.
    static_cast<CEdit*>(dlg.GetDlgItem(1003))->LimitText(4);
    DialogDriver d(dlg);
    d.SetText(1003, "123456");
    EXPECT_EQ(dlg.GetDlgItemText(1003), "1234") << "a limited edit takes no more than its limit";

    dlg.CheckDlgButton(1069, BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1069), UINT(BST_CHECKED));
    dlg.GetDlgItem(1123)->EnableWindow(FALSE);
    EXPECT_FALSE(d.Click(1123)) << "a person cannot click a disabled button";
    dlg.GetDlgItem(1123)->ShowWindow(SW_HIDE);
    EXPECT_FALSE(d.IsVisible(1123));
    // No control of the form has this id, and the lookup answers null instead of failing.
    EXPECT_EQ(dlg.GetDlgItem(4711), nullptr);
}

// An edit's text limit holds what a person types, pastes or drops, as on the system's
// platform; what the program puts there is shown whole, so a value longer than the limit
// is never read back as a shorter one.
TEST_F(DialogTest, AnEditsLimitHoldsWhatIsTypedNeverWhatTheProgramSets) {
    CDialog dlg(kRangeDlg);
    ASSERT_TRUE(dlg.Create(kRangeDlg));
    auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(1238));
    edit->LimitText(3);
    EXPECT_EQ(edit->GetLimitText(), 3u);
    auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
    ASSERT_NE(line, nullptr);
    // Sends real key events to the line edit, so that the text passes the limit and the digit
    // filter as typing does, and returns what the dialog then reads.
    auto type = [&](const char* keys) {
        line->setFocus();
        QTest::keyClicks(line, keys);
        return dlg.GetDlgItemText(1238);
    };

    dlg.SetDlgItemText(1238, "1000");
    EXPECT_EQ(dlg.GetDlgItemText(1238), "1000") << "the program's text was cut to the limit";
    EXPECT_EQ(edit->GetLimitText(), 3u);
    // Puts the caret at the end without selecting. With text selected, the next key would replace
    // it and the limit would not be tested.
    line->end(false);
    EXPECT_EQ(type("5"), "1000") << "a key lengthened a text already past the limit";
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(dlg.GetDlgItemText(1238), "100") << "a person shortens it as any text";
    QTest::keyClick(line, Qt::Key_Backspace);
    // Backspace has left "10", so one place is free under the limit of 3: the 9 goes in, the 8 and
    // 7 find no room, and the x would be refused as a letter anyway.
    EXPECT_EQ(type("987x"), "109") << "typing stops at the limit; the edit takes digits alone";

    // A paste keeps what fits; the program's own replacement of the selection is held too.
    dlg.SetDlgItemText(1238, "1");
    line->end(false);
    QGuiApplication::clipboard()->setText("2345");
    // With "1" in place two characters fit, so "2345" is cut to "23".
    line->paste();
    EXPECT_EQ(dlg.GetDlgItemText(1238), "123");
    // 0 to -1 selects the whole text, so its room counts as free and the replacement may use all
    // three places: "98765" becomes "987".
    edit->SetSel(0, -1);
    edit->ReplaceSel("98765");
    EXPECT_EQ(dlg.GetDlgItemText(1238), "987");

    // Data exchange writes the member whole and limits the typing after it.
    struct Exchange : CDialog {
        Exchange() : CDialog(kRangeDlg) {}
        CString m_text = "12345";
        void DoDataExchange(CDataExchange* pDX) override {
            DDX_Text(pDX, 1239, m_text);
            DDV_MaxChars(pDX, m_text, 4);
        }
    } exchange;
    ASSERT_TRUE(exchange.Create(kRangeDlg));
    EXPECT_EQ(exchange.GetDlgItemText(1239), "12345");
    EXPECT_EQ(static_cast<CEdit*>(exchange.GetDlgItem(1239))->GetLimitText(), 4u);
    ASSERT_TRUE(DialogDriver(exchange).SetText(1239, "987654"));
    EXPECT_EQ(exchange.GetDlgItemText(1239), "9876");

    // A combo box's edit the same.
    CDialog form(kFormDlg);
    ASSERT_TRUE(form.Create(kFormDlg));
    ASSERT_TRUE(static_cast<CComboBox*>(form.GetDlgItem(1073))->LimitText(4));
    form.SetDlgItemText(1073, "192.0.2.10");
    EXPECT_EQ(form.GetDlgItemText(1073), "192.0.2.10");
    // The limit counts characters of the whole text, dots included, so four of them leave "10.0".
    ASSERT_TRUE(DialogDriver(form).SetText(1073, "10.0.0.1"));
    EXPECT_EQ(form.GetDlgItemText(1073), "10.0");
}

TEST_F(DialogTest, AnAddressControlTellsANumberAbove255OrAMissingOneInsteadOfClampingIt) {
    CDialog dlg(kAddressDlg);
    ASSERT_TRUE(dlg.Create(kAddressDlg));
    auto* address = dynamic_cast<CIPAddressCtrl*>(dlg.GetDlgItem(1022));
    ASSERT_NE(address, nullptr);
    DialogDriver d(dlg);
    const struct { const char* typed; bool valid; DWORD read; } cases[] = {
        {"10.0.0.1", true, 0x0A000001},  {"255.255.255.255", true, 0xFFFFFFFF}, {"", true, 0},
        {"10.0.0.300", false, 0},        {"999.1.1.1", false, 0},                {"10.0..1", false, 0},
        {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(d.SetText(1022, c.typed));
        EXPECT_EQ(address->IsValidAddress() != 0, c.valid) << c.typed;
        DWORD read = 0;
        address->GetAddress(read);
        // For a refused address the value read is not checked; the 0 in those rows merely fills
        // the field.
        if (c.valid) {
            EXPECT_EQ(read, c.read) << c.typed;
        }
    }
}

TEST_F(DialogTest, ADatePickerOffersOnlyTheDatesOfItsRange) {
    CDialog dlg(kDateDlg);
    ASSERT_TRUE(dlg.Create(kDateDlg));
    auto* picker = dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(1204));
    ASSERT_NE(picker, nullptr);
    SYSTEMTIME low{.wYear = 1951, .wMonth = 1, .wDay = 1}, high{.wYear = 2050, .wMonth = 12, .wDay = 31};
    ASSERT_TRUE(picker->SetRange(&low, &high));
    SYSTEMTIME reversed{.wYear = 1950, .wMonth = 12, .wDay = 31};
    // A refused range must leave the earlier one in force: the cases below still expect 1951 to
    // 2050.
    EXPECT_FALSE(picker->SetRange(&high, &reversed)) << "ends reversed";

    DialogDriver d(dlg);
    struct Case {
        int year, month, day;
        bool taken;
    } cases[] = {{1951, 1, 1, true}, {2050, 12, 31, true}, {2004, 2, 29, true}, {1950, 12, 31, false},
                 {2051, 1, 1, false}, {2003, 2, 29, false}};
    // A known date inside the range, so each case starts from a defined text. The accepted cases
    // are both ends and a leap day; 2003-02-29 lies inside the range but does not exist.
    ASSERT_TRUE(d.SetDate(1204, 1999, 12, 31));
    for (const Case& c : cases) {
        const CString before = d.Text(1204);
        EXPECT_EQ(d.SetDate(1204, c.year, c.month, c.day), c.taken) << c.year << "-" << c.month << "-" << c.day;
        if (c.taken) {
            EXPECT_EQ(d.Text(1204), CString::Formatted("%04d-%02d-%02d", c.year, c.month, c.day));
        } else {
            EXPECT_EQ(d.Text(1204), before) << "nothing chosen";
        }
    }
    // By code alike: a date outside the range leaves the picker as it was, not at the nearest end.
    ASSERT_TRUE(d.SetDate(1204, 2000, 6, 15));
    SYSTEMTIME outside{.wYear = 2051, .wMonth = 1, .wDay = 1};
    EXPECT_FALSE(picker->SetTime(&outside));
    SYSTEMTIME shown;
    // GetTime returns 0 when a date is set, so shown is filled before its fields are read.
    ASSERT_EQ(picker->GetTime(&shown), 0u);
    EXPECT_EQ(shown.wYear, 2000);
    EXPECT_EQ(shown.wMonth, 6);
    EXPECT_EQ(shown.wDay, 15);
    picker->EnableWindow(FALSE);
    EXPECT_FALSE(d.SetDate(1204, 2001, 1, 1)) << "a person cannot choose in a disabled picker";
}

// Combo boxes and list boxes share their rules: sorted insertion ignores case, searches
// ignore case, start after an index and go round once.
template <typename Box>
void CheckSortAndFind(Box* sorted, Box* plain) {
    for (const char* t : {"Station", "alarm", "CO Line", "ALARM"}) sorted->AddString(t);
    for (int i = 0; i < 4; ++i) plain->AddString(i % 2 ? "Off" : "On");
    CString order;
    for (int i = 0; i < 4; ++i) {
        CString t;
        // The two classes name their reader differently, and if constexpr compiles just the branch
        // that exists for Box. An ordinary if would not build for either class.
        if constexpr (std::is_same_v<Box, CComboBox>) t = sorted->GetLBText(i); else t = sorted->GetText(i);
        order += t + ",";
    }
    // "alarm" and "ALARM" are equal when case is ignored, and the one added first stays in front.
    EXPECT_EQ(order, "alarm,ALARM,CO Line,Station,");
    // The search starts at the row after the given index, with -1 for the top. After 2, "on" meets
    // Off at 3, goes round and finds 0; after 3, an exact "Off" starts again at 0 and finds 1. "o"
    // begins every row but equals none, so exact search gives -1.
    struct Case {
        int after;
        const char* text;
        bool exact;
        int found;
    } cases[] = {{-1, "on", false, 0}, {0, "on", false, 2}, {2, "on", false, 0}, {-1, "of", false, 1},
                 {-1, "o", true, -1},  {1, "ON", true, 2},  {3, "Off", true, 1}, {-1, "x", false, -1}};
    for (const Case& c : cases) {
        int found = c.exact ? plain->FindStringExact(c.after, c.text) : plain->FindString(c.after, c.text);
        EXPECT_EQ(found, c.found) << "after " << c.after << " '" << c.text << "'" << (c.exact ? " exact" : "");
    }
    EXPECT_EQ(plain->SelectString(0, "on"), 2);
    EXPECT_EQ(plain->GetCurSel(), 2);
}

TEST_F(DialogTest, ListsSortAndFindItems) {
    CDialog dlg(kListsDlg);
    ASSERT_TRUE(dlg.Create(kListsDlg));
    CheckSortAndFind(static_cast<CComboBox*>(dlg.GetDlgItem(1)), static_cast<CComboBox*>(dlg.GetDlgItem(3)));
    CheckSortAndFind(static_cast<CListBox*>(dlg.GetDlgItem(2)), static_cast<CListBox*>(dlg.GetDlgItem(4)));
}

TEST_F(DialogTest, NotificationsReachTheMessageMap) {
    class CFormDlg : public CDialog {
    public:
        CFormDlg() : CDialog(kFormDlg) {
            MapNotification(1062, CBN_SELCHANGE, [this] { selChanges++; });
            MapNotification(1003, EN_CHANGE, [this] { edits++; });
            MapClicked(1123, [this] { clicks++; });
            // NMITEMACTIVATE begins with the NMHDR that the handler receives, so for this
            // notification the pointer can be cast back to reach the row and column.
            MapNotify(1118, NM_DBLCLK, [this](NMHDR* h, LRESULT*) {
                auto* nm = reinterpret_cast<NMITEMACTIVATE*>(h);
                lastRow = nm->iItem;
                lastColumn = nm->iSubItem;
            });
        }
        // The row and column start at -1 so that the expected row 0 can be told from a double
        // click that did not arrive.
        int selChanges = 0, edits = 0, clicks = 0, lastRow = -1, lastColumn = -1;
    } dlg;
    ASSERT_TRUE(dlg.Create(kFormDlg));
    auto* model = static_cast<CComboBox*>(dlg.GetDlgItem(1062));
    model->AddString("VARO-M");
    model->AddString("VARO-S");
    model->SetCurSel(0);
    EXPECT_EQ(dlg.selChanges, 0) << "SetCurSel does not notify";
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(1118));
    list->InsertColumn(0, "Item", LVCFMT_CENTER, 110);
    list->InsertColumn(1, "Status", LVCFMT_CENTER, 110);
    list->InsertItem(0, "Ring");
    list->SetItemText(0, 1, "ON");

    DialogDriver d(dlg);
    EXPECT_TRUE(d.ChooseComboItem(1062, "VARO-S"));
    EXPECT_TRUE(d.SetText(1003, "12"));
    EXPECT_TRUE(d.Click(1123));
    EXPECT_TRUE(d.DoubleClickListCell(1118, 0, 1));
    EXPECT_EQ(dlg.selChanges, 1);
    // At least one, not exactly one: typing "12" can notify once per character.
    EXPECT_GE(dlg.edits, 1);
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_EQ(dlg.lastRow, 0);
    EXPECT_EQ(dlg.lastColumn, 1);
}

TEST_F(DialogTest, RadioGroupAndDataExchangeOfChoices) {
    class CChoiceDlg : public CDialog {
    public:
        CChoiceDlg() : CDialog(kChoiceDlg) {}
        int m_choice = 1;  // index: 0 On, 1 Off
        // m_choice starts at 1, so 1011 is checked when the dialog opens; after the click on 1010,
        // OK reads back 0. The id passed must be that of the group's first radio.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Radio(pDX, 1010, m_choice); }
    } dlg;
    ScriptedDialogs dialogs;
    dialogs.Expect(kChoiceDlg, [](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(1011));
        EXPECT_FALSE(d.IsChecked(1010));
        d.Click(1010);
        EXPECT_FALSE(d.IsChecked(1011)) << "radios of one group exclude each other";
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_choice, 0);
}

TEST_F(DialogTest, MessageBoxAnsweredByScript) {
    ScriptedMessageBoxes boxes;
    boxes.QueueAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("Do you want to up/download another DB?", MB_YESNO), IDNO);
    // The queued IDNO was used up by the first box, so this one gets the default answer, IDOK.
    EXPECT_EQ(AfxMessageBox("Done"), IDOK);
    ASSERT_EQ(boxes.Count(), 2);
    // The mask leaves the button set and drops bits such as the icon, which may share the same
    // value.
    EXPECT_EQ(boxes.Records()[0].type & MB_TYPEMASK, MB_YESNO);
}

TEST_F(DialogTest, FileDialogAnsweredByScript) {
    ScriptedDialogs dialogs;
    // The file dialog has no template id, so this constant takes its place in Expect. ChooseFile
    // also confirms the dialog, as no Ok follows it.
    dialogs.Expect(ScriptedDialogs::kFileDialog, [](DialogDriver& d) { d.ChooseFile("/tmp/site/BACKUP.USR"); });
    CFileDialog dlg(TRUE, "USR", "*.USR", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "DB Files (*.usr)|*.usr|All Files (*.*)|*.*||");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/tmp/site/BACKUP.USR");
    EXPECT_EQ(dlg.GetFileName(), "BACKUP.USR");
    EXPECT_EQ(dlg.GetFileExt(), "USR");
    EXPECT_EQ(dialogs.Records().back().result, IDOK);
}

}  // namespace

// A caption set by the program after the template's keeps the window wide enough for
// it, beside the title bar's buttons.
TEST_F(DialogTest, ACaptionSetLaterWidensTheWindowToShowIt) {
    CDialog dlg(kRangeDlg);
    ASSERT_TRUE(dlg.Create(kRangeDlg, nullptr));
    QWidget* window = dlg.GetWidget();
    ASSERT_NE(window, nullptr);
    const QString caption = "Enter Station Range of the Whole System";
    dlg.SetWindowText(caption.toUtf8().constData());
    // The caption is measured in bold, and 100 pixels are added for the title bar's buttons. The
    // check is on the minimum width, so the window cannot be made narrower afterwards either.
    QFont bold = window->font();
    bold.setBold(true);
    EXPECT_GE(window->minimumWidth(), QFontMetrics(bold).horizontalAdvance(caption) + 100)
        << "the title bar cuts the caption";
    dlg.DestroyWindow();
}

// As in a resource script, a push button beside each radio leaves the radios one group.
TEST_F(DialogTest, RadiosWithAButtonBesideEachExcludeEachOther) {
    // The id is also that of kDateDlg, so this registration must win over the one SetUp made; the
    // next SetUp registers the date template again. The Row and End pairs lie inside the group box
    // and must not split its radios.
    RegisterDialogTemplate({9106, "Service Type", 0, 0,
                            {Group("Type"), Row(), Radio(1010, ""), Button(1260, "Normal"), End(), Row(),
                             Radio(1011, ""), Button(1261, "TIE"), End(), End(), Group("Other"), Radio(1012, "Alone"),
                             End()}});
    CDialog dlg(9106);
    ASSERT_TRUE(dlg.Create(9106, nullptr));
    DialogDriver d(dlg);
    ASSERT_TRUE(d.Click(1010));
    ASSERT_TRUE(d.Click(1011));
    EXPECT_FALSE(d.IsChecked(1010)) << "two radios of one group stayed checked";
    EXPECT_TRUE(d.IsChecked(1011));
    // The last radio is in the other group box, so checking it must leave 1011 as it was.
    ASSERT_TRUE(d.Click(1012));
    EXPECT_TRUE(d.IsChecked(1011)) << "a group box starts a group of its own";
    dlg.DestroyWindow();
}

// A list scrolled to its first row shows its scroll bar's thumb at the top: the thumb
// must stand out from the track, or the track left below it reads as the thumb.
TEST_F(DialogTest, AListAtItsFirstRowShowsTheThumbAtTheTopOfItsScrollBar) {
    CDialog dlg(kFormDlg);
    ASSERT_TRUE(dlg.Create(kFormDlg, nullptr));
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(1118));
    ASSERT_NE(list, nullptr);
    list->InsertColumn(0, "Item", LVCFMT_LEFT, 110);
    // Forty rows are far more than the list's height holds, which gives the scroll bar a range to
    // show.
    for (int row = 0; row < 40; ++row) list->InsertItem(row, CString::Formatted("Row %d", row));
    QWidget* window = dlg.GetWidget();
    // The window is laid out and can be painted without appearing on the display. It must be shown
    // and its events processed before the scroll bar's range and geometry are read.
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->show();
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractScrollArea*>(list->GetWidget());
    ASSERT_NE(view, nullptr);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list does not scroll";
    ASSERT_EQ(bar->value(), 0);

    // The option is filled by hand from the bar's state. The style computes the thumb and track
    // from these values, so one left out would move the rectangles away from what is painted.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // AddPage is the part of the track after the thumb; with the bar at 0 that is the stretch
    // below it.
    const QRect track = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_TRUE(thumb.isValid() && track.isValid());
    const QImage picture = bar->grab().toImage();
    const int thumbGray = qGray(picture.pixel(thumb.center()));
    const int trackGray = qGray(picture.pixel(track.center()));
    // Gray runs from 0 for black to 255 for white, so the thumb must be more than 20 steps darker
    // than the track, not merely different from it.
    EXPECT_LT(thumbGray + 20, trackGray) << "the thumb at the top is drawn lighter than the track below it";
    dlg.DestroyWindow();
}
