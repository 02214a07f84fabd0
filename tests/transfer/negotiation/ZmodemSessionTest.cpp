// The tools' whole serial session against varo-sim on its console pty: the control
// frames negotiate, then the data move with the tools' ZMODEM window over CSerialPort
// (Mertok through the watch thread's ring, Pellan straight from the port) against the
// system's own ZMODEM. Each model's database comes down and goes back up unchanged,
// the image arrives whole, corrupted data are repeated, and a line dropped in the data
// fails without leaving a partial file or database behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "PausedClock.h"
#include "transfer/FileBytes.h"
#include "transfer/ToolFixture.h"
#include "ScriptedTool.h"
#include "common/app/TransferProfile.h"
#include "common/files/DbFile.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialIo.h"
#include "common/serial/SerialPort.h"
#include "common/session/SessionContext.h"
#include "common/session/SessionState.h"
#include "common/zmodem/RingTransport.h"
#include "common/zmodem/ZmodemDlg.h"
#include "core/SimSystem.h"
#include "core/Sync.h"
#include "modem/SimModem.h"
#include "modem/SimPtyServer.h"
#include "transfer/SimTransferStore.h"
#include "transfer/SimZmodem.h"

namespace negotiation {
namespace {

using Bytes = std::vector<BYTE>;
constexpr size_t kHeaderSize = 176;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A model as the tools number it: Mertok and Pellan count the System Types apart.
struct ModelCase {
    const char* model;
    int mertokType;
    int pellanType;
};
const ModelCase kModels[] = {{"VARO-M", 0, 0}, {"VARO-L", 1, 2}, {"VARO-S", 2, 1}};

class ZmodemSessionTest : public testing::Test {
protected:
    // modem: the line is the system's modem, and each logon dials it first.
    void Start(const ModelCase& model, const TransferTool& tool, bool modem = false) {
        m_port.reset();
        m_serial.reset();
        m_modem.reset();
        m_system = std::make_unique<SimSystem>(*FindSimModel(model.model));
        Store().SetDataPhase(SimZmodemDataPhase::Factory());
        if (modem) {
            m_modem = std::make_unique<SimModem>(SimSessionPeers(*m_system));
            ASSERT_TRUE(m_modem->Start());
            m_devicePath = m_modem->DevicePath();
        } else {
            m_serial = std::make_unique<SimPtyServer>(SimSessionPeers(*m_system));
            ASSERT_TRUE(m_serial->Start());
            m_devicePath = m_serial->DevicePath();
        }
        m_tool.reset();  // one program at a time
        m_tool = std::make_unique<ToolFixture>(tool);
        tool.registerTemplates();
        const bool pellan = tool.id == ControlFrame::Tool::Pellan;
        TransferProfile::Write(TransferProfile::SystemType, pellan ? model.pellanType : model.mertokType);
        // 19200 baud: the pacing of a fast line without pauses between sub-packets.
        TransferProfile::Write(TransferProfile::BaudRate, 4);
    }
    void TearDown() override {
        m_port.reset();
        m_serial.reset();
        m_modem.reset();
        m_tool.reset();
    }
    SimTransferStore& Store() { return m_system->GroupStore<SimTransferStore>(); }
    std::string PathOf(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }

    // The tools' data phase on the session's CSerialPort, a second handle of the line.
    bool RunZmodem(const DataPhaseCall& call, bool pellan) {
        if (!m_port) return false;
        CSerialPort& port = *m_port;
        CSessionContext context(SessionSettings{}, m_stop, [](const std::function<int()>& dialog) { return dialog(); });
        const ZmodemRegion region{call.offset, call.size};
        ZmodemResult result;
        result.result = -1;
        int code;
        if (pellan) {
            CSerialTransport link(port);
            code = RunZmodemSend(context, &link, call.path.c_str(), TRANSPORT_SERIAL, result, region);
        } else {
            CRingBuffer ring;
            DataPhaseFlag = 1;
            CEvent started;
            std::thread watch([&] { SerialWatchThread(port, ring, &started); });
            started.Lock(120000);
            // What came behind START_ACK is the data phase's first bytes.
            ring.PutBlock(call.held.data(), int(call.held.size()));
            CRingTransport link(port, ring);
            code = call.kind == DataPhaseCall::Download
                       ? RunZmodemReceive(context, &link, call.path.c_str(), TRANSPORT_SERIAL, result, region)
                       : RunZmodemSend(context, &link, call.path.c_str(), TRANSPORT_SERIAL, result, region);
            DataPhaseFlag = 0;
            watch.join();
        }
        m_lastResult = result.result;
        return code == 0 && result.result == 0;
    }

    std::unique_ptr<ScriptedTool> LogOn(std::unique_ptr<ToolLine>& line, ControlFrame::Tool tool) {
        if (line) {
            // The line closes, and the system ends the last session before the next opening.
            m_port.reset();
            line.reset();
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
            while (m_serial && m_serial->HasPeer() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        line = OpenSerial(m_devicePath);
        if (!line) return nullptr;
        // The session's port is opened once, before any byte flows: opening purges the line.
        const int fd = ::open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        m_port = std::make_unique<CSerialPort>();
        if (fd < 0 || m_port->Adopt(fd) != 1) return nullptr;
        if (m_modem && !Dial(*line)) return nullptr;
        auto scripted = std::make_unique<ScriptedTool>(*line, tool);
        if (!scripted->ConsoleLogon()) return nullptr;
        const bool pellan = tool == ControlFrame::Tool::Pellan;
        scripted->SetDataPhase([this, pellan](const DataPhaseCall& call) { return RunZmodem(call, pellan); });
        return scripted;
    }

    static bool Dial(ToolLine& line) {
        static const char kDial[] = "ATD1234\r";
        if (!line.Write(reinterpret_cast<const BYTE*>(kDial), int(sizeof kDial - 1))) return false;
        std::string heard;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
        while (heard.find("CONNECT") == std::string::npos && std::chrono::steady_clock::now() < until) {
            BYTE bytes[256];
            const int n = line.Read(bytes, sizeof bytes, 100);
            if (n < 0) return false;
            heard.append(reinterpret_cast<const char*>(bytes), size_t(std::max(n, 0)));
        }
        // The rest of the CONNECT line comes before the console's prompt.
        return heard.find("CONNECT") != std::string::npos;
    }

    // The sessions' waits (the frame reads, ZMODEM's time-outs and pacing) pass on a clock
    // that moves only while both sides wait: a crowded machine slows them, never ends them.
    PausedClock m_clock;
    QTemporaryDir m_dir;
    std::unique_ptr<SimSystem> m_system;
    std::unique_ptr<SimPtyServer> m_serial;
    std::unique_ptr<SimModem> m_modem;
    std::unique_ptr<CSerialPort> m_port;
    std::string m_devicePath;
    std::unique_ptr<ToolFixture> m_tool;
    std::atomic<bool> m_stop{false};
    int m_lastResult = 0;
};

TEST_F(ZmodemSessionTest, EachModelsDatabaseComesDownAndGoesBackUpByZmodem) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        ASSERT_NO_FATAL_FAILURE(Start(c, MertokTool()));
        const std::string path = PathOf("site.usr");
        WriteAll(path, Bytes(100, 0x55));  // the operator's old file is replaced whole
        std::unique_ptr<ToolLine> line;
        auto tool = LogOn(line, ControlFrame::Tool::Mertok);
        ASSERT_TRUE(tool) << "no console on the serial line";
        const RunOutcome down = tool->RunDatabase(SERVICE_DB_DOWNLOAD, c.mertokType, path, 0);
        ASSERT_TRUE(down.done) << "the download stopped, ZMODEM result " << m_lastResult;
        const Bytes database = Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize);
        const Bytes file = ReadAll(path);
        ASSERT_EQ(file.size(), kHeaderSize + database.size());
        EXPECT_TRUE(std::equal(database.begin(), database.end(), file.begin() + kHeaderSize))
            << "the downloaded file is not the system's database";

        Bytes changed = file;
        for (size_t i = kHeaderSize; i < changed.size(); i += 997) changed[i] = BYTE(~changed[i]);
        WriteAll(path, changed);
        tool = LogOn(line, ControlFrame::Tool::Mertok);
        ASSERT_TRUE(tool);
        const RunOutcome up = tool->RunDatabase(SERVICE_DB_UPLOAD, c.mertokType, path, 1);
        ASSERT_TRUE(up.done) << "the upload stopped, ZMODEM result " << m_lastResult;
        EXPECT_TRUE(Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize) ==
                    Bytes(changed.begin() + kHeaderSize, changed.end()))
            << "the system does not hold the uploaded file";
        line.reset();
    }
}

TEST_F(ZmodemSessionTest, EachModelsImageArrivesWholeAndIsFlashed) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        ASSERT_NO_FATAL_FAILURE(Start(c, PellanTool()));
        Bytes image(30 * 1024 + 11);
        for (size_t i = 0; i < image.size(); ++i) image[i] = BYTE(i * 31 + (i >> 9));
        std::copy_n("DOZIDERO", 8, image.begin());
        const std::string path = PathOf("mpb.bin");
        WriteAll(path, image);
        std::unique_ptr<ToolLine> line;
        auto tool = LogOn(line, ControlFrame::Tool::Pellan);
        ASSERT_TRUE(tool);
        const RunOutcome outcome = tool->RunUpgrade(path);
        ASSERT_TRUE(outcome.done) << "the upgrade stopped, ZMODEM result " << m_lastResult;
        EXPECT_EQ(outcome.imageSends, 1);
        EXPECT_EQ(Store().FlashedImage(), image);
        line.reset();
    }
}

// The same over the system's modem: the call's line carries the console and the data.
TEST_F(ZmodemSessionTest, TheDatabaseComesDownOverTheModem) {
    const ModelCase& c = kModels[2];
    ASSERT_NO_FATAL_FAILURE(Start(c, MertokTool(), true));
    const std::string path = PathOf("site.usr");
    std::unique_ptr<ToolLine> line;
    auto tool = LogOn(line, ControlFrame::Tool::Mertok);
    ASSERT_TRUE(tool) << "no call or no console";
    ASSERT_TRUE(tool->RunDatabase(SERVICE_DB_DOWNLOAD, c.mertokType, path, 0).done)
        << "ZMODEM result " << m_lastResult;
    const Bytes database = Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize);
    const Bytes file = ReadAll(path);
    ASSERT_EQ(file.size(), kHeaderSize + database.size());
    EXPECT_TRUE(std::equal(database.begin(), database.end(), file.begin() + kHeaderSize));
    line.reset();
}

// The line's faults in the data: every 3001st data byte altered either way, and a line
// that drops once some data have passed.
TEST_F(ZmodemSessionTest, CorruptedDataAreRepeatedUntilTheyArriveWhole) {
    const ModelCase& c = kModels[0];
    ASSERT_NO_FATAL_FAILURE(Start(c, MertokTool()));
    SimTransferFaults faults;
    faults.corruptEvery = 3001;
    Store().SetFaults(faults);
    const std::string path = PathOf("site.usr");
    std::unique_ptr<ToolLine> line;
    auto tool = LogOn(line, ControlFrame::Tool::Mertok);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->RunDatabase(SERVICE_DB_DOWNLOAD, c.mertokType, path, 0).done)
        << "ZMODEM result " << m_lastResult;
    const Bytes database = Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize);
    Bytes file = ReadAll(path);
    ASSERT_EQ(file.size(), kHeaderSize + database.size());
    EXPECT_TRUE(std::equal(database.begin(), database.end(), file.begin() + kHeaderSize));

    for (size_t i = kHeaderSize; i < file.size(); i += 1231) file[i] = BYTE(file[i] + 1);
    WriteAll(path, file);
    tool = LogOn(line, ControlFrame::Tool::Mertok);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(tool->RunDatabase(SERVICE_DB_UPLOAD, c.mertokType, path, 0).done) << "ZMODEM result " << m_lastResult;
    EXPECT_TRUE(Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize) ==
                Bytes(file.begin() + kHeaderSize, file.end()));
    line.reset();

    ASSERT_NO_FATAL_FAILURE(Start(c, PellanTool()));
    Store().SetFaults(faults);
    Bytes image(20000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = BYTE(i * 7);
    std::copy_n("DOZIDERO", 8, image.begin());
    WriteAll(PathOf("mpb.bin"), image);
    auto pellan = LogOn(line, ControlFrame::Tool::Pellan);
    ASSERT_TRUE(pellan);
    ASSERT_TRUE(pellan->RunUpgrade(PathOf("mpb.bin")).done) << "ZMODEM result " << m_lastResult;
    EXPECT_EQ(Store().FlashedImage(), image);
    line.reset();
}

TEST_F(ZmodemSessionTest, ALineDroppedInTheDataFailsAndLeavesNothingHalfWritten) {
    const ModelCase& c = kModels[2];
    ASSERT_NO_FATAL_FAILURE(Start(c, MertokTool()));
    SimTransferFaults faults;
    faults.dropAfterData = 100000;
    Store().SetFaults(faults);
    const Bytes before = Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize);

    const std::string path = PathOf("new.usr");
    std::unique_ptr<ToolLine> line;
    auto tool = LogOn(line, ControlFrame::Tool::Mertok);
    ASSERT_TRUE(tool);
    const RunOutcome down = tool->RunDatabase(SERVICE_DB_DOWNLOAD, c.mertokType, path, 0);
    EXPECT_FALSE(down.done);
    EXPECT_EQ(down.failedAt, SimTransferStep::DataPhase);
    EXPECT_FALSE(Exists(path)) << "a partial database was left under the chosen name";
    EXPECT_FALSE(Exists(CDbFile(path.c_str(), c.mertokType).GetWorkingFileName().str()))
        << "the working file was left behind";
    line.reset();

    // An upload dropped halfway leaves the system's database as it was.
    {
        CDbFile db(path.c_str(), c.mertokType);
        ASSERT_EQ(db.MakeHeader(DbFileHeader::CREATOR_SERIAL, m_system->Model().TransferVersionText().c_str(),
                                db.GetDbBase(), db.GetDbSize()),
                  1);
    }
    Bytes file = ReadAll(path);
    for (size_t i = 0; i < before.size(); ++i) file.push_back(BYTE(~before[i]));
    WriteAll(path, file);
    ASSERT_NO_FATAL_FAILURE(Start(c, MertokTool()));
    Store().SetFaults(faults);
    tool = LogOn(line, ControlFrame::Tool::Mertok);
    ASSERT_TRUE(tool);
    const RunOutcome up = tool->RunDatabase(SERVICE_DB_UPLOAD, c.mertokType, path, 0);
    EXPECT_FALSE(up.done);
    EXPECT_EQ(up.failedAt, SimTransferStep::DataPhase);
    EXPECT_TRUE(Store().ReadDatabase(m_system->Model().dbBase, m_system->Model().dbSize) == before);
    line.reset();
}

}  // namespace
}  // namespace negotiation
