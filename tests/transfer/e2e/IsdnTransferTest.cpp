// Mertok and Pellan driven through their wizards as a person would, over ISDN: libcapi20
// reaches a simulated network (the remote controller of CRemoteCapiServer) with the
// simulated system behind it. Whole transfers of each model, calls lost at each phase,
// a system that never takes the image, and the operator quitting mid-transfer. The
// sessions' waits run on a fake clock: nothing here waits for time to pass.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "transfer/FileBytes.h"
#include "transfer/WizardFixture.h"
#include "transfer/ProgressWatch.h"
#include "capi/RemoteCapiConfig.h"
#include "capi/RemoteCapiServer.h"
#include "capi/SimIsdnPeer.h"
#include "common/app/TransferProfile.h"
#include "common/files/DbFile.h"
#include "common/files/DownloadWrites.h"
#include "common/session/DbFileChecks.h"
#include "common/session/SessionState.h"
#include "core/SimSystem.h"
#include "core/Sync.h"
#include "transfer/SimTransferStore.h"
#include "ui/DialogDriver.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using Step = SimTransferStep;

constexpr UINT kSystem = 161, kLink = 155, kUser = 129, kProgress = 133, kAgain = 137, kQuitWarning = 159,
               kUpgradeWait = 162;
constexpr int kStart = 1012, kQuit = 1020, kIsdnRadio = 1026;
constexpr const char* kNumber = "0317";
constexpr const char* kMertokFailure = "Fail to up/download DB !\nSee Monitor dialog or trace file";
constexpr const char* kMertokSuccess = "Success to up/download DB !";
constexpr const char* kPellanFailure = "Fail to upgrade MP S/W !\nSee Monitor dialog or trace file";

// The one file of a kind the session wrote into the start folder's Trace folder.
std::string TraceFileOf(const WizardRun& run, const char* suffix) {
    const QDir dir(run.StartFolder() + "/Trace");
    const QStringList files = dir.entryList({QString("Remote??????") + suffix}, QDir::Files);
    if (files.size() != 1) return {};
    const Bytes bytes = ReadAll(dir.filePath(files.front()));
    return std::string(bytes.begin(), bytes.end());
}

// The program statuses the protocol file went through, in order.
std::vector<std::string> Statuses(const std::string& prt) {
    static const std::string head = "---------- Program Status : ";
    std::vector<std::string> names;
    for (std::size_t at = prt.find(head); at != std::string::npos; at = prt.find(head, at + 1)) {
        const std::size_t from = at + head.size();
        names.push_back(prt.substr(from, prt.find(" ----------", from) - from));
    }
    return names;
}

// A model of the simulated system and the radio that chooses it in each tool; varo-sim's
// VARO-L plays the VARO-MX.
struct Model {
    const char* simModel;
    int mertokRadio;
    int mertokType;
    int pellanRadio;
};
const Model kModels[] = {{"VARO-M", 1026, 0, 1026}, {"VARO-S", 1027, 2, 1027}, {"VARO-L", 1045, 1, 1028}};

// What the far end does with one frame the tool sends (by class and command, its n-th
// arrival): the network clears every call, or the frame is never answered.
struct CallFault {
    enum Kind { None, HangUp, Stall } kind = None;
    BYTE frameClass = 0;
    BYTE command = 0;
    int occurrence = 1;
};

class FaultyPeer : public IBChannelPeer {
public:
    FaultyPeer(SimSystem& system, CRemoteCapiServer& server, const CallFault& fault, std::atomic<int>& hits)
        : m_peer(system), m_server(server), m_fault(fault), m_hits(hits) {}
    void OnCallUp(IBChannelLink& link) override { m_peer.OnCallUp(link); }
    void OnBlock(IBChannelLink& link, const std::vector<BYTE>& block) override {
        if (m_fault.kind != CallFault::None && block.size() > 2 && block[1] == m_fault.frameClass &&
            block[2] == m_fault.command && ++m_seen == m_fault.occurrence) {
            ++m_hits;
            if (m_fault.kind == CallFault::HangUp) m_server.HangUpAll();
            return;
        }
        m_peer.OnBlock(link, block);
    }
    void OnCallDown() override { m_peer.OnCallDown(); }

private:
    SimIsdnPeer m_peer;
    CRemoteCapiServer& m_server;
    CallFault m_fault;
    std::atomic<int>& m_hits;
    int m_seen = 0;
};

// One walk through a tool's wizard to an ISDN transfer.
struct Walk {
    const Model* model = &kModels[0];
    bool download = true;  // Mertok
    bool reset = false;    // Mertok's reset after upload
    QString file;
    // Runs as the progress step shows, before Start is pressed.
    std::function<void()> beforeStart;
    // Runs while the progress step shows, after Start was pressed.
    std::function<void(DialogDriver&)> during;
    // Pellan's wait while the system flashes, shown after a success.
    bool flashWait = false;
    // The operator quit during the transfer: the progress step comes again, and its
    // Quit ends the program without the again-question.
    bool quitMidTransfer = false;
};

class IsdnTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClock(&m_clock);
        ASSERT_TRUE(m_server.Start());
        m_config = std::make_unique<CRemoteCapiConfig>(m_server.Port());
        ASSERT_TRUE(m_config->IsValid());
        m_server.SetPeerFactory([this](const RemoteCapiCall&) {
            return std::make_unique<FaultyPeer>(*m_system, m_server, m_fault, m_faultHits);
        });
    }
    void TearDown() override {
        m_server.Stop();
        m_config.reset();
        platform::SetClock(nullptr);
    }

    // A fresh system of a model; the systems of earlier cases stay alive with their calls.
    void StartSystem(const Model& model, const CallFault& fault = {}) {
        m_systems.push_back(std::make_unique<SimSystem>(*FindSimModel(model.simModel), "1234"));
        m_system = m_systems.back().get();
        m_fault = fault;
        m_faultHits = 0;
    }
    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }
    Bytes SystemDatabase() { return Store().ReadDatabase(Store().DbBase(), Store().DbSize()); }
    // True when the system got a negotiation frame of this command: VERSION_REQ (0x14),
    // DATABASE_INF (0x21) telling of a block, START_REQ (0x16) asking it to take data.
    bool Sent(BYTE command) {
        const auto frames = Store().Frames();
        return std::any_of(frames.begin(), frames.end(),
                           [command](const Bytes& f) { return f.size() > 2 && f[1] == 0x10 && f[2] == command; });
    }

    void Run(WizardRun& run, const TransferTool& tool, const Walk& walk) {
        const bool mertok = tool.id == ControlFrame::Tool::Mertok;
        run.Expect(kSystem, [&](DialogDriver& d) {
            d.Click(mertok ? walk.model->mertokRadio : walk.model->pellanRadio);
            d.Ok();
        });
        run.Expect(kLink, [&](DialogDriver& d) {
            d.Click(kIsdnRadio);
            if (mertok) d.Click(walk.download ? 1063 : 1062);
            d.Ok();
        });
        run.Expect(kUser, [&](DialogDriver& d) {
            d.SetText(1002, walk.file.toLocal8Bit().constData());
            d.SetText(1003, "1234");
            d.SetText(tool.addressComboId, kNumber);
            if (mertok && !walk.download && walk.reset) d.SetCheck(1069, true);
            d.Ok();
        });
        run.Expect(kProgress, [&](DialogDriver& d) {
            if (walk.beforeStart) walk.beforeStart();
            d.Click(kStart);
            if (walk.during) walk.during(d);
        });
        if (walk.flashWait) run.Expect(kUpgradeWait, [](DialogDriver& d) { d.Ok(); });
        if (walk.quitMidTransfer)
            run.Expect(kProgress, [](DialogDriver& d) { d.Click(kQuit); });
        else
            run.Expect(kAgain, [](DialogDriver& d) { d.Cancel(); });
        const QString folder = QDir::currentPath();
        EXPECT_EQ(run.Run(), 0);
        EXPECT_EQ(QDir::currentPath(), folder) << "the session changed the program's current folder";
        EXPECT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; })) << "a call was left up";
    }

    QString MakeImage(WizardRun& run, size_t size) {
        m_image.assign(size, 0);
        for (size_t i = 0; i < size; ++i) m_image[i] = BYTE(i * 29 + 11);
        std::copy_n("DOZIDERO", std::min<size_t>(8, size), m_image.begin());
        const QString path = run.Path("MPB.BIN");
        WriteAll(path, m_image);
        return path;
    }

    // A database file as a download from this system makes it, with other data.
    QString MakeDbFile(WizardRun& run, int systemType, Bytes& database) {
        const QString path = run.Path("SITE.USR");
        CDbFile db(path.toLocal8Bit().constData(), systemType);
        EXPECT_EQ(db.MakeHeader(DbFileHeader::CREATOR_NETWORK, m_system->Model().TransferVersionText().c_str(),
                                db.GetDbBase(), db.GetDbSize()),
                  1);
        database.assign(db.GetDbSize(), 0);
        for (size_t i = 0; i < database.size(); ++i) database[i] = BYTE(i * 7 + 3);
        Bytes file = ReadAll(path);
        file.insert(file.end(), database.begin(), database.end());
        WriteAll(path, file);
        return path;
    }

    platform::FakeClock m_clock;
    std::vector<std::unique_ptr<SimSystem>> m_systems;
    SimSystem* m_system = nullptr;
    CallFault m_fault;
    std::atomic<int> m_faultHits{0};
    CRemoteCapiServer m_server;
    std::unique_ptr<CRemoteCapiConfig> m_config;
    Bytes m_image;
};

std::string ModelName(const ::testing::TestParamInfo<int>& info) {
    return std::string(kModels[info.param].simModel).substr(5);
}

// Each model on its own, so that the models' runs may go side by side.
class ModelIsdnTransferTest : public IsdnTransferTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModelIsdnTransferTest, MertokMovesTheDatabaseBothWays) {
    const Model& model = kModels[GetParam()];
    StartSystem(model);
    {
        WizardRun run(MertokTool());
        Walk walk;
        walk.model = &model;
        walk.file = run.Path("DOWN.USR");
        Run(run, MertokTool(), walk);
        const std::string prt = TraceFileOf(run, ".prt");
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess}) << prt;
        const Bytes file = ReadAll(walk.file);
        ASSERT_EQ(file.size(), DbFileHeader::SIZE + Store().DbSize());
        EXPECT_TRUE(Bytes(file.begin() + DbFileHeader::SIZE, file.end()) == SystemDatabase())
            << "the downloaded database differs from the system's";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), DbFileHeader::CREATOR_NETWORK);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 16), m_system->Model().TransferVersionText());
        EXPECT_EQ(file[DbFileHeader::FLAG1.offset], DbFileHeader::FLAG1_WHOLE);
        EXPECT_EQ(QDir(run.Path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"DOWN.USR"})
            << "a working file was left";
        // The first status line comes before the protocol file is open.
        EXPECT_EQ(Statuses(prt), (std::vector<std::string>{"Connecting", "Negotiating", "DB Information",
                                                          "FirstFile", "DB Information", "Terminate_ServiceTerminate",
                                                          "Exit"}));
        EXPECT_NE(prt.find("\n DB Up/Downloading  succeeded \n"), std::string::npos);
        EXPECT_NE(prt.find("\n Total transferring time is "), std::string::npos);
        const std::string output = TraceFileOf(run, ".001");
        for (const char* line : {"NEGO_START    : ", "VERSION_INF   : ", "DATA from MP  : ", "ACK/NACK      > "})
            EXPECT_NE(output.find(line), std::string::npos) << line;
        // The end of service is the tool's last frame: the system may still be reading it.
        ASSERT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() >= 1u; }));
        ASSERT_EQ(Store().ServiceEnds().size(), 1u);
        EXPECT_EQ(Store().ServiceEnds()[0].service, 0x13);
        EXPECT_EQ(Store().ServiceEnds()[0].resetFlag, 0);
    }
    {
        WizardRun run(MertokTool());
        Bytes database;
        Walk walk;
        walk.model = &model;
        walk.download = false;
        walk.reset = true;
        walk.file = MakeDbFile(run, model.mertokType, database);
        ASSERT_FALSE(database == SystemDatabase());
        Run(run, MertokTool(), walk);
        EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokSuccess}) << TraceFileOf(run, ".prt");
        EXPECT_TRUE(SystemDatabase() == database) << "the system's database differs from the uploaded file";
        // The end of service is the tool's last frame: the system may still be reading it.
        ASSERT_TRUE(PumpUntil([&] { return Store().ServiceEnds().size() >= 2u; }));
        ASSERT_EQ(Store().ServiceEnds().size(), 2u);
        EXPECT_EQ(Store().ServiceEnds()[1].service, 0x12);
        EXPECT_EQ(Store().ServiceEnds()[1].resetFlag, 1) << "the reset after upload was not asked for";
    }
}

TEST_P(ModelIsdnTransferTest, PellanFlashesTheImageAfterOneMismatch) {
    const Model& model = kModels[GetParam()];
    StartSystem(model);
    SimTransferFaults faults;
    faults.nack[Step::ImageCheck] = 1;
    Store().SetFaults(faults);
    WizardRun run(PellanTool());
    Walk walk;
    walk.model = &model;
    walk.file = MakeImage(run, 5000);
    walk.flashWait = true;
    Run(run, PellanTool(), walk);
    const std::string prt = TraceFileOf(run, ".prt");
    EXPECT_TRUE(run.BoxTexts().empty()) << prt;
    EXPECT_EQ(Store().FlashCount(), 1);
    EXPECT_TRUE(Store().FlashedImage() == m_image) << "the flashed image differs from the file";
    EXPECT_EQ(Statuses(prt), (std::vector<std::string>{"Connecting", "Negotiating", "FirstFile",
                                                      "TotalChecksum", "Restart", "FirstFile", "TotalChecksum",
                                                      "Terminate", "Exit"}));
    EXPECT_NE(prt.find("Received CHECKSUM_NACK\n"), std::string::npos);
    EXPECT_NE(prt.find("\n Remote S/W Upgrade succeeded \n"), std::string::npos);
    EXPECT_NE(prt.find("\n Total upgrade time is "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelIsdnTransferTest, ::testing::Values(0, 1, 2), ModelName);

// A transfer of over a megabyte in each direction, watched on the progress step: Current
// follows the packets, and the bar follows it against the block or the image.
TEST_F(IsdnTransferTest, TheProgressStepShowsTheBytesMoved) {
    struct Case {
        const char* what;
        bool pellan;
        bool download;
    };
    const Case cases[] = {
        {"Mertok's download", false, true},
        {"Mertok's upload", false, false},
        {"Pellan's upgrade", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[0]);
        WizardRun run(c.pellan ? PellanTool() : MertokTool());
        ProgressWatch watch;
        Walk walk;
        walk.download = c.download;
        walk.during = [&watch](DialogDriver& d) { watch.Watch(d); };
        Bytes database;
        if (c.pellan) {
            walk.file = MakeImage(run, 1024 * 1024 + 300);
            walk.flashWait = true;
        } else {
            walk.file = c.download ? run.Path("DOWN.USR") : MakeDbFile(run, 0, database);
        }
        const long long total = c.pellan ? (long long)(m_image.size()) : (long long)(Store().DbSize());
        SimTransferFaults faults;
        watch.HoldHalfWay(faults, total);
        Store().SetFaults(faults);
        Run(run, c.pellan ? PellanTool() : MertokTool(), walk);
        EXPECT_EQ(run.BoxTexts(), c.pellan ? std::vector<CString>{} : std::vector<CString>{kMertokSuccess})
            << TraceFileOf(run, ".prt");
        ExpectWholeTransferShown(watch, total, total);
    }
}

// A failing transfer: where it fails, and the result text the operator reads after the end box.
struct FailureCase {
    const char* what;
    CallFault fault;
    SimTransferFaults systemFaults;
    const char* resultText;     // null: a result without a text
    bool existingFile = false;  // Mertok: the chosen file is there beforehand
    const char* refusal = nullptr;  // a box before the end box
};

// The boxes of a failed transfer: a refusal, the end box, the result's text.
std::vector<CString> FailureBoxes(const FailureCase& c, const char* endBox) {
    std::vector<CString> boxes;
    if (c.refusal) boxes.push_back(c.refusal);
    boxes.push_back(endBox);
    if (c.resultText) boxes.push_back(c.resultText);
    return boxes;
}

CallFault HangUpAt(BYTE frameClass, BYTE command, int occurrence = 1) {
    return {CallFault::HangUp, frameClass, command, occurrence};
}

constexpr const char* kCallLost = "ERROR : Connection setup was not successful !\n              Please try again in a few seconds";
constexpr const char* kLostNegotiating =
    "ERROR : Abnormal disconnection during negotiation !\n              Please try again in a few seconds";
constexpr const char* kLostInData =
    "ERROR : Abnormal disconnection during data transmission !\n              Please try again in a few seconds";

TEST_F(IsdnTransferTest, AMertokDownloadThatFailsTellsTheOperatorAndLeavesTheChosenFileAlone) {
    SimTransferFaults wrongPassword;
    wrongPassword.nack[Step::Password] = SimTransferFaults::kAlways;
    SimTransferFaults wrongModel;
    wrongModel.versionText = "MP30002.2Ah";
    const FailureCase cases[] = {
        {"the network clears the call before it is up", {}, {}, kCallLost, true},
        {"the call lost at the password", HangUpAt(0x10, 0x18), {}, kLostNegotiating, false},
        {"the call lost at the service", HangUpAt(0x10, 0x11), {}, kLostNegotiating, true},
        {"the call lost at the version", HangUpAt(0x10, 0x14), {}, kLostNegotiating, false},
        {"the call lost at the database information", HangUpAt(0x10, 0x21), {}, kLostNegotiating, true},
        {"the call lost at the start", HangUpAt(0x10, 0x16), {}, kLostNegotiating, false},
        {"the call lost with the data", HangUpAt(0x13, 0x16, 4), {}, kLostInData, true},
        {"a refused password", {}, wrongPassword, "ERROR : Password Incorrect !", false},
        {"a VARO-M answering for the VARO-S", {}, wrongModel, nullptr, true,
         "This is VARO-M system. Select the proper system again"},
    };
    const Bytes oldBytes(300, 0x5A);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[1], c.fault);
        Store().SetFaults(c.systemFaults);
        const bool callNeverUp =
            c.fault.kind == CallFault::None && c.systemFaults.nack.empty() && c.systemFaults.versionText.empty();
        CRemoteCapiServer::Options options;
        options.answerCalls = !callNeverUp;
        m_server.SetOptions(options);

        WizardRun run(MertokTool());
        Walk walk;
        walk.model = &kModels[1];
        walk.file = run.Path("DOWN.USR");
        if (c.existingFile) WriteAll(walk.file, oldBytes);
        if (callNeverUp) {
            const int calls = m_server.Count(true, 0x02, 0x80);
            walk.during = [this, calls](DialogDriver&) {
                ASSERT_TRUE(m_server.WaitUntil([&] { return m_server.Count(true, 0x02, 0x80) > calls; }));
                m_server.HangUpAll();
            };
        }
        Run(run, MertokTool(), walk);
        m_server.SetOptions({});

        EXPECT_EQ(run.BoxTexts(), FailureBoxes(c, kMertokFailure)) << TraceFileOf(run, ".prt");
        EXPECT_EQ(m_faultHits.load(), c.fault.kind == CallFault::None ? 0 : 1) << "the fault was never met";
        if (c.existingFile) {
            EXPECT_TRUE(ReadAll(walk.file) == oldBytes) << "the operator's file was changed";
        } else {
            EXPECT_FALSE(QFile::exists(walk.file)) << "a partial database file was left";
        }
        EXPECT_EQ(QDir(run.Path("")).entryList({"*.USR*"}, QDir::Files | QDir::Hidden).size(), c.existingFile ? 1 : 0)
            << "a working file was left";
    }
}

// A disk that runs out of room while the database comes in, or has none left for the
// received file to take the operator's name: the box and the trace say so, naming the file
// and the reason, before the end box and the result's text; the file stays as it was.
TEST_F(IsdnTransferTest, ADownloadTheDiskHasNoRoomForIsToldAndLeavesTheFileAlone) {
    struct RealDisk {
        ~RealDisk() { DownloadWrites::SetRoomForTesting(-1); }
    } realDiskAfter;
    const Bytes original(300, 0x5A);
    for (const bool atRename : {false, true}) {
        SCOPED_TRACE(atRename ? "no room for the rename" : "no room for the data");
        StartSystem(kModels[1]);
        WizardRun run(MertokTool());
        Walk walk;
        walk.model = &kModels[1];
        walk.file = run.Path("DOWN.USR");
        WriteAll(walk.file, original);
        // The header, then all of the database or half of it.
        DownloadWrites::SetRoomForTesting(DbFileHeader::SIZE + (atRename ? Store().DbSize() : Store().DbSize() / 2));
        Run(run, MertokTool(), walk);
        DownloadWrites::SetRoomForTesting(-1);

        const std::string refusal = "Cannot write the downloaded database into " + walk.file.toStdString() +
                                    ": No space left on device. The file stays as it was";
        EXPECT_EQ(run.BoxTexts(),
                  (std::vector<CString>{refusal.c_str(), kMertokFailure, "ERROR : Cannot open binary file !"}))
            << TraceFileOf(run, ".prt");
        const QStringList traces = QDir(run.StartFolder()).entryList({"VIdErir_trace_*.txt"}, QDir::Files);
        ASSERT_EQ(traces.size(), 1);
        const Bytes trace = ReadAll(QDir(run.StartFolder()).filePath(traces.front()));
        EXPECT_NE(std::string(trace.begin(), trace.end()).find("]" + refusal + "\n"), std::string::npos);
        EXPECT_TRUE(ReadAll(walk.file) == original) << "the operator's file was changed";
        EXPECT_EQ(QDir(run.Path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"DOWN.USR"})
            << "a working file was left";
    }
}

TEST_F(IsdnTransferTest, APellanUpgradeThatFailsIsNeverReportedAsDoneAndNothingIsFlashed) {
    SimTransferFaults alwaysWrong;
    alwaysWrong.nack[Step::ImageCheck] = SimTransferFaults::kAlways;
    SimTransferFaults onceWrong;
    onceWrong.nack[Step::ImageCheck] = 1;
    const FailureCase cases[] = {
        {"the call lost at the password", HangUpAt(0x10, 0x18), {}, kLostNegotiating},
        {"the call lost at the start", HangUpAt(0x10, 0x16), {}, kLostNegotiating},
        {"the call lost with the image", HangUpAt(0x11, 0x15, 3), {}, kLostInData},
        {"the call lost at the image check", HangUpAt(0x11, 0x10), {},
         "ERROR : Abnormal disconnection during checksum verification !\n              Please try again in a few seconds"},
        {"the call lost at the restart", HangUpAt(0x11, 0x13), onceWrong,
         "ERROR : Abnormal disconnection during restart procedure !\n              Please try again in a few seconds"},
        {"the call lost at the flash", HangUpAt(0x11, 0x18), {}, kLostNegotiating},
        {"every image sum refused", {}, alwaysWrong, "ERROR : Checksum does not match !"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[0], c.fault);
        Store().SetFaults(c.systemFaults);
        WizardRun run(PellanTool());
        Walk walk;
        walk.file = MakeImage(run, 2500);
        Run(run, PellanTool(), walk);

        const std::string prt = TraceFileOf(run, ".prt");
        EXPECT_EQ(run.BoxTexts(), FailureBoxes(c, kPellanFailure)) << prt;
        EXPECT_EQ(DataSentFlag.load(), 0);
        EXPECT_EQ(Store().FlashCount(), 0);
        EXPECT_EQ(prt.find("succeeded"), std::string::npos);
        EXPECT_EQ(m_faultHits.load(), c.fault.kind == CallFault::None ? 0 : 1) << "the fault was never met";
        if (c.systemFaults.nack.count(Step::ImageCheck) && c.fault.kind == CallFault::None) {
            // Six times the image, six refusals and six restarts, then no more.
            int images = 0, restarts = 0;
            for (const Bytes& frame : Store().Frames()) {
                if (frame.size() > 4 && frame[1] == 0x11 && frame[2] == 0x10 && frame[4] == 0x11) ++images;
                if (frame.size() > 2 && frame[1] == 0x11 && frame[2] == 0x13) ++restarts;
            }
            EXPECT_EQ(images, 6);
            EXPECT_EQ(restarts, 6);
        }
    }
}

TEST_F(IsdnTransferTest, AQuitConfirmedDuringTheTransferHangsUpAndShowsTheAbortText) {
    struct Case {
        const TransferTool& tool;
        CallFault stall;  // the frame the system leaves unanswered while the operator quits
        const char* failure;
        const char* abortText;
    } cases[] = {
        {MertokTool(), {CallFault::Stall, 0x13, 0x16, 3}, kMertokFailure,
         "ERROR : User has aborted database up/download !"},
        {PellanTool(), {CallFault::Stall, 0x11, 0x15, 2}, kPellanFailure,
         "ERROR : User has aborted software upgrade !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool.name);
        StartSystem(kModels[0], c.stall);
        WizardRun run(c.tool);
        Walk walk;
        walk.file = c.tool.id == ControlFrame::Tool::Mertok ? run.Path("DOWN.USR") : MakeImage(run, 4000);
        walk.quitMidTransfer = true;
        walk.during = [&](DialogDriver& d) {
            ASSERT_TRUE(PumpUntil([&] { return m_faultHits.load() > 0; })) << "the transfer never got going";
            run.Expect(kQuitWarning, [](DialogDriver& warning) { warning.Ok(); });
            d.Click(kQuit);
        };
        Run(run, c.tool, walk);

        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{c.failure, c.abortText}));
        EXPECT_EQ(UserAbortRequested.load(), 0);
        EXPECT_FALSE(QFile::exists(run.Path("DOWN.USR"))) << "a partial database file was left";
        EXPECT_EQ(Store().FlashCount(), 0);
    }
}

TEST_F(IsdnTransferTest, AnUploadOfARangeWithoutBlocksFailsAndNeverResetsTheSystem) {
    StartSystem(kModels[1]);
    const Bytes before = SystemDatabase();
    WizardRun run(MertokTool());
    Bytes database;
    Walk walk;
    walk.model = &kModels[1];
    walk.download = false;
    walk.reset = true;
    walk.file = MakeDbFile(run, kModels[1].mertokType, database);
    // A range the database file does not know.
    walk.beforeStart = [] { TransferProfile::Write(TransferProfile::DbRange, 7); };
    Run(run, MertokTool(), walk);
    EXPECT_EQ(run.BoxTexts(), std::vector<CString>{kMertokFailure});
    EXPECT_TRUE(Store().ServiceEnds().empty()) << "the service was ended, with a reset, though nothing was sent";
    EXPECT_TRUE(SystemDatabase() == before);
}

// An upload of another system's database, and a download into what is no regular file or
// through a link to a file that cannot be made: refused, saying why, before the system is
// told of any block.
TEST_F(IsdnTransferTest, MertokRefusesAFileOfAnotherSystemOrNoFileAtAllBeforeAnyBlock) {
    struct Case {
        const char* what;
        bool download;
        const char* linkTo;   // what the download's link names
        const char* refusal;  // %s: the link's path
        int fileType = 0;     // an upload's: whose header the file has
        qint64 image = 0;     // an upload's: the bytes after the header; 0: as its header says
    };
    const Case cases[] = {
        {"a VARO-M database to a VARO-S", false, nullptr,
         "Selected DB file holds the database of a VARO-M system. Select a VARO-S file again"},
        // A download that kept this header made it: only the image's first part would go.
        {"a VARO-M image under a VARO-S header", false, nullptr,
         "Selected DB file holds the database of a VARO-M system. Select a VARO-S file again", 2, 0x170000},
        {"a download into a link to a device", true, "/dev/null",
         "Selected DB file %s is a character device, not a regular file. Select another file"},
        {"a download through a link into a missing folder", true, "missing/DOWN.USR",
         "Cannot make the file missing/DOWN.USR that the link %s names: No such file or directory. "
         "Select another file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(kModels[1]);
        const Bytes before = SystemDatabase();
        WizardRun run(MertokTool());
        Walk walk;
        walk.model = &kModels[1];
        walk.download = c.download;
        if (c.download) {
            walk.file = run.Path("DOWN.USR");
            ASSERT_TRUE(QFile::link(c.linkTo, walk.file));
        } else {
            Bytes database;
            walk.file = MakeDbFile(run, c.fileType, database);
            if (c.image) {
                ASSERT_TRUE(QFile::resize(walk.file, DbFileHeader::SIZE + c.image));
            }
        }
        Run(run, MertokTool(), walk);
        const CString refusal = CString::Formatted(c.refusal, walk.file.toLocal8Bit().constData());
        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{refusal, kMertokFailure})) << TraceFileOf(run, ".prt");
        EXPECT_TRUE(Sent(0x14)) << "the version was never asked for";
        EXPECT_FALSE(Sent(0x21)) << "a block was announced";
        EXPECT_TRUE(SystemDatabase() == before);
        EXPECT_EQ(QFileInfo(walk.file).symLinkTarget(),
                  c.download ? QFileInfo(run.Path(""), c.linkTo).absoluteFilePath() : QString());
    }
}

// A VARO-M Hotel system is neither a VARO-S nor a VARO-MX: each tool with either chosen
// refuses it before any database block or image goes out.
TEST_F(IsdnTransferTest, AVaroMHotelSystemIsRefusedWhenAnotherModelIsChosen) {
    const Model hotel{"VARO-M-Hotel", 1026, 0, 1026};
    // Where the data would start the network clears the call: the system would not answer
    // a database placed where it has none, and the session would wait for it.
    const CallFault blockAnnounced = HangUpAt(0x10, 0x21), startRequested = HangUpAt(0x10, 0x16);
    struct Case {
        const char* what;
        const TransferTool& tool;
        const Model& chosen;
        const CallFault& dataStart;
    };
    const Case cases[] = {
        {"Mertok's VARO-S upload", MertokTool(), kModels[1], blockAnnounced},
        {"Mertok's VARO-MX upload", MertokTool(), kModels[2], blockAnnounced},
        {"Pellan's VARO-S image", PellanTool(), kModels[1], startRequested},
        {"Pellan's VARO-MX image", PellanTool(), kModels[2], startRequested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSystem(hotel, c.dataStart);
        const Bytes before = SystemDatabase();
        const bool mertok = c.tool.id == ControlFrame::Tool::Mertok;
        WizardRun run(c.tool);
        Walk walk;
        walk.model = &c.chosen;
        walk.download = false;
        Bytes database;
        walk.file = mertok ? MakeDbFile(run, c.chosen.mertokType, database) : MakeImage(run, 3000);
        Run(run, c.tool, walk);

        EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{"This is VARO-M system. Select the proper system again",
                                                         mertok ? kMertokFailure : kPellanFailure}))
            << TraceFileOf(run, ".prt");
        EXPECT_TRUE(Sent(0x14)) << "the version was never asked for";
        EXPECT_EQ(m_faultHits.load(), 0) << "the data were about to start";
        EXPECT_FALSE(Sent(0x21)) << "a block was announced";
        EXPECT_FALSE(Sent(0x16)) << "the system was asked to take data";
        EXPECT_TRUE(SystemDatabase() == before);
        EXPECT_EQ(Store().FlashCount(), 0);
    }
}

TEST_F(IsdnTransferTest, PellanRefusesAnImageThatIsNoImageBeforeAnyCall) {
    for (const size_t size : {size_t(0), size_t(5)}) {
        SCOPED_TRACE(size);
        StartSystem(kModels[2]);
        WizardRun run(PellanTool());
        Walk walk;
        walk.model = &kModels[2];
        walk.file = MakeImage(run, size);
        if (size > 0) WriteAll(walk.file, Bytes{'N', 'O', 'T', 'A', 'N'});
        Run(run, PellanTool(), walk);
        // One box, saying why.
        EXPECT_EQ(run.BoxTexts(),
                  std::vector<CString>{"This isn't VARO System Binary File. You should select the proper binary file"});
        EXPECT_TRUE(m_server.Messages().empty()) << "the session went to CAPI with an image it cannot send";
    }
}

}  // namespace
