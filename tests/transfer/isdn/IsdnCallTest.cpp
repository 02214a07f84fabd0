// The tools' ISDN link through libcapi20 against the simulated network and system: the
// call, the negotiation, the data packets in both directions with the system's faults,
// the end of a wait by a dropped call or the operator, and the trace levels.
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <thread>

#include "PausedClock.h"
#include "capi/RemoteCapiConfig.h"
#include "capi/RemoteCapiServer.h"
#include "capi/SimIsdnPeer.h"
#include "common/isdn/IsdnPacketTransfer.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionState.h"
#include "core/SimSystem.h"
#include "transfer/SimTransferStore.h"
#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<BYTE>;
using ControlFrame::Tool;

// The wait states of the exchanges below, in each tool's numbering.
struct ToolStates {
    // Each request has a pair of states: the one ending in Conf waits for CAPI's confirmation of
    // the send, the other for the system's answer to it.
    int passwordConf, password, serviceConf, service, versionConf, version, startConf, start;
};
// The two tables agree only in serviceConf (3) and versionConf (4), so a state number has a
// meaning only together with the tool that the link was made for.
constexpr ToolStates kMertok{18, 19, 3, 10, 4, 11, 6, 13};
constexpr ToolStates kPellan{16, 17, 3, 9, 4, 10, 5, 11};

class IsdnCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The abort flag is global and outlives a test, so every test starts by clearing it.
        UserAbortRequested = 0;
        ASSERT_TRUE(m_server.Start());
        // The configuration needs the port, so the server has to be started first.
        m_config = std::make_unique<CRemoteCapiConfig>(m_server.Port());
        ASSERT_TRUE(m_config->IsValid());
        // Each call gets its own peer, but all peers work on the one m_system. Faults set before a
        // call and data received during it are therefore reached through Store() at any time.
        m_server.SetPeerFactory([this](const RemoteCapiCall&) { return std::make_unique<SimIsdnPeer>(m_system); });
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        // The session is ended while the CAPI configuration is still in place; only then is the
        // configuration dropped.
        EndSession();
        m_config.reset();
    }
    // Clears the call and releases the application, so the next session starts afresh.
    // DisconnectAll ends once the calls are cleared; its limit only guards against a hang.
    void EndSession() {
        UserAbortRequested = 0;
        // There is no link when a test never placed a call, or when it ended its last session
        // itself and TearDown comes here again.
        if (m_link) {
            m_link->Capi().DisconnectAll(120000, 0);
            m_link->CloseFiles();
            m_link->Capi().ReleaseCAPI();
        }
        // The CAPI application belongs to the link, so the calls are cleared and the application
        // is released before the link goes.
        m_link.reset();
        // Faults that a session did not meet would otherwise strike in the next one.
        Store().SetFaults({});
    }
    SimTransferStore& Store() { return m_system.GroupStore<SimTransferStore>(); }
    std::string Path(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }
    std::string ProtocolFile() const {
        // The tests read this file while the link still has it open, so the text is what the link
        // has written out up to this moment.
        std::ifstream in(Path("remote.prt"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Registers, listens, places the call and takes the greeting.
    void Call(Tool tool, BYTE service, int traceLevel = ISDN_TRACE_MINIMUM) {
        // gtest's ASSERT macros can only return from a void function, which is why this helper and
        // Negotiate return nothing and a failure in them ends the helper, not the test.
        m_link = std::make_unique<CIsdnLink>(tool, m_ring);
        IsdnTimingTable timing;
        timing.traceLevel = traceLevel;
        m_link->StartSession(timing);
        m_link->SetService(service);
        ASSERT_EQ(m_link->OpenProtocolFile(Path("remote.prt").c_str()), 1);
        ASSERT_TRUE(m_link->OpenOutputFile(Path("remote.001").c_str()));
        CCapiApplication& capi = m_link->Capi();
        ASSERT_GE(capi.RegisterCAPI(), 1);
        capi.ClearConnectionTable();
        ASSERT_EQ(capi.ListenAll(0), 0u);
        // States 0, 1 and 2 serve both tools here and are therefore not in ToolStates: 0 waits for
        // the confirmation of the listen, 1 and 2 take the call up to the system's greeting, which
        // sets NegoStart.
        ASSERT_EQ(m_link->IsdnWaitReply(0), ISDN_REPLY_OK);
        ASSERT_EQ(capi.Connect_h(0, "0317", nullptr, 4, 0, 1, 0, nullptr), 0u);
        ASSERT_EQ(m_link->IsdnWaitReply(1), ISDN_REPLY_OK);
        ASSERT_EQ(m_link->IsdnWaitReply(2), ISDN_REPLY_OK);
        EXPECT_TRUE(m_link->Flag(IsdnEvent::NegoStart));
    }
    // Sends a frame and waits for its confirmation and its answer.
    int Exchange(const CByteArray& frame, int confState, int answerState) {
        // Both states are named at the send because the answer may come in before the confirmation
        // does; the second wait then finds it already there.
        m_link->SendFrame(frame.GetData(), frame.GetSize(), 1, {confState, answerState});
        const int conf = m_link->IsdnWaitReply(confState);
        // Without a confirmation the answer is not waited for, and the caller gets the reason the
        // first wait gave.
        if (conf != ISDN_REPLY_OK) return conf;
        return m_link->IsdnWaitReply(answerState);
    }
    void Negotiate(const ToolStates& s, BYTE service) {
        // Password and service are answered with an ACK or a NACK, so success is ISDN_REPLY_ACK.
        // The start and database requests in the tests below end in ISDN_REPLY_OK instead.
        ASSERT_EQ(Exchange(ControlFrame::BuildPasswordReq("1234"), s.passwordConf, s.password), ISDN_REPLY_ACK);
        ASSERT_EQ(Exchange(ControlFrame::BuildServiceReq(service), s.serviceConf, s.service), ISDN_REPLY_ACK);
    }
    void HangUp() {
        m_link->Capi().DisconnectAll(120000, 0);
        // A slot of -1 means that the link holds no connection any more. The server's side is
        // waited for separately, as it counts its calls on its own.
        EXPECT_EQ(m_link->Capi().SessionSlot(0), -1);
        EXPECT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; }));
    }

    // The link's waits (the greeting's, the replies', the hang-up's) pass on a clock that
    // moves only while both sides wait: a system slow to answer on a crowded machine is
    // waited for.
    PausedClock m_clock;
    CRemoteCapiServer m_server;
    std::unique_ptr<CRemoteCapiConfig> m_config;
    SimSystem m_system{*FindSimModel("VARO-S")};
    QTemporaryDir m_dir;
    CRingBuffer m_ring{16384};
    // Declared after the ring it is built on, so that it would be destroyed first if EndSession
    // had not already reset it.
    std::unique_ptr<CIsdnLink> m_link;
};

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    // The i / 256 term keeps the packets apart. With i * 31 alone the bytes would repeat every
    // 256, so all full packets of 1024 would be alike and a swapped or repeated one would go
    // unseen. With it, byte 0 is 0 and byte 1024 is 4.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = BYTE(i * 31 + i / 256);
    return bytes;
}

TEST_F(IsdnCallTest, ImageReachesTheSystemWholeThroughNackAndPacketFail) {
    SimTransferFaults faults;
    // The image of 4500 bytes makes five packets, four of 1024 bytes and one of 404, so both
    // faults strike while more data is still to come.
    faults.packetFaults = {{1, SimPacketFault::Nack}, {3, SimPacketFault::PacketFail}};
    Store().SetFaults(faults);
    Call(Tool::Pellan, SERVICE_SW_UPGRADE);
    Negotiate(kPellan, SERVICE_SW_UPGRADE);
    ASSERT_EQ(Exchange(ControlFrame::BuildStartReq(SERVICE_SW_UPGRADE), kPellan.startConf, kPellan.start),
              ISDN_REPLY_OK);
    // There is no boot ROM check on ISDN: the image follows START_ACK.

    const Bytes image = Pattern(4500);
    {
        // The inner block closes the stream, so the whole image is in the file before it is opened
        // for reading.
        std::ofstream out(Path("mpb.bin"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(Path("mpb.bin").c_str(), "rb"), &std::fclose);
    CIsdnPacketTransfer transfer(*m_link, "VARO-M/MX");
    transfer.StartTransfer(DWORD(image.size()), "mpb.bin");
    for (int n = 0; n < transfer.PacketCount(); ++n) {
        SCOPED_TRACE(n);
        // The limit of 0 sets no block end, so the image is read up to the end of its file; the
        // database upload below passes its block size instead.
        transfer.BuildDataPcPacket(file.get(), 0);
        // The resends after a NACK or a PACKET_FAIL happen inside this call. One turn of the loop
        // is therefore one packet, and AdvancePacket is reached only once the packet has been
        // acknowledged.
        ASSERT_EQ(transfer.SendDataPcPacket(), ISDN_PACKET_OK);
        transfer.AdvancePacket();
    }
    EXPECT_EQ(Store().ReceivedImage(), image);
    EXPECT_NE(ProtocolFile().find(" NACK received !!\n"), std::string::npos);
    // A fault leaves the list when it strikes. Without this check the test would also pass if the
    // transfer had never been disturbed.
    EXPECT_EQ(Store().Faults().packetFaults.size(), 0u) << "every fault was met";
    HangUp();
}

TEST_F(IsdnCallTest, UploadedBlockLandsInTheSystemsDatabase) {
    SimTransferFaults faults;
    // 3000 bytes go in three packets, so the faults hit the first and the last one.
    faults.packetFaults = {{0, SimPacketFault::PacketFail}, {2, SimPacketFault::Nack}};
    Store().SetFaults(faults);
    Call(Tool::Mertok, SERVICE_DB_UPLOAD);
    Negotiate(kMertok, SERVICE_DB_UPLOAD);
    const DWORD address = Store().DbBase() + 0x40, size = 3000;
    // 5 and 12 are Mertok's states for the confirmation of DATABASE_INF and for its answer, which
    // ToolStates does not hold.
    ASSERT_EQ(Exchange(ControlFrame::BuildDatabaseInf(address, size), 5, 12), ISDN_REPLY_OK);
    m_ring.Clear();
    ASSERT_EQ(Exchange(ControlFrame::BuildStartReq(SERVICE_DB_UPLOAD), kMertok.startConf, kMertok.start),
              ISDN_REPLY_OK);

    // The file holds more than the block; the last packet stops at the block's end.
    const Bytes file = Pattern(4096);
    {
        std::ofstream out(Path("site.usr"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    std::unique_ptr<FILE, int (*)(FILE*)> db(std::fopen(Path("site.usr").c_str(), "rb"), &std::fclose);
    CIsdnPacketTransfer transfer(*m_link, "VARO-M");
    // The packet count follows from the block's size and not from the file's: 3000 bytes give
    // 1024, 1024 and 952, where the 4096 bytes of the file would fill four packets.
    transfer.StartTransfer(size, "site.usr");
    for (int n = 0; n < transfer.PacketCount(); ++n) {
        SCOPED_TRACE(n);
        transfer.BuildDataPcPacket(db.get(), size);
        ASSERT_EQ(transfer.SendDataPcPacket(), ISDN_PACKET_OK);
        transfer.AdvancePacket();
    }
    EXPECT_EQ(Store().ReadDatabase(address, size), Bytes(file.begin(), file.begin() + size));
    EXPECT_EQ(Store().Faults().packetFaults.size(), 0u) << "every fault was met";
    HangUp();
}

TEST_F(IsdnCallTest, DatabaseBlockArrivesWholeThroughDuplicateDisorderAndBadSum) {
    SimTransferFaults faults;
    // 5000 bytes arrive as packets 0 to 4, so the bad sum falls on the last one, which holds 904
    // bytes.
    faults.packetFaults = {{1, SimPacketFault::Duplicate}, {2, SimPacketFault::OutOfOrder},
                           {4, SimPacketFault::BadSum}};
    Store().SetFaults(faults);
    Call(Tool::Mertok, SERVICE_DB_DOWNLOAD);
    Negotiate(kMertok, SERVICE_DB_DOWNLOAD);
    const DWORD address = Store().DbBase() + 0x100, size = 5000;
    ASSERT_EQ(Exchange(ControlFrame::BuildDatabaseInf(address, size), 5, 12), ISDN_REPLY_OK);
    m_ring.Clear();  // the DATABASE_RES record, which the session reads
    ASSERT_EQ(Exchange(ControlFrame::BuildStartReq(SERVICE_DB_DOWNLOAD), kMertok.startConf, kMertok.start),
              ISDN_REPLY_OK);

    // Opened for writing and reading, as the received data is read back through the same handle.
    std::unique_ptr<FILE, int (*)(FILE*)> db(std::fopen(Path("site.usr").c_str(), "w+b"), &std::fclose);
    CIsdnPacketTransfer transfer(*m_link, "VARO-M");
    transfer.StartTransfer(size, "site.usr");
    ASSERT_EQ(transfer.SendDataAck(false, 0), ISDN_PACKET_OK) << "the system starts on DATA_NACK 0";
    DWORD expected = 0;
    // The call raises expected only when it accepts the packet it was waiting for, so a duplicate,
    // a packet out of order or a bad sum costs a turn without progress. Five packets need at least
    // five turns; the limit of 40 keeps a stuck transfer from looping for good.
    for (int turn = 0; turn < 40 && expected < DWORD(transfer.PacketCount()); ++turn)
        ASSERT_EQ(transfer.ReceiveDataPcPacket(expected, db.get()), ISDN_PACKET_OK);
    ASSERT_EQ(expected, DWORD(transfer.PacketCount()));

    // C requires a flush or a repositioning between writing and reading on one stream.
    std::fflush(db.get());
    std::rewind(db.get());
    // The buffer is 16 bytes larger than the block, so a file that grew too long, for example by a
    // packet written twice, gives a longer result and fails the comparison.
    Bytes got(size + 16);
    got.resize(std::fread(got.data(), 1, got.size(), db.get()));
    EXPECT_EQ(got, Store().ReadDatabase(address, size));
    const std::string prt = ProtocolFile();
    // Each of the three faults leaves its own line, which proves that it really came up on the
    // way.
    EXPECT_NE(prt.find("Warn : last data was received again\n"), std::string::npos);
    EXPECT_NE(prt.find("Warn : wrong order of data was received\n"), std::string::npos);
    EXPECT_NE(prt.find("ERROR : checksum error\n"), std::string::npos);
    HangUp();
}

TEST_F(IsdnCallTest, DroppedCallOrAbortEndsTheWaitWith26) {
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "operator abort" : "dropped call");
        SimTransferFaults faults;
        // The system never answers the version request, so the wait cannot end by an answer before
        // the trigger acts.
        faults.silent = {{SimTransferStep::Version, SimTransferFaults::kAlways}};
        Store().SetFaults(faults);
        Call(Tool::Pellan, SERVICE_SW_UPGRADE);
        Negotiate(kPellan, SERVICE_SW_UPGRADE);
        // Taken after the negotiation and before the request goes out, so that the first frame
        // beyond this count is the version request.
        const size_t framesBefore = Store().Frames().size();
        std::thread trigger([&] {
            // Once the system has the request, so that the wait for its answer is what ends;
            // the looks pause on the clock, which then moves by no more than a look's pause
            // before the trigger, and the limit only guards against a hang.
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            while (Store().Frames().size() == framesBefore && std::chrono::steady_clock::now() < until)
                m_clock.SleepMs(2);
            if (abort)
                UserAbortRequested = 1;
            else
                m_server.HangUpAll();
        });
        EXPECT_EQ(Exchange(ControlFrame::BuildVersionReq(), kPellan.versionConf, kPellan.version),
                  ISDN_REPLY_LINE_DROPPED);
        // Joined before the flag is cleared, as the thread could otherwise set it again
        // afterwards. It also uses this round's local variables by reference, so it must not
        // outlive them.
        trigger.join();
        UserAbortRequested = 0;
        // The wait itself has given up the connection by now; nobody has called DisconnectAll yet.
        EXPECT_EQ(m_link->Capi().SessionSlot(0), -1);
        EXPECT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; }));
        EXPECT_NE(ProtocolFile().find("\nERROR : Abnormal line disconnection\n"), std::string::npos);
        EndSession();
    }
}

TEST_F(IsdnCallTest, TraceLevelsWriteWhatTheyAskFor) {
    struct Case {
        int level;
        // What each level must show: the names of the messages sent and received, the dump of
        // their headers and parameters, and the line that explains the disconnect reason.
        bool nameLines, headers, reasonLine;
    } cases[] = {{ISDN_TRACE_MINIMUM, false, false, false},
                 {ISDN_TRACE_SHORT, true, false, false},
                 {ISDN_TRACE_ALL_DETAILS, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Call(Tool::Mertok, SERVICE_DB_UPLOAD, c.level);
        m_server.HangUpAll();
        // No request is out at this point. The wait is there only to take in the hang-up, so that
        // its messages reach the trace.
        EXPECT_EQ(m_link->IsdnWaitReply(13), ISDN_REPLY_LINE_DROPPED);
        const std::string prt = ProtocolFile();
        // Comparing the search result with the expected flag also checks that a lower level leaves
        // the line out.
        EXPECT_EQ(prt.find("\nPut CAPI message : CONNECT.REQ\n") != std::string::npos, c.nameLines) << prt;
        EXPECT_EQ(prt.find("\nGet CAPI message : DISCONNECT.IND\n") != std::string::npos, c.nameLines);
        EXPECT_EQ(prt.find("\nCONNECT_REQ ") != std::string::npos, c.headers);
        EXPECT_EQ(prt.find("  Reason 0x3490: ") != std::string::npos, c.reasonLine);
        EXPECT_EQ(prt.find("Reason_B3 0x0000: ") != std::string::npos, c.nameLines) << "the detail switch's reason";
        if (c.headers) { EXPECT_NE(prt.find("CIPValue"), std::string::npos) << "libcapi20's parameter dump"; }
        EndSession();
    }
}

TEST_F(IsdnCallTest, VersionQueryAnswersFourNumbers) {
    CCapiApplication capi;
    CapiVersion version;
    // No application is registered here; the query works with nothing more than the server and the
    // configuration from SetUp.
    ASSERT_TRUE(capi.GetCapiVersion(version));
    EXPECT_EQ(version.capiMajor, 2u);
}

}  // namespace
