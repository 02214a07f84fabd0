// Both tools' LAN sessions meeting a system that hangs up, resets the connection or
// refuses, driven through the wizard: the log says what happened, the operator gets the
// failure box, and a download leaves the operator's file as it was.
#include <gtest/gtest.h>

#include "LanWizard.h"
#include "common/session/SessionState.h"

namespace lan {
namespace {

using Step = SimTransferStep;

// Plays whole wizard sessions against a simulated system that drops the connection or refuses at a
// chosen step, and judges them by the boxes shown, the trace text and the files left behind. Each
// case calls Start, puts its faults into the store, lets WalkMertok or WalkPellan prepare the
// wizard's answers, and only then calls Run. Run returns 0 for failed transfers too, so the
// failure has to be read from the boxes and the trace.
struct DropCase {
    Step step;
    bool reset;         // a reset (RST) rather than an orderly close
    bool existingFile;  // the download's file is there before
};

// The names stand in the order of the enum, whose value is the index. A step inserted there
// without a name here would shift the labels or read past the end of the array.
const char* StepName(Step step) {
    static const char* const names[] = {"NEGO_START", "password", "service", "version", "database info", "start",
                                        "boot ROM",   "data",     "image",   "restart", "flash",         "service end"};
    return names[int(step)];
}

// Adds nothing to LanWizard but gives the tests below their own suite name.
class LanFailure : public LanWizard {};

TEST_F(LanFailure, AMertokDownloadWhoseConnectionDropsFailsAndLeavesTheFileAsItWas) {
    const DropCase cases[] = {
        {Step::NegoStart, false, false},   {Step::Password, true, true},  {Step::Service, false, true},
        {Step::Version, true, false},      {Step::DatabaseInfo, false, false}, {Step::Start, true, true},
        {Step::DataPhase, false, true},    {Step::DataPhase, true, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(std::string(StepName(c.step)) + (c.reset ? ", reset" : ", closed") +
                     (c.existingFile ? ", existing file" : ", new file"));
        Start("VARO-S");
        // Chooses how the server drops, while dropAt below chooses when. Both must be set before
        // Run, since the session takes place inside it.
        m_server->SetResetOnDrop(c.reset);
        SimTransferFaults faults;
        faults.dropAt = {c.step};
        Store().SetFaults(faults);

        WizardRun run(MertokTool());
        const QString file = run.Path("SITE.USR");
        const Bytes old{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
        if (c.existingFile) WriteFileBytes(file, old);
        // Taken after the old file is written and before the session, so the comparison at the end
        // notices a missing file as well as a left-over one.
        const QStringList before = FilesIn(run.Path(""));
        // System type 2 is VARO-S in this tool's numbering and has to match the model given to
        // Start. Otherwise the session would end in negotiation with a second box, before most of
        // the drops.
        WalkMertok(run, 2, 1, file);
        EXPECT_EQ(run.Run(), 0);

        // The whole list is compared, so a second box fails the test just as a missing one does.
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokFailure});
        EXPECT_EQ(DataSentFlag.load(), 0);
        const std::string trace = TraceOf(run, "VIdErir_trace_");
        EXPECT_NE(trace.find("] \n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("]\nSocket Closed...\n"), std::string::npos);
        // Checked both ways: a reset must be named in the trace, and an orderly close must not be.
        EXPECT_EQ(trace.find("WSAECONNRESET") != std::string::npos, c.reset);
        EXPECT_NE(trace.find("Erase up/downloading process...Success"), std::string::npos)
            << "every path ends the thread";
        // The two data phase cases matter most here, as the transfer itself has begun: one has an
        // existing file to keep, the other must not leave a new one.
        if (c.existingFile) EXPECT_EQ(ReadFileBytes(file), old) << "the existing file keeps its bytes";
        else EXPECT_FALSE(QFile::exists(file)) << "no partial database under the chosen name";
        EXPECT_EQ(FilesIn(run.Path("")), before) << "no working file is left behind";
    }
}

TEST_F(LanFailure, APellanUpgradeWhoseConnectionDropsBeforeTheDataFails) {
    const DropCase cases[] = {
        // A reset as the connection is made may reach the tool before its connect has
        // finished, which is then a failed connect: the first step hangs up orderly.
        {Step::NegoStart, false, false}, {Step::Password, true, false}, {Step::Service, true, false},
        {Step::Version, false, false},  {Step::Start, true, false},     {Step::BootRomCheck, false, false},
        {Step::DataPhase, true, false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(std::string(StepName(c.step)) + (c.reset ? ", reset" : ", closed"));
        Start("VARO-M");
        m_server->SetResetOnDrop(c.reset);
        SimTransferFaults faults;
        faults.dropAt = {c.step};
        Store().SetFaults(faults);

        WizardRun run(PellanTool());
        Bytes image(4096);
        // The value wraps at 256, so byte 8 is 248 and byte 9 is 279 - 256 = 23.
        for (size_t i = 0; i < image.size(); ++i) image[i] = BYTE(i * 31);
        // The magic goes over the first eight bytes after the fill. Without it the tool would
        // refuse the file before connecting, and the drop would never be reached.
        std::copy_n("DOZIDERO", 8, image.begin());
        const QString path = run.Path("MPB.BIN");
        WriteFileBytes(path, image);
        WalkPellan(run, 0, path, false);
        EXPECT_EQ(run.Run(), 0);

        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kPellanFailure});
        const std::string trace = TraceOf(run, "ZAvaviva_trace_");
        EXPECT_NE(trace.find("]\nSocket Closed...\n"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("WSAECONNRESET") != std::string::npos, c.reset);
        EXPECT_NE(trace.find("Erase upgrading process...Success"), std::string::npos);
        // Whatever the step of the drop, the system must not have flashed anything.
        EXPECT_EQ(Store().FlashCount(), 0);
    }
}

TEST_F(LanFailure, AnImageWithoutTheMagicIsRefusedBeforeAnyConnection) {
    Start("VARO-M");
    // The empty image is too short to hold the eight bytes of the magic; the other is long enough
    // but holds the wrong ones.
    for (const Bytes& image : {Bytes{}, Bytes(4096, 0x41)}) {
        SCOPED_TRACE(image.empty() ? "empty image" : "image without the magic");
        WizardRun run(PellanTool());
        const QString path = run.Path("MPB.BIN");
        WriteFileBytes(path, image);
        WalkPellan(run, 0, path, false);
        EXPECT_EQ(run.Run(), 0);
        // One box, saying why.
        EXPECT_EQ(run.BoxTexts(),
                  std::vector<CString>{"This isn't VARO System Binary File. You should select the proper binary file"});
        const std::string trace = TraceOf(run, "ZAvaviva_trace_");
        EXPECT_EQ(trace.find("IP : "), std::string::npos) << "no connection was tried";
        // The trace tells what the operator was told, before the step's failure.
        const size_t refusal =
            trace.find("]This isn't VARO System Binary File. You should select the proper binary file\n");
        ASSERT_NE(refusal, std::string::npos) << trace;
        // The search starts at the refusal, so the order of the two entries is checked and not
        // just their presence.
        EXPECT_NE(trace.find("Connecting to system...Fail", refusal), std::string::npos) << trace;
        EXPECT_TRUE(Store().Frames().empty());
    }
    // Counted once after both images, on the server's side. A connection that was opened and
    // closed without a frame would show here, though not in the store's frames.
    EXPECT_EQ(m_server->ConnectionCount(), 0);
}

// One refusal and what it must leave: the boxes in the order they appear, and the trace entry
// without its leading bracket and line end.
struct RefusalCase {
    const char* name;
    bool pellan;
    int systemType;  // the tool's numbering
    const char* model;
    SimTransferFaults faults;
    std::vector<CString> boxes;
    const char* logged;
};

TEST_F(LanFailure, ARefusingSystemEndsTheSessionWithItsBoxAndNoData) {
    SimTransferFaults passwordNack;
    // The refusal is lasting, so trying the step again cannot turn the case into a success.
    passwordNack.nack[Step::Password] = SimTransferFaults::kAlways;
    SimTransferFaults serviceNack;
    serviceNack.nack[Step::Service] = SimTransferFaults::kAlways;
    SimTransferFaults bootRomNack;
    bootRomNack.nack[Step::BootRomCheck] = SimTransferFaults::kAlways;
    const char* isMx = "This is VARO-M Exp system. Select the proper system again";
    // A wrong model gives two boxes, the explanation and then the failure; a refused step gives
    // the failure alone. The explanation depends on the type picked as well as on the far end:
    // VARO-L is reported as VARO-M Exp to one who picked VARO-S, and as VARO-L to one who picked
    // VARO-M.
    const RefusalCase cases[] = {
        {"Mertok VARO-S meets VARO-L", false, 2, "VARO-L", {}, {isMx, kMertokFailure}, "Negotiating...Fail"},
        {"Mertok VARO-M meets VARO-L", false, 0, "VARO-L", {},
         {"This is VARO-L system. Select the proper system again", kMertokFailure}, "Negotiating...Fail"},
        {"Mertok password refused", false, 2, "VARO-S", passwordNack, {kMertokFailure}, " : Password-confirming fail!"},
        {"Mertok service refused", false, 2, "VARO-S", serviceNack, {kMertokFailure}, " : Service-confirming fail!"},
        {"Pellan VARO-S meets VARO-L", true, 1, "VARO-L", {}, {isMx, kPellanFailure}, "Negotiating...Fail"},
        {"Pellan VARO-M meets VARO-L", true, 0, "VARO-L", {},
         {"This is VARO-L system. Select the proper system again", kPellanFailure}, "Negotiating...Fail"},
        {"Pellan boot ROM refused", true, 0, "VARO-M", bootRomNack, {kPellanFailure}, " : Boot ROM-confirming fail"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.model);
        Store().SetFaults(c.faults);
        WizardRun run(c.pellan ? PellanTool() : MertokTool());
        const QString path = run.Path(c.pellan ? "MPB.BIN" : "SITE.USR");
        // The upgrade reads its file, so the image must exist beforehand. For a download the path
        // only names where the database would go.
        if (c.pellan) {
            Bytes image(2048, 0x11);
            std::copy_n("DOZIDERO", 8, image.begin());
            WriteFileBytes(path, image);
            WalkPellan(run, c.systemType, path, false);
        } else {
            WalkMertok(run, c.systemType, 1, path);
        }
        EXPECT_EQ(run.Run(), 0);
        EXPECT_EQ(run.BoxTexts(), c.boxes);
        const std::string trace = TraceOf(run, c.pellan ? "ZAvaviva_trace_" : "VIdErir_trace_");
        // The bracket in front and the line end behind make this match the full text of the entry,
        // not a part of a longer one.
        EXPECT_NE(trace.find(std::string("]") + c.logged + "\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("]Disconnecting...Success\n"), std::string::npos) << "the session disconnects";
        EXPECT_EQ(ZmodemWindowCount(run), 0) << "no data phase";
        // The upgrade's image was put there by the test itself, so the check only counts for the
        // download.
        EXPECT_FALSE(QFile::exists(path) && !c.pellan) << "no database file";
    }
}

}  // namespace
}  // namespace lan
