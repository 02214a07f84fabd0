// The tools' message code against varo-sim's transfer service: database upload and
// download of each model, the software upgrade over the transfer port and over the
// console of a serial line, and every fault switch of the service.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "transfer/FileBytes.h"
#include "ScriptedTool.h"
#include "capi/SimIsdnPeer.h"
#include "common/files/DbFile.h"
#include "core/SimSession.h"
#include "core/SimSystem.h"
#include "modem/SimPtyServer.h"
#include "tcp/SimTcpServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimTransferStream.h"

namespace negotiation {
namespace {

using Bytes = std::vector<BYTE>;
using Step = SimTransferStep;

// The step's number is used as the index without a check, so the twelve names must keep the order
// of SimTransferStep, and a new step needs its name here. Tests also compare failed steps by these
// texts.
const char* StepName(Step step) {
    static const char* const names[] = {"NEGO_START",    "password", "service",  "version",
                                        "database info", "start",    "boot ROM", "data phase",
                                        "image",         "restart",  "flash",    "service end"};
    return names[int(step)];
}

// Where data would flow, the test's tool and system copy the block's bytes as they are.
class RawDataPhase : public SimTransferDataPhase {
public:
    // m_left counts the bytes still to come from the tool. An upgrade (0x11) negotiates no block,
    // so its length comes from the test's image; the other services take the size of the
    // negotiated block.
    RawDataPhase(const SimTransferBlock& block, SimTransferStore& store, size_t imageLength)
        : m_block(block), m_store(store), m_left(block.service == 0x11 ? imageLength : block.size) {}
    // Only a download (0x13) makes the system send. The block goes out in one write and m_left
    // drops to 0, so Finished is true at once; an upload or an image leaves m_left as it is and
    // waits for Receive.
    void Start(SimSession& session) override {
        if (m_block.service != 0x13) return;
        session.Write(m_store.ReadDatabase(m_block.address, m_block.size));
        m_left = 0;
    }
    // Takes no more than the phase still needs and returns that count, because the bytes may run
    // on past the end of the data. With 10 bytes left and 14 given, it takes 10 and returns 10, so
    // the last 4 are not counted as data.
    int Receive(SimSession&, const BYTE* bytes, int count) override {
        const int taken = int(std::min<size_t>(m_left, size_t(count)));
        m_left -= size_t(taken);
        // An image is passed on piece by piece. A database is gathered and written in one go when
        // its last byte is in, so a line that drops halfway writes nothing to the store.
        if (m_block.service == 0x11) {
            m_store.ReceiveImage(bytes, taken);
        } else {
            m_received.insert(m_received.end(), bytes, bytes + taken);
            if (m_left == 0) m_store.WriteDatabase(m_block.address, m_received);
        }
        return taken;
    }
    bool Finished() const override { return m_left == 0; }

private:
    SimTransferBlock m_block;
    SimTransferStore& m_store;
    size_t m_left;
    Bytes m_received;
};

// Holds one simulated system, its TCP server and the files of a test. A test calls Start first,
// since Store, SetFaults and Connect use what it makes, and may call it again to go on with a
// fresh system.
class NegotiationTest : public ::testing::Test {
protected:
    void Start(const char* model = "VARO-S") {
        m_server.reset();  // it serves the old system until it stops
        m_system = std::make_unique<SimSystem>(*FindSimModel(model));
        m_server = std::make_unique<SimTcpServer>(*m_system, SimTransferStream::Factory());
        ASSERT_TRUE(m_server->Start(0));
        // The image's size is read each time a data phase is made, not when Start runs, so a test
        // can call MakeImage after Start.
        Store().SetDataPhase([this](const SimTransferBlock& block, SimTransferStore& store) {
            return std::make_unique<RawDataPhase>(block, store, m_image.size());
        });
    }
    // The store belongs to the current system. Start brings a new one, so faults must be set after
    // it and no reference may be kept across it.
    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }
    void SetFaults(SimTransferFaults faults) { Store().SetFaults(std::move(faults)); }
    // The system takes what a tool sent on its own thread; a frame without an answer may
    // still be on its way when the tool is done. The limit only guards against a hang.
    template <typename Done>
    static bool WaitUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The condition is asked once more after the loop, so one that came true during the last
        // sleep still counts.
        return done();
    }
    bool WaitForFrames(size_t count) {
        return WaitUntil([&] { return Store().Frames().size() >= count; });
    }
    std::unique_ptr<ToolLine> Connect() { return ConnectTcp(m_server->Port()); }
    std::string PathOf(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }

    // A software image with its magic; remembered so that the system's data phase takes its length.
    std::string MakeImage(size_t size) {
        m_image.assign(size, 0);
        // The pattern starts 7, 20, 33 and wraps at 256 (byte 20 is 267 - 256 = 11). As 13 is odd,
        // it repeats only after 256 bytes, so a piece shifted by less than that shows up in a
        // comparison. The magic then replaces the first 8 bytes, so size must be at least 8.
        for (size_t i = 0; i < size; ++i) m_image[i] = BYTE(i * 13 + 7);
        std::copy_n("DOZIDERO", 8, m_image.begin());
        const std::string path = PathOf("mpb.bin");
        WriteAll(path, m_image);
        return path;
    }

    // A database file as a download made it, for the runs that upload.
    std::string MakeDbFile(int systemType) {
        const std::string path = PathOf("site.usr");
        CDbFile db(path.c_str(), systemType);
        EXPECT_EQ(db.MakeHeader(DbFileHeader::CREATOR_SERIAL, m_system->Model().TransferVersionText().c_str(),
                                db.GetDbBase(), db.GetDbSize()),
                  1);
        Bytes file = ReadAll(path);
        const Bytes image = SimTransferStore::InitialDatabase(m_system->Model());
        file.insert(file.end(), image.begin(), image.end());
        WriteAll(path, file);
        return path;
    }

    QTemporaryDir m_dir;
    // Members are destroyed in reverse order, so the server goes before the system it serves, the
    // same order that Start keeps by hand.
    std::unique_ptr<SimSystem> m_system;
    std::unique_ptr<SimTcpServer> m_server;
    Bytes m_image;
};

struct ModelCase {
    const char* model;
    int systemType;  // Mertok's numbering
};

TEST_F(NegotiationTest, EachModelsDatabaseComesDownWithItsSystemsHeaderAndGoesBackUp) {
    const ModelCase cases[] = {{"VARO-M", 0}, {"VARO-L", 1}, {"VARO-S", 2}};
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.model);
        Start(c.model);
        const std::string path = PathOf("download.usr");
        WriteAll(path, Bytes(100, 0x55));  // the operator's old file is replaced whole

        auto line = Connect();
        ASSERT_TRUE(line);
        ScriptedTool tool(*line, ControlFrame::Tool::Mertok);
        const RunOutcome down = tool.RunDatabase(SERVICE_DB_DOWNLOAD, c.systemType, path, 0);
        ASSERT_TRUE(down.done) << "download stopped at " << (down.failedAt ? StepName(*down.failedAt) : "a file step");
        EXPECT_TRUE(down.negoStartSeen);
        EXPECT_STREQ(down.versionText, m_system->Model().TransferVersionText().c_str());

        const Bytes file = ReadAll(path);
        const Bytes image = SimTransferStore::InitialDatabase(m_system->Model());
        // The header takes 176 bytes, so file byte 176 is the first byte of the database. The size
        // is asserted first because the std::equal after it reads as many bytes as the image has.
        ASSERT_EQ(file.size(), 176 + image.size()) << "the file does not hold the model's whole database";
        EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin() + 176)) << "the database came down changed";
        EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 16 + 11), m_system->Model().TransferVersionText())
            << "the header does not name the system the data came from";
        EXPECT_EQ(file[44], 0xE0) << "Flag1 does not mark the whole database";
        ASSERT_TRUE(WaitForFrames(tool.Sent().size()));
        EXPECT_EQ(tool.Sent(), Store().Frames()) << "the system did not get the frames as the tool sent them";

        // The file, changed, goes back up; the reset flag reaches the system.
        Bytes changed = file;
        // Complementing a byte always changes it, and starting at 176 leaves the header alone. The
        // step spreads the changes over the whole database: the first are at 176, 4275 and 8374.
        for (size_t i = 176; i < changed.size(); i += 4099) changed[i] = BYTE(~changed[i]);
        WriteAll(path, changed);
        auto upLine = Connect();
        ASSERT_TRUE(upLine);
        ScriptedTool upTool(*upLine, ControlFrame::Tool::Mertok);
        const RunOutcome up = upTool.RunDatabase(SERVICE_DB_UPLOAD, c.systemType, path, 1);
        ASSERT_TRUE(up.done) << "upload stopped at " << (up.failedAt ? StepName(*up.failedAt) : "a file step");

        // The service end follows the data on the same line, so once the second one is recorded
        // the upload's data phase is over too and the database can be compared. The first one came
        // from the download.
        ASSERT_TRUE(WaitUntil([&] { return Store().ServiceEnds().size() >= 2; }));
        EXPECT_EQ(Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize),
                  Bytes(changed.begin() + 176, changed.end()))
            << "the system does not hold the uploaded database";
        const auto ends = Store().ServiceEnds();
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0].service, SERVICE_DB_DOWNLOAD);
        EXPECT_EQ(ends[0].resetFlag, 0);
        EXPECT_EQ(ends[1].service, SERVICE_DB_UPLOAD);
        EXPECT_EQ(ends[1].resetFlag, 1);
    }
}

// Both runs use the same system, so its store counts both flashes. Each frame of an upgrade is
// answered, the last one included, which is why frames and image are compared without a wait.
TEST_F(NegotiationTest, AnUpgradeIsVerifiedAndFlashedOverTheTransferPortAndTheSerialConsole) {
    Start("VARO-M");
    const std::string image = MakeImage(20000);

    auto line = Connect();
    ASSERT_TRUE(line);
    ScriptedTool lan(*line, ControlFrame::Tool::Pellan);
    const RunOutcome overLan = lan.RunUpgrade(image);
    ASSERT_TRUE(overLan.done) << "the LAN upgrade stopped at "
                              << (overLan.failedAt ? StepName(*overLan.failedAt) : "the image");
    EXPECT_EQ(overLan.imageSends, 1);
    EXPECT_EQ(Store().FlashedImage(), m_image);
    EXPECT_STREQ(overLan.versionText, "MP30002.2Ah");
    EXPECT_EQ(lan.Sent(), Store().Frames());

    SimPtyServer serial(SimSessionPeers(*m_system));
    ASSERT_TRUE(serial.Start());
    auto port = OpenSerial(serial.DevicePath());
    ASSERT_TRUE(port);
    ScriptedTool console(*port, ControlFrame::Tool::Pellan);
    // A serial line begins at the console, so the logon has to come before RunUpgrade. Its word
    // switches the line to the transfer service, whose NEGO_START the run then waits for.
    ASSERT_TRUE(console.ConsoleLogon()) << "no \"PASSWORD: \" prompt on the serial line";
    const RunOutcome overSerial = console.RunUpgrade(image);
    ASSERT_TRUE(overSerial.done) << "the serial upgrade stopped at "
                                 << (overSerial.failedAt ? StepName(*overSerial.failedAt) : "the image");
    EXPECT_TRUE(overSerial.negoStartSeen) << "the console word did not lead to the transfer service";
    EXPECT_EQ(Store().FlashCount(), 2);
    EXPECT_EQ(Store().FlashedImage(), m_image);
}

TEST_F(NegotiationTest, ImageNacksAreAnsweredWithRestartsUntilTheSumIsConfirmed) {
    Start();
    const std::string image = MakeImage(3000);
    SimTransferFaults faults;
    // Two nacks give three sends: send, nack, restart, send, nack, restart, send, ack.
    faults.nack[Step::ImageCheck] = 2;
    SetFaults(faults);
    auto line = Connect();
    ScriptedTool tool(*line, ControlFrame::Tool::Pellan);
    const RunOutcome outcome = tool.RunUpgrade(image);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.imageSends, 3);
    EXPECT_EQ(Store().FlashedImage(), m_image) << "a restart did not start the image again from its start";
}

// How a run ends when one step is refused, unanswered or drops the line.
struct FaultCase {
    const char* what;
    bool upgrade;
    SimTransferFaults faults;
    bool done;
    std::optional<Step> failedAt;
    // When a step failed and neither refused nor hungUp is set, the tool's tries ran out without
    // an answer.
    bool refused;
    bool hungUp;
    int imageSends;
};

SimTransferFaults Nack(Step step, int times = SimTransferFaults::kAlways) {
    SimTransferFaults faults;
    faults.nack[step] = times;
    return faults;
}

SimTransferFaults Silent(Step step, int times = SimTransferFaults::kAlways) {
    SimTransferFaults faults;
    faults.silent[step] = times;
    return faults;
}

// Adds the drop to the given faults, for a step that is reached only through another fault. A drop
// at the restart needs a nack of the image check, because without it the tool does not ask for a
// restart.
SimTransferFaults DropAt(Step step, SimTransferFaults faults = {}) {
    faults.dropAt.insert(step);
    return faults;
}

TEST_F(NegotiationTest, EachFaultOfTheServiceEndsTheRunWhereTheToolsExpectIt) {
    const bool db = false, upgrade = true;
    // An image refused every time is sent 8 times: once at first and once after each of seven
    // restarts; the eighth nack ends the run. Failures up to the boot ROM check leave 0 sends,
    // because the image goes out only after that check.
    const std::vector<FaultCase> cases = {
        {"password refused", db, Nack(Step::Password), false, Step::Password, true, false, 0},
        {"service refused", db, Nack(Step::Service), false, Step::Service, true, false, 0},
        {"boot ROM refused", upgrade, Nack(Step::BootRomCheck), false, Step::BootRomCheck, true, false, 0},
        {"image refused every time", upgrade, Nack(Step::ImageCheck), false, Step::ImageCheck, true, false, 8},
        // One lost answer is made good by the tools' second try.
        {"NEGO_START lost", db, Silent(Step::NegoStart), true, {}, false, false, 0},
        {"password answer lost once", db, Silent(Step::Password, 1), true, {}, false, false, 0},
        {"service answer lost once", db, Silent(Step::Service, 1), true, {}, false, false, 0},
        {"version lost once", db, Silent(Step::Version, 1), true, {}, false, false, 0},
        {"database info lost once", db, Silent(Step::DatabaseInfo, 1), true, {}, false, false, 0},
        {"start lost once", db, Silent(Step::Start, 1), true, {}, false, false, 0},
        {"boot ROM answer lost once", upgrade, Silent(Step::BootRomCheck, 1), true, {}, false, false, 1},
        {"image answer lost once", upgrade, Silent(Step::ImageCheck, 1), true, {}, false, false, 1},
        {"flash answer lost once", upgrade, Silent(Step::FlashUp, 1), true, {}, false, false, 1},
        {"version never told", db, Silent(Step::Version), false, Step::Version, false, false, 0},
        {"restart never confirmed", upgrade,
         [] {
             // A restart is asked for only after an image check has failed, so one nack leads the
             // run to the step whose answer is withheld. The image has then been sent once.
             SimTransferFaults f = Silent(Step::Restart);
             f.nack[Step::ImageCheck] = 1;
             return f;
         }(),
         false, Step::Restart, false, false, 1},
        {"flash never confirmed", upgrade, Silent(Step::FlashUp), false, Step::FlashUp, false, false, 1},
        // The line drops at each phase.
        {"drop before NEGO_START", db, DropAt(Step::NegoStart), false, Step::NegoStart, false, true, 0},
        {"drop at the password", db, DropAt(Step::Password), false, Step::Password, false, true, 0},
        {"drop at the service", db, DropAt(Step::Service), false, Step::Service, false, true, 0},
        {"drop at the version", db, DropAt(Step::Version), false, Step::Version, false, true, 0},
        {"drop at the database info", db, DropAt(Step::DatabaseInfo), false, Step::DatabaseInfo, false, true, 0},
        {"drop at the start", db, DropAt(Step::Start), false, Step::Start, false, true, 0},
        {"drop where data would flow", db, DropAt(Step::DataPhase), false, Step::DataPhase, false, true, 0},
        {"drop at the boot ROM", upgrade, DropAt(Step::BootRomCheck), false, Step::BootRomCheck, false, true, 0},
        {"drop at the image check", upgrade, DropAt(Step::ImageCheck), false, Step::ImageCheck, false, true, 1},
        {"drop at the restart", upgrade, DropAt(Step::Restart, Nack(Step::ImageCheck, 1)), false, Step::Restart, false,
         true, 1},
        {"drop at the flash", upgrade, DropAt(Step::FlashUp), false, Step::FlashUp, false, true, 1},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        const std::string image = MakeImage(1000);
        // The faults must be in place before the connection, because the system sends NEGO_START
        // without being asked.
        SetFaults(c.faults);
        auto line = Connect();
        ASSERT_TRUE(line);
        ScriptedTool tool(*line, c.upgrade ? ControlFrame::Tool::Pellan : ControlFrame::Tool::Mertok);
        const bool lossy = !c.faults.silent.empty();
        // Only the first silent step is looked at, so a case may silence one step at most.
        const Step lost = lossy ? c.faults.silent.begin()->first : Step::NegoStart;
        // Lets WaitMs pick kMissWaitMs at the silent step. A run that cannot finish loses the
        // answer at each try, a run that recovers only at the first.
        if (lossy) tool.ExpectLoss(lost, !c.done);

        const RunOutcome outcome =
            c.upgrade ? tool.RunUpgrade(image) : tool.RunDatabase(SERVICE_DB_DOWNLOAD, 2, PathOf("fault.usr"), 0);
        EXPECT_EQ(outcome.done, c.done);
        EXPECT_EQ(outcome.failedAt.has_value(), c.failedAt.has_value());
        if (outcome.failedAt && c.failedAt) {
            EXPECT_STREQ(StepName(*outcome.failedAt), StepName(*c.failedAt));
        }
        EXPECT_EQ(outcome.refused, c.refused);
        EXPECT_EQ(outcome.hungUp, c.hungUp);
        if (c.upgrade) {
            EXPECT_EQ(outcome.imageSends, c.imageSends);
        }
        if (c.upgrade && !c.done) {
            // This covers the flash that is never confirmed as well: a silenced flash request must
            // not flash either.
            EXPECT_EQ(Store().FlashCount(), 0) << "an image was flashed after a failure";
        }
        if (lossy && c.done && lost != Step::NegoStart) {
            // Without loss an upgrade sends 7 frames: password, service, version, start, boot ROM
            // check, image check and flash. A database run sends 6: password, service, version,
            // database info, start and service end. One repeated request makes 8 and 7.
            WaitForFrames(tool.Sent().size());
            EXPECT_EQ(Store().Frames().size(), c.upgrade ? 8u : 7u)
                << "the request whose answer was lost was not sent again";
        }
        // NEGO_START comes without a request, so its loss repeats nothing and shows only in this
        // flag.
        if (lossy && c.done && lost == Step::NegoStart) {
            EXPECT_FALSE(outcome.negoStartSeen);
        }
    }
}

// The tool copies the version text into the outcome and goes on, so the run on a VARO-S is done
// whatever model the text names. Character 2 is the model digit and character 3 the version type:
// 9 and 1 in "MP91002.2Ah".
TEST_F(NegotiationTest, AWrongModelTextReachesTheToolsVersionCheck) {
    struct Case {
        const char* text;
        char model;
    };
    const Case cases[] = {{"MP60002.2Ah", '6'}, {"MP30002.2Ah", '3'}, {"MP80002.2Ah", '8'}, {"MP91002.2Ah", '9'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Start("VARO-S");
        SimTransferFaults faults;
        faults.versionText = c.text;
        SetFaults(faults);
        auto line = Connect();
        ScriptedTool tool(*line, ControlFrame::Tool::Mertok);
        const RunOutcome outcome = tool.RunDatabase(SERVICE_DB_DOWNLOAD, 2, PathOf("model.usr"), 0);
        ASSERT_TRUE(outcome.done);
        ASSERT_EQ(outcome.versionText.GetLength(), 11);
        EXPECT_EQ(outcome.versionText[2], c.model);
        EXPECT_EQ(outcome.versionText[3], c.text[3]) << "the version type character was lost";
    }
}

TEST_F(NegotiationTest, ADroppedSerialLineEndsTheRunAtTheStepItDroppedAt) {
    Start();
    SetFaults(DropAt(Step::Service));
    SimPtyServer serial(SimSessionPeers(*m_system));
    ASSERT_TRUE(serial.Start());
    auto port = OpenSerial(serial.DevicePath());
    ASSERT_TRUE(port);
    ScriptedTool tool(*port, ControlFrame::Tool::Mertok);
    ASSERT_TRUE(tool.ConsoleLogon());
    // No test file is needed: the line drops at the service step, within Negotiate, and
    // RunDatabase turns to its file only after Negotiate has returned true.
    const RunOutcome outcome = tool.RunDatabase(SERVICE_DB_UPLOAD, 2, PathOf("none.usr"), 0);
    EXPECT_FALSE(outcome.done);
    ASSERT_TRUE(outcome.failedAt.has_value());
    EXPECT_STREQ(StepName(*outcome.failedAt), "service");
    EXPECT_TRUE(outcome.hungUp);
}

// The system's side alone, fed bytes as they are: what it answers and what it ignores.
struct RawCase {
    // More than a trace text: the loop picks two rows by this name to hand image bytes to the
    // store, so renaming such a row needs the same change there.
    const char* what;
    Bytes sent;
    Bytes answer;  // empty: no answer
};

// The rows run in order over one connection, and each starts from the state the rows before it
// left: the right password opens the services, a service opens its blocks or checks, an accepted
// block opens the start. A new row must fit the state at its place.
TEST_F(NegotiationTest, TheServiceAnswersOnlyWhatItsStateAllows) {
    Start("VARO-S");
    // Takes out the data phase that Start set, so that RawDataPhase does not consume the frames
    // sent after a start. Image bytes are given to the store directly instead.
    Store().SetDataPhase(nullptr);
    const Bytes image(258, 0xFF);
    // A frame is 2, two bytes of type, for some types a length and its data, then 3. Numbers go
    // highest byte first: the block inside has address 0x01001000 and size 0x1000. The wrapping
    // block starts at 0xFFFFFFFF with size 2, so its end in 32 bits is 1, and comparing that end
    // with the upper limit alone would let it pass.
    const RawCase cases[] = {
        {"service before the password", {2, 0x10, 0x11, 1, 0x13, 3}, {2, 0x10, 0x13, 1, 0x13, 3}},
        {"a wrong password", {2, 0x10, 0x18, 4, '4', '3', '2', '1', 3}, {2, 0x10, 0x20, 3}},
        {"an empty password field", {2, 0x10, 0x18, 0, 3}, {2, 0x10, 0x20, 3}},
        {"the password after noise and a broken frame",
         {0xBA, 0x55, 2, 0x10, 2, 0x10, 0x18, 4, '1', '2', '3', '4', 3},
         {2, 0x10, 0x19, 3}},
        {"an unknown service", {2, 0x10, 0x11, 1, 0x14, 3}, {2, 0x10, 0x13, 1, 0x14, 3}},
        {"the download service", {2, 0x10, 0x11, 1, 0x13, 3}, {2, 0x10, 0x12, 1, 0x13, 3}},
        {"a start before any block", {2, 0x10, 0x16, 1, 0x13, 3}, {}},
        {"a block outside the database", {2, 0x10, 0x21, 8, 0x01, 0x08, 0, 0, 0, 0x09, 0, 0, 3}, {}},
        {"a block that wraps past the top", {2, 0x10, 0x21, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2, 3}, {}},
        {"a block inside it",
         {2, 0x10, 0x21, 8, 0x01, 0x00, 0x10, 0x00, 0, 0, 0x10, 0, 3},
         {2, 0x10, 0x22, 8, 0x01, 0x00, 0x10, 0x00, 0, 0, 0x10, 0, 3}},
        {"a start of another service", {2, 0x10, 0x16, 1, 0x12, 3}, {}},
        {"the start", {2, 0x10, 0x16, 1, 0x13, 3}, {2, 0x10, 0x17, 1, 0x13, 3}},
        {"a boot ROM check outside the upgrade", {2, 0x11, 0x10, 3, 0x10, 0, 0, 3}, {}},
        {"the upgrade service", {2, 0x10, 0x11, 1, 0x11, 3}, {2, 0x10, 0x12, 1, 0x11, 3}},
        {"an image check before the start", {2, 0x11, 0x10, 3, 0x11, 0, 0, 3}, {}},
        {"its start", {2, 0x10, 0x16, 1, 0x11, 3}, {2, 0x10, 0x17, 1, 0x11, 3}},
        {"the boot ROM check", {2, 0x11, 0x10, 3, 0x10, 0, 0, 3}, {2, 0x11, 0x11, 1, 0x10, 3}},
        {"a flash before verification", {2, 0x11, 0x18, 3}, {}},
        {"an image check of a wrong sum", {2, 0x11, 0x10, 3, 0x11, 0x00, 0xFD, 3}, {2, 0x11, 0x12, 1, 0x11, 3}},
        {"a restart", {2, 0x11, 0x13, 1, 0x10, 3}, {2, 0x11, 0x14, 1, 0x10, 3}},
        {"the image check of the image's sum", {2, 0x11, 0x10, 3, 0x11, 0x00, 0xFE, 3}, {2, 0x11, 0x11, 1, 0x11, 3}},
        {"the flash", {2, 0x11, 0x18, 3}, {2, 0x11, 0x19, 3}},
    };
    auto line = Connect();
    ASSERT_TRUE(line);
    BYTE nego[4];
    // NEGO_START comes unasked and has to be read first, or it would be taken for the answer to
    // the first row.
    ASSERT_EQ(line->Read(nego, 4, ScriptedTool::kAnswerWaitMs), 4);
    EXPECT_EQ(Bytes(nego, nego + 4), (Bytes{2, 0x10, 0x10, 3}));
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "the image check of the image's sum") {
            // 258 * 255 is 65790, and taking off 65536 leaves 254, so this row also covers a sum
            // that runs over 16 bits.
            Store().ReceiveImage(image.data(), int(image.size()));  // 258 bytes of 0xFF sum to 0x00FE
        }
        // Ten stray bytes are in the store when the restart arrives, and it has to discard them.
        // Kept, they would make the later sum 268 * 255 = 68340, which is 0x0AF4 in 16 bits, and
        // the image check would be refused.
        if (std::string(c.what) == "a restart") Store().ReceiveImage(image.data(), 10);
        // Bytes split over two writes still make one frame.
        const size_t half = c.sent.size() / 2;
        ASSERT_TRUE(line->Write(c.sent.data(), int(half)));
        ASSERT_TRUE(line->Write(c.sent.data() + half, int(c.sent.size() - half)));
        BYTE got[64];
        // Silence can only be shown by waiting, so a row without an answer has its own wait. A
        // timeout (0) and a closed line (-1) both count as no bytes.
        const int n =
            line->Read(got, sizeof got, c.answer.empty() ? ScriptedTool::kMissWaitMs : ScriptedTool::kAnswerWaitMs);
        EXPECT_EQ(Bytes(got, got + std::max(n, 0)), c.answer);
    }
    // Only the last row may flash; the flash before verification must not have counted.
    EXPECT_EQ(Store().FlashCount(), 1);
}

// The far end of an ISDN call sees each of the tools' messages as one data block.
class BlockLink : public IBChannelLink {
public:
    void SendBlock(const std::vector<BYTE>& block) override { blocks.push_back(block); }
    void HangUp() override { hungUp = true; }
    std::vector<Bytes> blocks;
    bool hungUp = false;
};

TEST(IsdnTransferCall, TheToolsNegotiateBlockByBlockAndAdministrationCallsStayAsTheyWere) {
    using ControlFrame::ToolBlock;
    SimSystem system(*FindSimModel("VARO-L"));
    SimIsdnPeer peer(system);
    BlockLink link;
    peer.OnCallUp(link);
    ControlFrame::ToolBlockExpectation expected;
    expected.tool = ControlFrame::Tool::Mertok;
    expected.service = SERVICE_DB_DOWNLOAD;
    struct Exchange {
        CByteArray request;
        ToolBlock answer;
    };
    const Exchange exchanges[] = {
        {ControlFrame::BuildPasswordReq("1234"), ToolBlock::PasswordAck},
        {ControlFrame::BuildServiceReq(SERVICE_DB_DOWNLOAD), ToolBlock::ServiceAck},
        {ControlFrame::BuildVersionReq(), ToolBlock::VersionInf},
        {ControlFrame::BuildDatabaseInf(0x10000000, 0x280000), ToolBlock::DatabaseRes},
        {ControlFrame::BuildStartReq(SERVICE_DB_DOWNLOAD), ToolBlock::StartAck},
    };
    // The call coming up brings one block by itself, before the tool has sent anything.
    ASSERT_EQ(link.blocks.size(), 1u);
    EXPECT_EQ(ControlFrame::ClassifyToolBlock(link.blocks[0].data(), int(link.blocks[0].size()), expected),
              ToolBlock::NegoStart);
    for (const Exchange& e : exchanges) {
        SCOPED_TRACE(ControlFrame::ToolBlockText(e.answer));
        // Cleared before each request, so that the size of 1 counts this answer alone.
        link.blocks.clear();
        peer.OnBlock(link, e.request.vec());
        ASSERT_EQ(link.blocks.size(), 1u) << "not one block per answer";
        const Bytes& block = link.blocks[0];
        EXPECT_EQ(ControlFrame::ClassifyToolBlock(block.data(), int(block.size()), expected), e.answer);
        if (e.answer == ToolBlock::VersionInf) {
            EXPECT_STREQ(ControlFrame::VersionText(block.data(), int(block.size())), "MP60002.2Ah");
        }
    }
    EXPECT_TRUE(peer.InTransferService());

    // A second peer on the same system gets the administration service without a password, while a
    // transfer service asked for before the password is refused.
    SimIsdnPeer administration(system);
    BlockLink adminLink;
    administration.OnCallUp(adminLink);
    administration.OnBlock(adminLink, ControlFrame::BuildServiceReq(SERVICE_ADMINISTRATION).vec());
    // Block 0 came when the call came up; block 1 answers the service request.
    ASSERT_EQ(adminLink.blocks.size(), 2u);
    EXPECT_EQ(ControlFrame::ClassifyAdminBlock(adminLink.blocks[1].data(), int(adminLink.blocks[1].size()), false),
              ControlFrame::AdminBlock::ServiceAck);
    EXPECT_FALSE(administration.InTransferService());
}

}  // namespace
}  // namespace negotiation
