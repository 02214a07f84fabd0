// Mertok and Pellan driven through their wizards as a person would, against the
// simulated system on a serial line (a pseudo-terminal) and through the emulated modem:
// whole transfers of each model, and the failures an operator meets on the way.
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "transfer/FileBytes.h"
#include "transfer/WizardFixture.h"
#include "PausedClock.h"
#include "LrzszDataPhase.h"
#include "transfer/ProgressWatch.h"
#include "common/app/TransferProfile.h"
#include "common/files/DbFile.h"
#include "common/files/DownloadWrites.h"
#include "common/session/MonitorDlg.h"
#include "common/session/ProgressDlg.h"
#include "common/session/SessionState.h"
#include "core/SimSession.h"
#include "core/SimSystem.h"
#include "core/Sync.h"
#include "link/TapiBinding.h"
#include "modem/SimModem.h"
#include "modem/SimPtyServer.h"
#include "session/SerialUpgrade.h"
#include "tapi/TapiSettings.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimZmodem.h"
#include "ui/DialogDriver.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using Step = SimTransferStep;

constexpr UINT kSystem = 161, kLink = 155, kUser = 129, kProgress = 133, kAgain = 137, kModem = 136, kZmodem = 156;
constexpr const char* kDialNumber = "0311234567";
constexpr const char* kMertokFailure = "Fail to up/download DB !\nSee Monitor dialog or trace file";
constexpr const char* kMertokSuccess = "Success to up/download DB !";
constexpr const char* kPellanFailure = "Fail to upgrade MP S/W !\nSee Monitor dialog or trace file";

CString TraceOf(const QString& startFolder) {
    QDir dir(startFolder);
    const QStringList files = dir.entryList({"*_trace_*.txt"}, QDir::Files);
    if (files.size() != 1) return CString();
    QFile file(dir.filePath(files.front()));
    if (!file.open(QIODevice::ReadOnly)) return CString();
    return CString(QString::fromUtf8(file.readAll()));
}

// True when the trace holds one of the texts, given as "a|b|c".
bool HasAnyLine(const CString& trace, const char* texts) {
    for (const QString& text : QString(texts).split('|'))
        if (trace.Find(text.toLocal8Bit().constData()) != -1) return true;
    return false;
}

// A model of the simulated system and the radio that chooses it in each tool.
struct Model {
    const char* simModel;
    const char* name;
    int mertokRadio;
    int pellanRadio;
};
// varo-sim's VARO-L plays the VARO-MX: its version text names model '6'.
const Model kModels[] = {
    {"VARO-M", "VARO-M", 1026, 1026},
    {"VARO-S", "VARO-S", 1027, 1027},
    {"VARO-L", "VARO-M Exp", 1045, 1028},
};

enum class Line { Serial, Modem };

// One walk through a tool's wizard on a serial line or the modem.
struct Walk {
    const Model* model = &kModels[0];
    Line line = Line::Serial;
    bool download = true;  // Mertok
    bool reset = false;    // Mertok's reset after upload
    QString file;
    const char* password = "1234";
    // Runs while the progress step shows, after Start was pressed.
    std::function<void(DialogDriver&)> during;
};

class SerialTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTapiBindingForTesting(kTapiLibraryName);
    }
    void TearDown() override {
        m_pty.reset();
        m_modem.reset();
        m_system.reset();
    }

    // The system of a model on a fresh line of each kind.
    void StartSystem(const Model& model) {
        m_pty.reset();
        m_modem.reset();
        m_system = std::make_unique<SimSystem>(*FindSimModel(model.simModel), "1234");
        m_pty = std::make_unique<SimPtyServer>(SimSessionPeers(*m_system));
        ASSERT_TRUE(m_pty->Start());
        m_modem = std::make_unique<SimModem>(SimSessionPeers(*m_system));
        ASSERT_TRUE(m_modem->Start());
        Store().SetDataPhase(LrzszDataPhase::Factory());
    }
    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }
    // True once the system's side of the line has seen the tool close it (the call ended on
    // the modem): all that the tool wrote before has then been taken by the system.
    bool LineLetGo(Line line) { return line == Line::Serial ? !m_pty->HasPeer() : !m_modem->InDataMode(); }

    // Walks the tool to its progress step and presses Start; the run ends with the Again step.
    void Run(WizardRun& run, const TransferTool& tool, const Walk& walk) {
        const bool mertok = tool.id == ControlFrame::Tool::Mertok;
        // The ZMODEM window of each data phase runs by itself and closes at its end.
        run.dialogs.SetHandler([](DialogDriver& d) { return d.TemplateId() == kZmodem; });
        ASSERT_TRUE(platform::SaveTapiModems({{"Sim modem", m_modem->DevicePath().c_str(), "ATZ", 57600, 600}}));
        run.Expect(kSystem, [&](DialogDriver& d) {
            // The wizard's COM1 is the simulated system's line.
            TransferProfile::Write(ProfileText{"COMConfiguration", "COM1 Device", ""}, m_pty->DevicePath().c_str());
            TransferProfile::Write(TransferProfile::Modem, 0);
            d.Click(mertok ? walk.model->mertokRadio : walk.model->pellanRadio);
            d.Ok();
        });
        run.Expect(kLink, [&](DialogDriver& d) {
            d.Click(walk.line == Line::Serial ? 1045 : 1029);
            if (mertok) d.Click(walk.download ? 1063 : 1062);
            d.Ok();
        });
        run.Expect(kUser, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1000), walk.model->name);
            d.SetText(1002, walk.file.toLocal8Bit().constData());
            d.SetText(1003, walk.password);
            if (walk.line == Line::Serial) d.ChooseComboItem(1062, "COM1");
            else d.SetText(tool.addressComboId, kDialNumber);
            if (mertok && !walk.download && walk.reset) d.Click(1069);
            d.Ok();
        });
        if (walk.line == Line::Modem) run.Expect(kModem, [](DialogDriver& d) { d.Ok(); });
        run.Expect(kProgress, [&](DialogDriver& d) {
            d.Click(1012);
            if (walk.during) walk.during(d);
        });
        run.Expect(kAgain, [](DialogDriver& d) { d.Cancel(); });
        EXPECT_EQ(run.Run(), 0);
    }

    QString MakeImage(WizardRun& run, size_t size) {
        m_image.assign(size, 0);
        for (size_t i = 0; i < size; ++i) m_image[i] = BYTE(i * 29 + 11);
        std::copy_n("DOZIDERO", 8, m_image.begin());
        const QString path = run.Path("MPB.BIN");
        WriteAll(path, m_image);
        return path;
    }

    // A database file as a download from this system makes it, with other data.
    QString MakeDbFile(WizardRun& run, int systemType) {
        const QString path = run.Path("SITE.USR");
        CDbFile db(path.toLocal8Bit().constData(), systemType);
        EXPECT_EQ(db.MakeHeader(DbFileHeader::CREATOR_SERIAL, m_system->Model().TransferVersionText().c_str(),
                                db.GetDbBase(), db.GetDbSize()),
                  1);
        Bytes file = ReadAll(path);
        Bytes data(db.GetDbSize());
        for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i * 7 + 3);
        file.insert(file.end(), data.begin(), data.end());
        WriteAll(path, file);
        return path;
    }

    PausedClock m_clock;
    std::unique_ptr<SimSystem> m_system;
    std::unique_ptr<SimPtyServer> m_pty;
    std::unique_ptr<SimModem> m_modem;
    Bytes m_image;
};

int MertokType(const Model& m) { return m.mertokRadio == 1026 ? 0 : m.mertokRadio == 1045 ? 1 : 2; }

std::string ModelName(const ::testing::TestParamInfo<int>& info) {
    return std::string(kModels[info.param].simModel).substr(5);
}

// Each model on its own, so that the models' runs may go side by side.
class ModelTransferTest : public SerialTransferTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModelTransferTest, MertokMovesTheDatabaseBothWaysOverBothLines) {
    const Model& model = kModels[GetParam()];
    for (Line line : {Line::Serial, Line::Modem}) {
        SCOPED_TRACE(std::string(model.name) + (line == Line::Serial ? " over the serial line" : " over the modem"));
        StartSystem(model);
        {
            WizardRun run(MertokTool());
            Walk walk;
            walk.model = &model;
            walk.line = line;
            walk.file = run.Path("DOWN.USR");
            // The operator watches the steps go by in the monitor.
            walk.during = [](DialogDriver& d) {
                CMonitorDlg& monitor = static_cast<CProgressDlg*>(d.Dialog())->Monitor();
                EXPECT_TRUE(PumpUntil([&] { return monitor.ShownText().Find("DB confirming...Success") != -1; }))
                    << monitor.ShownText().c_str();
                for (const char* step : {"Accessing system...Success", "Negotiating...Success"})
                    EXPECT_NE(monitor.ShownText().Find(step), -1) << step;
            };
            Run(run, MertokTool(), walk);
            EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
            const Bytes file = ReadAll(walk.file);
            ASSERT_EQ(file.size(), DbFileHeader::SIZE + Store().DbSize()) << TraceOf(run.StartFolder()).c_str();
            EXPECT_TRUE(Bytes(file.begin() + DbFileHeader::SIZE, file.end()) ==
                        Store().ReadDatabase(Store().DbBase(), Store().DbSize()))
                << "the downloaded database differs from the system's";
            const std::string version = m_system->Model().TransferVersionText();
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 16), version);
            EXPECT_EQ(file[DbFileHeader::FLAG1.offset], DbFileHeader::FLAG1_WHOLE);
            const CString trace = TraceOf(run.StartFolder());
            for (const char* step : {"Connecting to Serial port...Success", "Accessing system...Success",
                                     "Negotiating...Success", "DB confirming...Success", "Sending data...Success",
                                     "Finishing service.", "Disconnecting Serial Port...Success"})
                EXPECT_NE(trace.Find(step), -1) << step;
        }
        {
            WizardRun run(MertokTool());
            Walk walk;
            walk.model = &model;
            walk.line = line;
            walk.download = false;
            walk.reset = true;
            walk.file = MakeDbFile(run, MertokType(model));
            const size_t endsBefore = Store().ServiceEnds().size();
            Run(run, MertokTool(), walk);
            EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess});
            // The service end has no answer: the system may take it after the tool has ended,
            // and has taken it once its line has seen the tool let go.
            ASSERT_TRUE(PumpUntil([&] { return LineLetGo(line); })) << "the tool never let the line go";
            ASSERT_GT(Store().ServiceEnds().size(), endsBefore)
                << "the service end never reached the system\n" << TraceOf(run.StartFolder()).c_str();
            const Bytes file = ReadAll(walk.file);
            EXPECT_TRUE(Store().ReadDatabase(Store().DbBase(), Store().DbSize()) ==
                        Bytes(file.begin() + DbFileHeader::SIZE, file.end()))
                << "the system's database differs from the uploaded file";
            EXPECT_EQ(Store().ServiceEnds().back().service, 0x12);
            EXPECT_EQ(Store().ServiceEnds().back().resetFlag, 1) << "the reset after upload was not asked for";
        }
    }
}

TEST_P(ModelTransferTest, PellanFlashesTheImageAfterOneMismatchOverBothLines) {
    const Model& model = kModels[GetParam()];
    for (Line line : {Line::Serial, Line::Modem}) {
        SCOPED_TRACE(std::string(model.name) + (line == Line::Serial ? " over the serial line" : " over the modem"));
        StartSystem(model);
        SimTransferFaults faults;
        faults.nack[Step::ImageCheck] = 1;
        Store().SetFaults(faults);
        WizardRun run(PellanTool());
        Walk walk;
        walk.model = &model;
        walk.line = line;
        walk.file = MakeImage(run, 5000);
        run.Expect(162, [](DialogDriver& d) { d.Ok(); });  // the wait while the system flashes
        Run(run, PellanTool(), walk);
        EXPECT_TRUE(run.BoxTexts().empty());
        EXPECT_EQ(Store().FlashCount(), 1);
        EXPECT_TRUE(Store().FlashedImage() == m_image) << "the flashed image differs from the file";
        const CString trace = TraceOf(run.StartFolder());
        for (const char* step : {"Connecting to system...Success", "Accessing system...Success",
                                 "Negotiating...Success", "Verifying...Fail", "Retrying to send data.",
                                 "Requesting restart...Success", "Verifying...Success",
                                 "Requesting flash...Success", "Disconnecting...Success"})
            EXPECT_NE(trace.Find(step), -1) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelTransferTest, ::testing::Values(0, 1, 2), ModelName);

// The system's own ZMODEM sends its opening in the same write as START_ACK, so the read
// that takes START_ACK brings the opening too: the data phase must still see it.
TEST_F(SerialTransferTest, MertokDownloadsWhenTheSystemsOpeningComesWithStartAck) {
    for (Line line : {Line::Serial, Line::Modem}) {
        SCOPED_TRACE(line == Line::Serial ? "over the serial line" : "over the modem");
        StartSystem(kModels[0]);
        Store().SetDataPhase(SimZmodemDataPhase::Factory());
        Store().SetJoinedDataStart(true);
        WizardRun run(MertokTool());
        Walk walk;
        walk.line = line;
        walk.file = run.Path("DOWN.USR");
        CString monitorText;
        walk.during = [&monitorText](DialogDriver& d) {
            CMonitorDlg& monitor = static_cast<CProgressDlg*>(d.Dialog())->Monitor();
            EXPECT_TRUE(PumpUntil([&] { return monitor.ShownText().Find("Negotiating...Success") != -1; }));
            monitorText = monitor.ShownText();
        };
        Run(run, MertokTool(), walk);
        const CString trace = TraceOf(run.StartFolder());
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess}) << trace.c_str();
        // The administration password is shown as Caldra shows it.
        for (const CString& text : {trace, monitorText}) {
            EXPECT_NE(text.Find("WriteData[9]: 02 10 18 04 ** ** ** ** 03"), -1) << text.c_str();
            // The data's own bytes are traced too, and the database holds the password: only
            // the frames that carry it are looked at.
            EXPECT_EQ(text.Find("18 04 31 32 33 34"), -1) << "the password in clear";
        }
        const Bytes file = ReadAll(walk.file);
        EXPECT_EQ(file.size(), DbFileHeader::SIZE + Store().DbSize());
        if (file.size() == DbFileHeader::SIZE + Store().DbSize()) {
            EXPECT_TRUE(Bytes(file.begin() + DbFileHeader::SIZE, file.end()) ==
                        Store().ReadDatabase(Store().DbBase(), Store().DbSize()))
                << "the downloaded database differs from the system's";
        }
        EXPECT_EQ(trace.Find("ZRINIT Timeout"), -1) << "the system's ZRQINIT was lost";
    }
}

// A transfer on each line and in each direction, watched on the progress step: Current
// follows the data, Pellan's bar with it, Mertok's bar stays empty. Mertok moves the
// VARO-M's database of over a megabyte; Pellan's image is smaller, since the system holds
// each transfer half-way until the step has shown it under way, whatever its length, and
// every paced sub-packet of a larger one is one more wait of the clock. The longest walk
// of the suite: a group of its own.
class SerialProgress : public SerialTransferTest {};

TEST_F(SerialProgress, TheProgressStepShowsTheBytesMovedOnBothLines) {
    struct Case {
        const char* what;
        Line line;
        bool pellan;
        bool download;
    };
    const Case cases[] = {
        {"Mertok's download over the serial line", Line::Serial, false, true},
        {"Mertok's upload over the serial line", Line::Serial, false, false},
        {"Pellan's upgrade over the serial line", Line::Serial, true, false},
        {"Mertok's download over the modem", Line::Modem, false, true},
        {"Mertok's upload over the modem", Line::Modem, false, false},
        {"Pellan's upgrade over the modem", Line::Modem, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[0]);
        WizardRun run(c.pellan ? PellanTool() : MertokTool());
        ProgressWatch watch;
        Walk walk;
        walk.line = c.line;
        walk.download = c.download;
        walk.during = [&watch](DialogDriver& d) { watch.Watch(d); };
        if (c.pellan) {
            walk.file = MakeImage(run, 128 * 1024 + 300);
            run.Expect(162, [](DialogDriver& d) { d.Ok(); });
        } else {
            walk.file = c.download ? run.Path("DOWN.USR") : MakeDbFile(run, 0);
        }
        const long long total = c.pellan ? (long long)(m_image.size()) : (long long)(Store().DbSize());
        SimTransferFaults faults;
        watch.HoldHalfWay(faults, total);
        Store().SetFaults(faults);
        Run(run, c.pellan ? PellanTool() : MertokTool(), walk);
        EXPECT_EQ(run.BoxTexts(), c.pellan ? std::vector<CString>{} : std::vector<CString>{kMertokSuccess})
            << TraceOf(run.StartFolder()).c_str();
        ExpectWholeTransferShown(watch, total, c.pellan ? total : 0);
    }
}

SimTransferFaults DropAt(Step step) {
    SimTransferFaults faults;
    faults.dropAt.insert(step);
    return faults;
}

// What is left in a folder of a download that failed: no file of the chosen name (unless
// one was there before), no working file beside it.
std::vector<QString> DownloadLeftovers(const QString& folder) {
    std::vector<QString> names;
    for (const QString& name : QDir(folder).entryList({"*.USR*"}, QDir::Files | QDir::Hidden)) names.push_back(name);
    return names;
}

// A failing Mertok download: how it ends in the log and what the operator is told.
struct DownloadFault {
    const char* what;
    Line line;
    SimTransferFaults faults;
    const char* failedStep;     // the log line that ends it
    const char* refusal;        // a box before the end box, or null
    bool existingFile;          // the chosen file exists beforehand
};

TEST_F(SerialTransferTest, AFailedDownloadTellsTheOperatorAndLeavesTheChosenFileAlone) {
    SimTransferFaults wrongModel;
    wrongModel.versionText = "MP90002.2Ah";
    SimTransferFaults refused;
    refused.nack[Step::Password] = SimTransferFaults::kAlways;
    SimTransferFaults silentVersion;
    silentVersion.silent[Step::Version] = SimTransferFaults::kAlways;
    const DownloadFault cases[] = {
        {"drop before NEGO_START", Line::Serial, DropAt(Step::NegoStart), "Negotiating...Fail", nullptr, false},
        {"drop at the password", Line::Modem, DropAt(Step::Password), "Negotiating...Fail", nullptr, true},
        {"drop at the service", Line::Serial, DropAt(Step::Service), "Negotiating...Fail", nullptr, true},
        {"drop at the version", Line::Modem, DropAt(Step::Version), "Negotiating...Fail", nullptr, false},
        {"drop at the database info", Line::Serial, DropAt(Step::DatabaseInfo), "DB confirming...Fail", nullptr, false},
        {"drop at the start", Line::Modem, DropAt(Step::Start), "DB confirming...Fail", nullptr, true},
        // The line may drop before START_ACK is read, or just after.
        {"drop where data flow", Line::Serial, DropAt(Step::DataPhase), "DB confirming...Fail|Sending data...Fail",
         nullptr, true},
        {"carrier lost where data flow", Line::Modem, DropAt(Step::DataPhase),
         "DB confirming...Fail|Sending data...Fail|Disconnecting Serial Port...Success", nullptr, false},
        {"a VARO-S answering as VARO-M", Line::Serial, wrongModel, "Negotiating...Fail",
         "This is VARO-S system. Select the proper system again", true},
        {"a refused password", Line::Modem, refused, "Negotiating...Fail", nullptr, false},
        {"a version never told", Line::Serial, silentVersion, "Negotiating...Fail", nullptr, true},
    };
    const Bytes oldBytes(300, 0x5A);
    for (const DownloadFault& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[0]);
        Store().SetFaults(c.faults);
        WizardRun run(MertokTool());
        Walk walk;
        walk.line = c.line;
        walk.file = run.Path("DOWN.USR");
        if (c.existingFile) WriteAll(walk.file, oldBytes);
        Run(run, MertokTool(), walk);

        std::vector<CString> boxes;
        if (c.refusal) boxes.push_back(c.refusal);
        boxes.push_back(kMertokFailure);
        EXPECT_EQ(run.BoxTexts(), boxes);
        const CString trace = TraceOf(run.StartFolder());
        EXPECT_TRUE(HasAnyLine(trace, c.failedStep)) << trace.c_str();
        EXPECT_EQ(trace.Find("Sending data...Success"), -1);
        if (c.existingFile) {
            EXPECT_TRUE(ReadAll(walk.file) == oldBytes) << "the operator's file was changed";
            EXPECT_EQ(DownloadLeftovers(run.Path("")), std::vector<QString>{"DOWN.USR"});
        } else {
            EXPECT_TRUE(DownloadLeftovers(run.Path("")).empty()) << "a partial database file was left";
        }
    }
}

// A disk that runs out of room while the database comes in, or has none left for the
// received file to take the operator's name: the box and the trace say so, naming the file
// and the reason, and the file stays as it was, with no working file beside it.
TEST_F(SerialTransferTest, ADownloadTheDiskHasNoRoomForIsToldAndLeavesTheFileAlone) {
    struct RealDisk {
        ~RealDisk() { DownloadWrites::SetRoomForTesting(-1); }
    } realDiskAfter;
    struct Case {
        const char* what;
        Line line;
        bool atRename;
    };
    const Case cases[] = {
        {"no room for the data, on the serial line", Line::Serial, false},
        {"no room for the rename, over the modem", Line::Modem, true},
    };
    const Bytes original(300, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[0]);
        WizardRun run(MertokTool());
        Walk walk;
        walk.line = c.line;
        walk.file = run.Path("DOWN.USR");
        WriteAll(walk.file, original);
        // The header, then all of the database or half of it.
        DownloadWrites::SetRoomForTesting(DbFileHeader::SIZE + (c.atRename ? Store().DbSize() : Store().DbSize() / 2));
        Run(run, MertokTool(), walk);
        DownloadWrites::SetRoomForTesting(-1);

        const std::string refusal = "Cannot write the downloaded database into " + walk.file.toStdString() +
                                    ": No space left on device. The file stays as it was";
        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{refusal.c_str(), kMertokFailure}));
        const CString trace = TraceOf(run.StartFolder());
        EXPECT_NE(trace.Find(("]" + refusal + "\n").c_str()), -1) << trace.c_str();
        EXPECT_TRUE(ReadAll(walk.file) == original) << "the operator's file was changed";
        EXPECT_EQ(DownloadLeftovers(run.Path("")), std::vector<QString>{"DOWN.USR"});
    }
}

// A failing upgrade: how it ends in the log; nothing is flashed and the end box says it failed.
struct UpgradeFault {
    const char* what;
    Line line;
    SimTransferFaults faults;
    const char* failedStep;
    int restarts = 0;  // RESTART_REQs the system got
};

TEST_F(SerialTransferTest, AFailedUpgradeShowsPellansFailureEvenAfterTheImageWasSent) {
    SimTransferFaults noFlash;
    noFlash.silent[Step::FlashUp] = SimTransferFaults::kAlways;
    SimTransferFaults alwaysWrong;
    alwaysWrong.nack[Step::ImageCheck] = SimTransferFaults::kAlways;
    SimTransferFaults noRestart = DropAt(Step::Restart);
    noRestart.nack[Step::ImageCheck] = 1;
    SimTransferFaults wrongModel;
    wrongModel.versionText = "MP60002.2Ah";
    const UpgradeFault cases[] = {
        {"the flash never confirmed", Line::Serial, noFlash, "Requesting flash...Fail"},
        // Seven restarts, then the eighth refusal ends it.
        {"every sum refused", Line::Serial, alwaysWrong, "Verifying...Fail", 7},
        {"the line lost at the restart", Line::Modem, noRestart, "Requesting restart...Fail", 1},
        {"the line lost at the image check", Line::Modem, DropAt(Step::ImageCheck), "Disconnecting...Success"},
        {"the line lost at the boot ROM check", Line::Serial, DropAt(Step::BootRomCheck), "Negotiating...Fail"},
        {"a VARO-MX answering as VARO-M", Line::Serial, wrongModel, "Negotiating...Fail"},
    };
    for (const UpgradeFault& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[0]);
        Store().SetFaults(c.faults);
        WizardRun run(PellanTool());
        Walk walk;
        walk.line = c.line;
        walk.file = MakeImage(run, 3000);
        Run(run, PellanTool(), walk);
        EXPECT_EQ(run.BoxTexts().back(), CString(kPellanFailure)) << "the operator was not told of the failure";
        const CString trace = TraceOf(run.StartFolder());
        EXPECT_TRUE(HasAnyLine(trace, c.failedStep)) << trace.c_str();
        EXPECT_EQ(Store().FlashCount(), 0);
        int restarts = 0;
        for (const Bytes& frame : Store().Frames())
            restarts += frame.size() > 2 && frame[1] == 0x11 && frame[2] == 0x13;
        EXPECT_EQ(restarts, c.restarts) << trace.c_str();
    }
}

TEST_F(SerialTransferTest, AnUnansweredBootRomCheckIsAskedAgainOnlyAFewRounds) {
    StartSystem(kModels[1]);
    SimTransferFaults faults;
    faults.silent[Step::BootRomCheck] = SimTransferFaults::kAlways;
    Store().SetFaults(faults);
    WizardRun run(PellanTool());
    Walk walk;
    walk.model = &kModels[1];
    walk.file = MakeImage(run, 2000);
    Run(run, PellanTool(), walk);
    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kPellanFailure});
    EXPECT_NE(TraceOf(run.StartFolder()).Find("Negotiating...Fail"), -1);
    int serviceRequests = 0, bootRomChecks = 0;
    for (const Bytes& frame : Store().Frames()) {
        if (frame.size() >= 5 && frame[1] == 0x10 && frame[2] == 0x11) ++serviceRequests;
        if (frame.size() >= 5 && frame[1] == 0x11 && frame[2] == 0x10 && frame[4] == 0x10) ++bootRomChecks;
    }
    EXPECT_EQ(bootRomChecks, CSerialUpgrade::MOST_BOOT_ROM_ROUNDS);
    EXPECT_EQ(serviceRequests, CSerialUpgrade::MOST_BOOT_ROM_ROUNDS);
}

TEST_F(SerialTransferTest, AConsoleThatNeverAnswersEndsTheLogOn) {
    StartSystem(kModels[0]);
    // The wizard's COM1 leads to a line where nothing answers.
    SimPtyServer silent(nullptr);
    ASSERT_TRUE(silent.Start());
    WizardRun run(MertokTool());
    run.Expect(kSystem, [&](DialogDriver& d) {
        TransferProfile::Write(ProfileText{"COMConfiguration", "COM1 Device", ""}, silent.DevicePath().c_str());
        d.Ok();
    });
    run.Expect(kLink, [](DialogDriver& d) {
        d.Click(1045);
        d.Click(1063);  // download
        d.Ok();
    });
    run.Expect(kUser, [&](DialogDriver& d) {
        d.SetText(1002, run.Path("DOWN.USR").toLocal8Bit().constData());
        d.ChooseComboItem(1062, "COM1");
        d.Ok();
    });
    run.Expect(kProgress, [](DialogDriver& d) { d.Click(1012); });
    run.Expect(kAgain, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokFailure});
    const CString trace = TraceOf(run.StartFolder());
    EXPECT_NE(trace.Find(" : Fail to receive characters"), -1) << trace.c_str();
    EXPECT_NE(trace.Find("Accessing system...Fail"), -1);
}

// A database file's header made to place its database at address with size, the file as long as that.
void PlaceDatabase(Bytes& file, DWORD address, DWORD size) {
    for (int i = 0; i < 4; ++i) {
        file[36 + i] = BYTE(address >> (24 - 8 * i));
        file[40 + i] = BYTE(size >> (24 - 8 * i));
    }
    file.resize(DbFileHeader::SIZE + size);
}
constexpr const char* kVaroMFile = "Selected DB file holds the database of a VARO-M system. Select a VARO-S file again";
constexpr const char* kUnknownFile = "Selected DB file holds the database of an unknown system (DB Address = "
                                     "0x1000000, DB Size = 0x100000). Select a VARO-S file again";

// An upload the checks refuse: nothing of the database goes out.
TEST_F(SerialTransferTest, AnUploadTheChecksRefuseSendsNoData) {
    struct Case {
        const char* what;
        const char* systemVersion;  // the system's answer; empty: its own
        std::function<void(Bytes&)> spoil;
        const char* log;
        const char* refusal;
    };
    const Case cases[] = {
        {"a file without a header", "", [](Bytes& f) { f[32] = 0; }, "Selected DB file doesn't have valid header !!",
         nullptr},
        {"a file shorter than its database", "", [](Bytes& f) { f.resize(f.size() - 1); },
         "Selected DB file is shorter than its database !!", nullptr},
        {"a KM40T file to a KM41T system", "MP91002.2Ah", [](Bytes&) {}, "Selected DB file has valid header...",
         "You're not allowed to upload KM40T file to KM41T system"},
        // Its first part would go as this system's database.
        {"a VARO-M database", "", [](Bytes& f) { PlaceDatabase(f, 0x10000000, 0x170000); }, kVaroMFile, kVaroMFile},
        {"a database placed where no system has one", "", [](Bytes& f) { PlaceDatabase(f, 0x01000000, 0x100000); },
         kUnknownFile, kUnknownFile},
        // A download that kept this header made it: only the image's first part would go.
        {"a VARO-M image under a VARO-S header", "", [](Bytes& f) { f.resize(DbFileHeader::SIZE + 0x170000); },
         kVaroMFile, kVaroMFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[1]);
        SimTransferFaults faults;
        faults.versionText = c.systemVersion;
        Store().SetFaults(faults);
        const Bytes before = Store().ReadDatabase(Store().DbBase(), Store().DbSize());
        WizardRun run(MertokTool());
        Walk walk;
        walk.model = &kModels[1];
        walk.download = false;
        walk.file = MakeDbFile(run, 2);
        Bytes file = ReadAll(walk.file);
        c.spoil(file);
        WriteAll(walk.file, file);
        Run(run, MertokTool(), walk);
        std::vector<CString> boxes;
        if (c.refusal) boxes.push_back(c.refusal);
        boxes.push_back(kMertokFailure);
        EXPECT_EQ(run.BoxTexts(), boxes);
        const CString trace = TraceOf(run.StartFolder());
        EXPECT_NE(trace.Find(c.log), -1) << trace.c_str();
        EXPECT_NE(trace.Find("Negotiating...Fail"), -1);
        for (const Bytes& frame : Store().Frames())
            EXPECT_FALSE(frame.size() > 2 && frame[1] == 0x10 && frame[2] == 0x21) << "a block was announced";
        EXPECT_TRUE(Store().ReadDatabase(Store().DbBase(), Store().DbSize()) == before);
        EXPECT_TRUE(ReadAll(walk.file) == file) << "the refused file was changed";
    }
}

// A VARO-M Hotel system is neither a VARO-S nor a VARO-MX: each tool with either chosen
// refuses it on either line before any database block or image goes out.
TEST_F(SerialTransferTest, AVaroMHotelSystemIsRefusedWhenAnotherModelIsChosen) {
    const Model hotel{"VARO-M-Hotel", "VARO-M", 1026, 1026};
    struct Case {
        const char* what;
        const TransferTool& tool;
        const Model& chosen;
        Line line;
    };
    const Case cases[] = {
        {"Mertok's VARO-S upload on the serial line", MertokTool(), kModels[1], Line::Serial},
        {"Mertok's VARO-MX upload through the modem", MertokTool(), kModels[2], Line::Modem},
        {"Pellan's VARO-S image through the modem", PellanTool(), kModels[1], Line::Modem},
        {"Pellan's VARO-MX image on the serial line", PellanTool(), kModels[2], Line::Serial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(hotel);
        const Bytes before = Store().ReadDatabase(Store().DbBase(), Store().DbSize());
        const bool mertok = c.tool.id == ControlFrame::Tool::Mertok;
        WizardRun run(c.tool);
        Walk walk;
        walk.model = &c.chosen;
        walk.line = c.line;
        walk.download = false;
        walk.file = mertok ? MakeDbFile(run, MertokType(c.chosen)) : MakeImage(run, 3000);
        Run(run, c.tool, walk);

        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{"This is VARO-M system. Select the proper system again",
                                                         mertok ? kMertokFailure : kPellanFailure}));
        const CString trace = TraceOf(run.StartFolder());
        EXPECT_NE(trace.Find("Negotiating...Fail"), -1) << trace.c_str();
        for (const Bytes& frame : Store().Frames()) {
            EXPECT_FALSE(frame.size() > 2 && frame[1] == 0x10 && frame[2] == 0x21) << "a block was announced";
            EXPECT_FALSE(frame.size() > 2 && frame[1] == 0x10 && frame[2] == 0x16)
                << "the system was asked to take data";
        }
        EXPECT_TRUE(Store().ReadDatabase(Store().DbBase(), Store().DbSize()) == before);
        EXPECT_EQ(Store().FlashCount(), 0);
    }
}

}  // namespace
