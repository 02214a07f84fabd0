// Both tools start and walk their wizard as a person would: every refusal of "&Next",
// the address history, the settings read back on the next start, and pictures of each
// step for review.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "transfer/WizardFixture.h"
#include "transfer/TransferPort.h"
#include "common/app/TransferResult.h"
#include "common/wizard/AgainDlg.h"

namespace {

using platform::DialogDriver;
using namespace TransferProfile;

// The dialogs a script can wait for. A test first queues one callback for each dialog with Expect,
// in the order they should appear, and then calls Run. The callbacks work the controls while their
// dialog is open, so nothing inside them has happened yet when the lines after Expect are reached.
constexpr UINT kSystem = 161, kLink = 155, kUser = 129, kProgress = 133, kAgain = 137;

// Returns the path so that a caller can create a file and name it in one statement. A failed open
// is reported with EXPECT because ASSERT cannot be used in a function that returns a value. The
// file is closed when the QFile goes out of scope, before the caller goes on.
QString WriteFile(const QString& path, int bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'D'));
    return path;
}

// Expects exactly one trace file with this prefix. With none, with several or with one that does
// not open, the result is empty, so the caller's searches find nothing and its checks fail there.
CString TraceText(const QString& startFolder, const char* prefix) {
    QDir dir(startFolder);
    const QStringList files = dir.entryList({QString(prefix) + "*.txt"}, QDir::Files);
    if (files.size() != 1) return CString();
    QFile file(dir.filePath(files.front()));
    if (!file.open(QIODevice::ReadOnly)) return CString();
    return CString(QString::fromUtf8(file.readAll()));
}

// -1 means that the dialog has no such control, which keeps it apart from a list with 0 entries.
// The cast is not checked at run time, so the id must belong to a combo box.
int ComboCount(DialogDriver& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.Window().GetDlgItem(id));
    return combo ? combo->GetCount() : -1;
}

// An absent control gives an empty string, the same as an empty entry, so compare with a non-empty
// text to prove that the control is there. The index is passed on without a range check.
CString ComboItem(DialogDriver& d, int id, int index) {
    auto* combo = static_cast<CComboBox*>(d.Window().GetDlgItem(id));
    return combo ? combo->GetLBText(index) : CString();
}

// A combo box with nothing selected already answers -1, so an absent control needs a different
// value, -2.
int ComboSelection(DialogDriver& d, int id) {
    auto* combo = static_cast<CComboBox*>(d.Window().GetDlgItem(id));
    return combo ? combo->GetCurSel() : -2;
}

// One pass through the five dialogs, with the refusals provoked on the way. After Run the test
// looks at what the pass left behind: the boxes in order, the stored profile, the session settings
// and the trace file.
TEST(WizardWalk, MertokWalksToALanDownloadRefusingWhatNextRefuses) {
    // Nobody answers at the address: the session's connect fails.
    RefusingPort nobody;
    // Declared before the run, so it is destroyed after it and the port stays in force for the
    // whole session.
    TransferPortForTest port(nobody.Port());
    WizardRun run(MertokTool());
    // This makes a path but no file. A download gets past "&Next" without one, whereas an upload
    // with a missing file is refused.
    const QString file = run.Path("SITE1.USR");
    const char* suffix = " - Mertok VAROM/VAROMX/VAROS B.0Bd";

    run.Expect(kSystem, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), CString("System Selection") + suffix);
        EXPECT_TRUE(d.IsChecked(1026)) << "a first start shows VARO-M";
        Picture(d, "mertok-system-selection.png");
        d.Click(1027);  // VARO-S
        d.Ok();
    });
    run.Expect(kLink, [&](DialogDriver& d) {
        // Control numbers belong to their dialog. 1026 is VARO-M at system selection but ISDN
        // here, and 1062 is the upload choice here but the serial port list in the next step, so a
        // number must be read together with the dialog it is used in.
        EXPECT_TRUE(d.IsChecked(1026)) << "a first start shows ISDN";
        EXPECT_TRUE(d.IsChecked(1062)) << "a first start shows upload";
        d.Click(1027);  // TCP
        d.Click(1063);  // download
        EXPECT_TRUE(d.IsChecked(1027)) << "the two groups choose apart";
        Picture(d, "mertok-connection-type.png");
        d.Ok();
    });
    run.Expect(kUser, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), CString("User Information") + suffix);
        EXPECT_EQ(d.Text(1000), "VARO-S");
        EXPECT_EQ(d.Text(1055), "IP Address :");
        EXPECT_EQ(d.Text(1002), ".USR");
        EXPECT_TRUE(d.IsEnabled(1073));
        // 1062 and 1061 are the serial port and the baud rate, and 4 opens the ISDN settings; none
        // of them applies to a TCP link.
        for (int off : {1062, 1061, 4, 3}) EXPECT_FALSE(d.IsEnabled(off)) << "control " << off;
        EXPECT_FALSE(d.IsEnabled(1069)) << "a download offers no reset";
        EXPECT_EQ(ComboCount(d, 1061), 5) << "VARO-S has no 38400";
        EXPECT_EQ(d.Text(1061), "19200");
        EXPECT_EQ(ComboCount(d, 1073), 5) << "the five history entries, empty at first";

        // The field still holds the bare extension, which counts as no name. A refusal leaves the
        // dialog open, so the same callback can correct the entry and press "&Next" again.
        d.Ok();
        EXPECT_EQ(run.boxes.LastText(), "First binary file name is not specified !");
        d.SetText(1002, "");
        d.Ok();
        EXPECT_EQ(run.boxes.LastText(), "First binary file name is not specified !");
        d.SetText(1002, file.toLocal8Bit().constData());
        // Lengths 1, 2, 3 and 5 surround the permitted 4. A length of 0 is permitted too and so is
        // not among the refusals.
        for (const char* password : {"1", "12", "123", "12345"}) {
            d.SetText(1003, password);
            d.Ok();
            EXPECT_EQ(run.boxes.LastText(), "The length of ADMIN PASSWORD must be 4 or 0!") << password;
        }
        // Two refusals for the file name and four for the password.
        EXPECT_EQ(run.boxes.Count(), 6) << "every refusal showed its box";
        // The password has to be right before the address can be tested, because it is checked
        // first and its box would hide the address refusal.
        d.SetText(1003, "4321");
        // The address is checked as the other entries are.
        d.SetText(1073, "");
        d.Ok();
        EXPECT_EQ(run.boxes.LastText(), "IP Address is not specified !");
        Picture(d, "mertok-user-information-no-address.png");
        // One fault each: too few parts, a part above 255, a trailing blank and letters in place
        // of a number. The blank is refused, not trimmed.
        for (const char* address : {"10.0.0", "10.0.0.256", "10.0.0.7 ", "ten.0.0.7"}) {
            d.SetText(1073, address);
            d.Ok();
            EXPECT_EQ(run.boxes.LastText(), "IP Address is not valid !") << address;
        }
        d.SetText(1073, "127.0.0.1");
        Picture(d, "mertok-user-information.png");
        d.Ok();
    });
    // The first checks see the step before anything is sent: status BEGINNING and a count of 0,
    // while the total is already filled in. The click on 1012 then starts the session.
    run.Expect(kProgress, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), CString("Progress & Information") + suffix);
        EXPECT_EQ(d.Text(1063), "Download DB File");
        EXPECT_EQ(d.Text(1265), CString(file));
        EXPECT_EQ(d.Text(1056), "IP Address :");
        EXPECT_EQ(d.Text(1001), "127.0.0.1");
        EXPECT_EQ(d.Text(1011), "VARO-S");
        EXPECT_EQ(d.Text(1015), "Unknown");
        EXPECT_EQ(d.Text(1272), "BEGINNING");
        EXPECT_EQ(d.Text(1269), "0");
        EXPECT_EQ(d.Text(1070), "") << "no reset warning for a download";
        EXPECT_NE(d.Text(1268), "0") << "the first block of the database is the total";
        d.Click(1012);
        // Once the session runs, start, "&Back" and "&Quit" are all off. Esc is pressed as well,
        // and the script still expects the Again dialog next, so the key must not end the program
        // at this point.
        EXPECT_FALSE(d.IsEnabled(1012));
        EXPECT_FALSE(d.IsEnabled(1018));
        EXPECT_FALSE(d.IsEnabled(1020)) << "a LAN transfer cannot be quit";
        d.PressKey(VK_ESCAPE);
        // The session ends by itself: its connect is refused.
    });
    run.Expect(kAgain, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), CString("Again") + suffix);
        EXPECT_EQ(d.Text(1040), "Fail to up/download DB !") << "a failed session has finished nothing";
        EXPECT_EQ(d.Text(1041), "Do you want to up/download another DB?");
        Picture(d, "mertok-again.png");
        // Cancel stands for "&No" here and leads to STEP_QUIT, checked after the run.
        d.Cancel();
    });
    EXPECT_EQ(run.Run(), 0);

    // The complete list in order: two for the file name, four for the password, one for the
    // missing address, four for the malformed ones and a single box for the failed session.
    // Comparing the whole list also catches a box too many.
    const std::vector<CString> expectedBoxes{
        "First binary file name is not specified !",    "First binary file name is not specified !",
        "The length of ADMIN PASSWORD must be 4 or 0!", "The length of ADMIN PASSWORD must be 4 or 0!",
        "The length of ADMIN PASSWORD must be 4 or 0!", "The length of ADMIN PASSWORD must be 4 or 0!",
        "IP Address is not specified !",                "IP Address is not valid !",
        "IP Address is not valid !",                    "IP Address is not valid !",
        "IP Address is not valid !",                    "Fail to up/download DB !\nSee Monitor dialog or trace file"};
    EXPECT_EQ(run.BoxTexts(), expectedBoxes);
    EXPECT_EQ(ProgramStep, STEP_QUIT);

    // The stored numbers follow this tool's own order, where VARO-S is 2; the other tool stores it
    // as 1. For the direction, 1 stands for download.
    EXPECT_EQ(Get(SystemType), 2);
    EXPECT_EQ(Get(VersionType), 0);
    EXPECT_EQ(Get(ConnectionType), 1);
    EXPECT_EQ(Get(UpDownSelect), 1);
    EXPECT_EQ(Get(DbFileName), CString(file));
    EXPECT_EQ(Get(SystemName), "VARO-S");
    // Entry 0 is the newest. The address went to the IP list, and the list of dialled numbers
    // stayed empty.
    EXPECT_EQ(ReadHistory(IpHistory)[0], "127.0.0.1");
    EXPECT_EQ(ReadHistory(NumberHistory)[0], "");
    // The password reaches the session through its settings. It is not offered again on a later
    // start, where the field comes up empty.
    EXPECT_EQ(GetSessionSettings().adminPassword, "4321");

    // Find answers -1 when the text is absent. The whole trace is printed on failure, so the log
    // shows how far the session came.
    const CString trace = TraceText(run.StartFolder(), "VIdErir_trace_");
    EXPECT_NE(trace.Find("IP : 127.0.0.1"), -1) << trace.c_str();
    EXPECT_NE(trace.Find("Connecting to system...Fail"), -1) << trace.c_str();
    EXPECT_NE(trace.Find("DB Address = 0x"), -1);
}

// Follows the upgrade tool over a serial link through a failed session and then round to system
// selection, where the second pass is cancelled. Two separate checks meet the image: "&Next"
// refuses a file that cannot be read, and the session later refuses one that is no software image.
TEST(WizardWalk, PellanWalksASerialUpgradeAndGoesRoundAgain) {
    WizardRun run(PellanTool());
    // 4096 bytes of filler: enough to pass the check at "&Next" and to give the total shown in the
    // progress step, but not an image the session accepts.
    const QString image = WriteFile(run.Path("MPB22AH.BIN"), 4096);
    const char* suffix = " - Upgrade VAROM/VAROMX/VAROS B.0Be";

    run.Expect(kSystem, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), CString("System Selection") + suffix);
        Picture(d, "pellan-system-selection.png");
        // The control ids differ between the tools too: VARO-MX is 1028 here, while the other tool
        // has it at 1045. In this tool's next dialog 1045 is the serial link.
        d.Click(1028);  // VARO-MX, Pellan's 2
        d.Ok();
    });
    run.Expect(kLink, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1054), "You Selected ISDN Connection \nYour PC must have ISDN card.\n Or, you can't "
                                "progress this work");
        // The explanation follows the chosen link at once, without a confirmation, so the text can
        // be read directly after each click.
        d.Click(1029);
        EXPECT_EQ(d.Text(1054), "You Selected MODEM Connection.  \nYour PC must have a MODEM.\n Or, you can't "
                                "progress this work.\n");
        d.Click(1045);
        EXPECT_EQ(d.Text(1054), "You Selected Serial Connection.  \nYour PC must have free COM port. \n Or, you "
                                "can't progress this work. \n");
        Picture(d, "pellan-connection-type.png");
        d.Ok();
    });
    run.Expect(kUser, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1000), "VARO-M Exp");
        EXPECT_EQ(d.Text(1055), "Serial Port No. :");
        EXPECT_FALSE(d.IsEnabled(1274)) << "a serial link has no address";
        EXPECT_FALSE(d.IsEnabled(4));
        EXPECT_TRUE(d.IsEnabled(1062));
        EXPECT_EQ(ComboCount(d, 1061), 6) << "VARO-MX offers 38400";
        EXPECT_EQ(d.Text(1002), ".BIN");
        // The missing file has a proper name, so it gets past the name check and fails when it is
        // read. The dialog stays open and accepts the real image afterwards.
        d.SetText(1002, run.Path("missing.bin").toLocal8Bit().constData());
        d.Ok();
        EXPECT_EQ(run.boxes.LastText(), "Binary File Error!");
        d.SetText(1002, image.toLocal8Bit().constData());
        d.ChooseComboItem(1062, "COM3");
        d.ChooseComboItem(1061, "38400");
        Picture(d, "pellan-user-information.png");
        d.Ok();
    });
    run.Expect(kProgress, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1063), "File Name");
        EXPECT_FALSE(d.IsVisible(1070));
        EXPECT_EQ(d.Text(1056), "COM Port :");
        EXPECT_EQ(d.Text(1001), "COM3, 38400 bps");
        EXPECT_EQ(d.Text(1268), "4096") << "the image length is the total";
        d.Click(1012);
    });
    run.Expect(kAgain, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1040), "Fail to upgrade MP S/W !") << "a failed session has finished nothing";
        EXPECT_EQ(d.Text(1041), "Do you want to upgrade another system ?");
        Picture(d, "pellan-again.png");
        // OK stands for "&Yes", which is why the script goes on with system selection instead of
        // ending.
        d.Ok();
    });
    run.Expect(kSystem, [&](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(1028)) << "another pass starts at system selection with the last choice";
        d.Cancel();
    });
    EXPECT_EQ(run.Run(), 0);
    // The file is no software image: the session refuses it before it opens the port, in
    // one box that says why (no second box that only says it failed).
    EXPECT_EQ(run.BoxTexts(),
              (std::vector<CString>{"Binary File Error!",
                                    "This isn't VARO System Binary File. You should select the proper binary file"}));
    // Lists are stored by zero-based position: COM3 is port 2, and 38400, the sixth rate, is 5.
    // VARO-MX is 2 in this tool's order.
    EXPECT_EQ(Get(SystemType), 2);
    EXPECT_EQ(Get(ConnectionType), 2);
    EXPECT_EQ(Get(PortNumber), 2);
    EXPECT_EQ(Get(BaudRate), 5);
    EXPECT_EQ(Get(BinFileName), CString(image));
    EXPECT_EQ(Get(SystemName), "VARO-M Exp");
    for (const ProfileHistory* h : {&IpHistory, &NumberHistory})
        EXPECT_EQ(ReadHistory(*h)[0], "") << "a serial link touched the " << h->section;
    const CString trace = TraceText(run.StartFolder(), "ZAvaviva_trace_");
    EXPECT_NE(trace.Find(".Connecting to system.(COM3)"), -1);
    // The trace tells what the operator was told, before the step's failure.
    const int refusal = trace.Find("This isn't VARO System Binary File. You should select the proper binary file");
    // This has to hold before the order is compared: were the refusal absent, its position would
    // be -1 and any position found for the later line would count as greater.
    EXPECT_NE(refusal, -1) << trace.c_str();
    EXPECT_GT(trace.Find("Connecting to system...Fail"), refusal);
}

// Takes an upload as far as the progress step and quits before starting it. The profile, the
// history and the session settings are nevertheless filled, because they are saved when the
// entries are accepted and not when a session ends.
TEST(WizardWalk, AnUploadWithResetWarnsOfTheResetAndQuitEndsTheProgram) {
    WizardRun run(MertokTool());
    // The defaults are enough here: a first start has VARO-M chosen, and the next dialog already
    // stands on upload.
    run.Expect(kSystem, [](DialogDriver& d) { d.Ok(); });
    run.Expect(kLink, [](DialogDriver& d) {
        d.Click(1026);  // ISDN
        d.Ok();
    });
    run.Expect(kUser, [&run](DialogDriver& d) {
        EXPECT_EQ(d.Text(1055), "ISDN Dial No. :");
        EXPECT_TRUE(d.IsEnabled(4)) << "ISDN has settings";
        EXPECT_TRUE(d.IsEnabled(1069));
        // At this point there is just a path, with no file behind it, so the first press of
        // "&Next" is refused.
        d.SetText(1002, run.Path("SITE.USR").toLocal8Bit().constData());
        d.SetText(1073, "0212345678");
        d.SetCheck(1069, true);
        // An upload sends the file: one that is not there is refused before any call.
        d.Ok();
        EXPECT_EQ(run.boxes.LastText(), "Database file does not exist !");
        // The file appears while the dialog is open, and the second press passes with unchanged
        // entries: the check looks at the disk on each press.
        WriteFile(run.Path("SITE.USR"), 1024);
        d.Ok();
    });
    run.Expect(kProgress, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(1063), "Upload DB File");
        EXPECT_EQ(d.Text(1056), "ISDN Phone No. :");
        EXPECT_EQ(d.Text(1001), "0212345678");
        // The warning depends on the direction and the tick at 1069 together; a download leaves
        // this text empty.
        EXPECT_EQ(d.Text(1070), "VARO will be reset automatically after successful uploading !!!");
        Picture(d, "mertok-progress.png");
        // "&Quit" works as long as the session has not been started. No failure box follows, so
        // the refusal of the missing file is the single box of this run.
        d.Click(1020);
    });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{"Database file does not exist !"});
    EXPECT_EQ(ProgramStep, STEP_QUIT);
    // The tick is kept twice: in the profile for the next start and in the settings the session
    // works from.
    EXPECT_EQ(Get(ResetCheck), 1);
    EXPECT_EQ(GetSessionSettings().resetAfterUpload, 1);
    EXPECT_EQ(ReadHistory(NumberHistory)[0], "0212345678");
    EXPECT_EQ(ReadHistory(IpHistory)[0], "");
}

// Walks to the user information step and enters an address there.
void ToAddress(WizardRun& run, const char* address) {
    // Queues one full round: enter the address, go on to the progress step, then come back to this
    // dialog. Rounds can therefore be queued one after another. The callback runs after this
    // function has returned, so the address is captured as a pointer and the text behind it must
    // live until Run; the callers pass string literals.
    run.Expect(kUser, [&run, address](DialogDriver& d) {
        d.SetText(1002, run.Path("SITE.USR").toLocal8Bit().constData());
        d.SetText(1073, address);
        d.Ok();
    });
    run.Expect(kProgress, [](DialogDriver& d) { d.Click(1018); });  // "&Back"
}

// The same run object is used for two starts. The first fills the history and leaves its settings
// behind, and the second checks what the dialogs show from them.
TEST(WizardWalk, TheAddressHistoryKeepsFiveAndTheNextStartShowsTheLastSettings) {
    WizardRun run(MertokTool());
    // The direction stays on upload, so each of the coming rounds needs a file that exists to get
    // past the user information step.
    WriteFile(run.Path("SITE.USR"), 1024);
    run.Expect(kSystem, [](DialogDriver& d) {
        d.Click(1045);  // VARO-MX
        d.Ok();
    });
    run.Expect(kLink, [](DialogDriver& d) {
        d.Click(1027);
        d.Ok();
    });
    // Six addresses for a list of five. With the newest first, the list ends up as .6, .5, .4, .3,
    // .2: the first one entered is gone, and position 3 holds .3.
    for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6"})
        ToAddress(run, address);
    run.Expect(kUser, [](DialogDriver& d) {
        EXPECT_EQ(ComboItem(d, 1073, 0), "10.0.0.6");
        EXPECT_EQ(ComboItem(d, 1073, 4), "10.0.0.2") << "the oldest dropped out";
        // A known address keeps the list and remembers where it was chosen.
        d.ChooseComboIndex(1073, 3);
        EXPECT_EQ(d.Text(1073), "10.0.0.3");
        d.Ok();
    });
    run.Expect(kProgress, [](DialogDriver& d) { d.Click(1020); });  // "&Quit"
    EXPECT_EQ(run.Run(), 0);
    // Choosing an address that is already listed does not move it to the front. Entry 0 is still
    // .6, and the chosen position, 3, is stored beside the list, which is how the next start knows
    // what to select.
    EXPECT_EQ(ReadHistory(IpHistory)[0], "10.0.0.6");
    EXPECT_EQ(ReadHistoryOrder(IpHistory), 3);
    EXPECT_EQ(ProgramStep, STEP_QUIT);

    // The next start.
    run.Expect(kSystem, [](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(1045));
        d.Ok();
    });
    // The link comes from the first start as well: TCP is already chosen here without a click.
    run.Expect(kLink, [](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(1027));
        d.Ok();
    });
    run.Expect(kUser, [&run](DialogDriver& d) {
        EXPECT_EQ(d.Text(1000), "VARO-M Exp");
        EXPECT_EQ(d.Text(1002), CString(run.Path("SITE.USR")));
        // The list order and the stored position together bring back the address: position 3 of
        // the unchanged list is .3 again.
        EXPECT_EQ(ComboSelection(d, 1073), 3);
        EXPECT_EQ(d.Text(1073), "10.0.0.3");
        EXPECT_EQ(d.Text(1003), "") << "the password is never kept";
        EXPECT_EQ(ComboCount(d, 1061), 6);
        EXPECT_EQ(d.Text(1061), "19200") << "the baud list always starts at 19200";
        d.Cancel();
    });
    EXPECT_EQ(run.Run(), 0);
    // Covers both starts: none of the rounds met a refusal or any other box.
    EXPECT_TRUE(run.boxes.Records().empty());
}

// Each case confirms a number of steps with their defaults and closes the one after them. The last
// index is 2, so the user information step is closed but never confirmed, and no file is needed.
TEST(WizardWalk, EveryCancelTypeButtonEndsTheProgram) {
    struct Case {
        int confirmed;  // steps confirmed before the one closed
        int closeHow;   // 0 the Cancel-type button, 1 Esc, 2 the close box
    };
    const UINT steps[] = {kSystem, kLink, kUser};
    for (const Case& c : {Case{0, 0}, Case{0, 2}, Case{1, 0}, Case{1, 1}, Case{2, 0}, Case{2, 2}}) {
        // A new run for each case, so no choice or step carries over from the one before.
        WizardRun run(PellanTool());
        for (int i = 0; i < c.confirmed; ++i) run.Expect(steps[i], [](DialogDriver& d) { d.Ok(); });
        // The case is captured by reference, which holds because Run plays the callback within the
        // same turn of the loop.
        run.Expect(steps[c.confirmed], [&c](DialogDriver& d) {
            if (c.closeHow == 0) d.Cancel();
            if (c.closeHow == 1) d.PressKey(VK_ESCAPE);
            if (c.closeHow == 2) d.CloseBox();
        });
        EXPECT_EQ(run.Run(), 0);
        EXPECT_EQ(ProgramStep, STEP_QUIT) << "step " << c.confirmed << " closed by " << c.closeHow;
    }
}

// Shows the Again dialog without a walk, by setting the state a session would leave and calling
// the result step directly. SessionResult is 1 in every row, so the flag for sent data is what
// decides between the finished and the failed text.
TEST(WizardWalk, TheAgainDialogSaysTheWorkHasBeenFinishedOnlyAfterASessionThatSucceeded) {
    struct Case {
        const TransferTool& tool;
        int dataSent;
        const char* first;
    };
    for (const Case& c : {Case{MertokTool(), 1, "Database up/download has been finished !"},
                          Case{MertokTool(), 0, "Fail to up/download DB !"},
                          Case{PellanTool(), 1, "SW Transferring has been finished !"},
                          Case{PellanTool(), 0, "Fail to upgrade MP S/W !"}}) {
        ToolFixture tool(c.tool);
        // The dialog is built from its template, so the templates must be registered before
        // DoModal is reached.
        c.tool.registerTemplates();
        platform::ScriptedDialogs dialogs;
        // Starts empty and is filled by the callback, so the comparison after the dialog also
        // fails if the dialog never appeared.
        CString shown;
        dialogs.Expect(kAgain, [&](DialogDriver& d) {
            shown = d.Text(1040);
            d.Click(IDCANCEL);
        });
        // ShowTransferResult takes its outcome from these globals and not from arguments, so they
        // have to be set before the call.
        DataSentFlag = c.dataSent;
        SessionResult = 1;
        ProgramStep = STEP_RESULT;
        ShowTransferResult(c.tool, [] {
            CAgainDlg again;
            again.DoModal();
        });
        EXPECT_EQ(shown, c.first) << c.tool.name << " data sent " << c.dataSent;
        // The flag is global and outlives this case, so it is put back for whatever runs next.
        DataSentFlag = 0;
    }
}

// Of the four answers, just "&Yes" leads to another pass; the other three end the program. Esc and
// the close box have their own rows because they reach the dialog by other ways than the button.
TEST(WizardWalk, TheAgainDialogEndsTheProgramByNoEscOrItsCloseBoxAndStartsAnotherPassByYes) {
    struct Case {
        int how;  // 0 "&No", 1 Esc, 2 close box, 3 "&Yes"
        int step;
    };
    for (const Case& c : {Case{0, STEP_QUIT}, Case{1, STEP_QUIT}, Case{2, STEP_QUIT}, Case{3, STEP_SYSTEM_SELECT}}) {
        ToolFixture tool(PellanTool());
        PellanTool().registerTemplates();
        platform::ScriptedDialogs dialogs;
        dialogs.Expect(kAgain, [&c](DialogDriver& d) {
            if (c.how == 0) d.Click(IDCANCEL);
            if (c.how == 1) d.PressKey(VK_ESCAPE);
            if (c.how == 2) d.CloseBox();
            if (c.how == 3) d.Click(IDOK);
        });
        SessionResult = 0;
        // The starting step is neither of the expected outcomes, so a match below proves that the
        // answer set it.
        ProgramStep = STEP_RESULT;
        ShowTransferResult(PellanTool(), [] {
            CAgainDlg again;
            again.DoModal();
        });
        EXPECT_EQ(ProgramStep, c.step) << "answer " << c.how;
        // An expected dialog stays pending until it is shown, so an empty list confirms that the
        // Again dialog did open.
        EXPECT_TRUE(dialogs.Pending().empty());
    }
}

}  // namespace
