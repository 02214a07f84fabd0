// The ISDN sessions' wait for an answer and the decoder of every received block.
#include "ScriptedIsdnLink.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
using ControlFrame::Tool;

const Bytes kNegoStart = {0x02, 0x10, 0x10, 0x03};
// The type byte is the same 0x10 as in the greeting, so only the 0xEE in front of it tells a link
// failure from NEGO_START.
const Bytes kPacketFail = {0x02, 0xEE, 0x10, 0x03};
Bytes ServiceReq(BYTE s) { return {0x02, 0x10, 0x11, 0x01, s, 0x03}; }
Bytes ServiceAck(BYTE s) { return {0x02, 0x10, 0x12, 0x01, s, 0x03}; }
Bytes DataAck(BYTE s, DWORD n, bool ack = true) {
    return {0x02, s, BYTE(ack ? 0x16 : 0x17), 0x04, BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n), 0x03};
}

std::string HexLine(const Bytes& block) {
    std::string text;
    char item[8];
    // The output file shows at most the first 15 bytes of a block, each followed by a space. The
    // greeting becomes "02 10 10 03 " and a line end; a data packet of 1036 bytes is cut.
    for (std::size_t i = 0; i < block.size() && i < 15; ++i) {
        std::snprintf(item, sizeof item, "%02x ", block[i]);
        text += item;
    }
    return text + "\n";
}

struct DecodeCase {
    const char* what;
    Tool tool;
    BYTE service;
    Bytes block;
    IsdnEvent flag;          // None: no flag set
    const char* outputLabel;  // before the block's bytes in the output file
    bool garbage;             // also written whole to the protocol file
    // Whether the block is also put into the ring for the session to read.
    bool ringRecord;
};

class IsdnBlockDecoderTest : public IsdnLinkFixture {};

TEST_F(IsdnBlockDecoderTest, EachBlockSetsItsFlagAndWritesItsOutputLine) {
    Bytes res = {0x02, 0x10, 0x22, 0x08, 0, 0, 0x10, 0, 0, 0, 0x01, 0, 0x03};
    Bytes mpbData(1036, 0);
    // The sum is left at zero although these bytes add up to 0x2A. The decoder still takes the
    // packet, as the sum is checked later, when the transfer receives it.
    mpbData[0] = 0x02, mpbData[1] = 0x13, mpbData[2] = 0x15, mpbData[1035] = 0x03;
    Bytes uploadData = mpbData;
    uploadData[1] = 0x12;
    // What a block means depends on the tool and on the service in progress. A database answer is
    // garbage to Pellan, system data counts only in a download, and an answer for another service
    // or packet number raises no flag. Each block still leaves its line in the output file.
    const DecodeCase cases[] = {
        {"greeting", Tool::Mertok, 0x12, kNegoStart, IsdnEvent::NegoStart, "NEGO_START    : ", false, false},
        {"service granted", Tool::Pellan, 0x11, ServiceAck(0x11), IsdnEvent::ServiceAck, "SERVICE_ACK   : ", false,
         false},
        {"granted for another service", Tool::Pellan, 0x11, ServiceAck(0x12), IsdnEvent::None, "", false, false},
        {"no ETX at the end", Tool::Mertok, 0x12, {0x02, 0x10, 0x10}, IsdnEvent::None, "GARBAGE BLOCK : ", true,
         false},
        {"database answer in Mertok", Tool::Mertok, 0x12, res, IsdnEvent::DatabaseRes, "DATABASE_RES    : ", false,
         true},
        {"database answer in Pellan", Tool::Pellan, 0x11, res, IsdnEvent::None, "GARBAGE BLOCK : ", true, false},
        {"system data in a download", Tool::Mertok, 0x13, mpbData, IsdnEvent::DataPacket, "DATA from MP  : ", false,
         true},
        {"system data in an upload", Tool::Mertok, 0x12, uploadData, IsdnEvent::None,
         "INVALID : a data packet was received from MPB not in download service", false, false},
        {"DATA_ACK of the packet sent", Tool::Pellan, 0x11, DataAck(0x11, 7), IsdnEvent::DataAck, "DATA_ACK      : ",
         false, false},
        {"DATA_ACK of another packet", Tool::Pellan, 0x11, DataAck(0x11, 6), IsdnEvent::None, "", false, false},
        {"link failure", Tool::Mertok, 0x12, kPacketFail, IsdnEvent::PacketFail, "PACKET_FAIL   : ", false, false},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ring.Clear();
        ScriptedIsdnLink& l = MakeLink(c.tool, c.service);
        // DATA_ACK counts only for the packet sent last, so the answer for 7 sets the flag and the
        // one for 6 does not.
        l.SetSentPacketNumber(7);
        l.OnDataBlockReceived(c.block.data(), c.block.size());
        // Goes through all events, so that a block which sets a second flag by mistake is noticed
        // as well.
        for (int e = 0; e < kIsdnEvents; ++e)
            EXPECT_EQ(l.Flag(IsdnEvent(e)), IsdnEvent(e) == c.flag) << "flag " << e;
        EXPECT_EQ(OutputFile(), c.outputLabel + HexLine(c.block));
        EXPECT_EQ(ProtocolFile().find("\nGarbage data block : ") != std::string::npos, c.garbage);
        if (c.ringRecord) {
            // A record is the block with two bytes of length in front: 1036 is stored as 0C 04.
            Bytes record(c.block.size() + 2);
            ASSERT_EQ(ring.GetBlock(record.data(), int(record.size())), int(record.size()));
            EXPECT_EQ(record[0] | record[1] << 8, int(c.block.size())) << "length, low byte first";
            EXPECT_EQ(Bytes(record.begin() + 2, record.end()), c.block);
        } else {
            // Blocks that the session does not read itself must not reach the ring, or they would
            // be taken for records later.
            EXPECT_EQ(ring.Count(), 0);
        }
        l.CloseFiles();
    }
}

TEST_F(IsdnBlockDecoderTest, GarbageIsWrittenWholeToTheProtocolFile) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12);
    const Bytes block = {0x02, 0x10, 0x10};
    l.OnDataBlockReceived(block.data(), block.size());
    // Unlike the output file's line, the hex digits stand here without spaces and without a limit
    // of 15 bytes.
    EXPECT_EQ(ProtocolFile(), "\nGarbage data block : 021010\n");
}

TEST_F(IsdnBlockDecoderTest, EmptyBlockWithoutDataIsGarbage) {
    // A zero-length indication may carry no data pointer; nothing is copied or kept.
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x13);
    l.OnDataBlockReceived(nullptr, 0);
    EXPECT_EQ(ProtocolFile(), "\nGarbage data block : \n");
    EXPECT_EQ(ring.Count(), 0);
    EXPECT_FALSE(l.Flag(IsdnEvent::DataPacket));
}

TEST_F(IsdnBlockDecoderTest, VersionTextIsBoundedByTheBlock) {
    // The length byte is not trusted beyond the block. 0xC8 announces 200 characters, but only
    // three stand between the header and the closing byte, so the text is "VMX".
    struct Case {
        const char* what;
        Bytes block;
        std::string text;
    } cases[] = {
        {"whole", {0x02, 0x10, 0x15, 0x05, '2', '.', '2', 'A', 'h', 0x03}, "2.2Ah"},
        {"length byte beyond the block", {0x02, 0x10, 0x15, 0xC8, 'V', 'M', 'X', 0x03}, "VMX"},
        {"empty", {0x02, 0x10, 0x15, 0x00, 0x03}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedIsdnLink& l = MakeLink(Tool::Pellan, 0x11);
        l.OnDataBlockReceived(c.block.data(), c.block.size());
        EXPECT_TRUE(l.Flag(IsdnEvent::VersionInf));
        EXPECT_EQ(std::string(l.VersionText()), c.text);
        l.CloseFiles();
    }
}

TEST_F(IsdnBlockDecoderTest, DetailedTraceWritesEveryBlockInHex) {
    IsdnTimingTable timing;
    // This level is enough to have good blocks written as well; the greeting here is not garbage.
    timing.traceLevel = ISDN_TRACE_SHORT;
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12, timing);
    l.OnDataBlockReceived(kNegoStart.data(), kNegoStart.size());
    EXPECT_EQ(ProtocolFile(), "\nData block : 02101003\n");
}

class IsdnWaitReplyTest : public IsdnLinkFixture {};

// Mertok's states: 3 the CAPI confirmation after SERVICE_REQ, 10 SERVICE_ACK/NACK,
// 16 DATA_ACK/NACK. Pellan's: 9 SERVICE_ACK/NACK.
TEST_F(IsdnWaitReplyTest, UnansweredRequestGoesThreeTimesAndGivesUpAfterThreeWaits) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12);
    const Bytes req = ServiceReq(0x12);
    // No responder is set, so neither a confirmation nor an answer will come.
    l.SendFrame(req.data(), int(req.size()), 1, {3, 10});
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(l.IsdnWaitReply(10), ISDN_REPLY_RETRY_OVER);
    // The wait sends the frame again after the first and the second expiry and gives up at the
    // third, so three waits go with only two resends.
    EXPECT_EQ(l.sent.size(), 3u) << "the first send and two resends";
    // Every resend takes the next message handle, while the frame itself stays the same.
    EXPECT_EQ(l.sent[1].handle, 2);
    EXPECT_EQ(l.sent[2].handle, 3);
    EXPECT_EQ(l.sent[2].frame, req);
    const std::int64_t waited = clock.NowMs() - start;
    // Three waits of 5 s make 15 s; the 200 ms on top leave room for the steps in which the pump
    // moves the clock.
    EXPECT_GE(waited, 15000);
    EXPECT_LE(waited, 15200);
    EXPECT_EQ(Count(ProtocolFile(), "ERROR : Resend Packet\n"), 2);
    EXPECT_NE(ProtocolFile().find("\nERROR : Retry count overflow\n"), std::string::npos);
    EXPECT_EQ(GetSessionProgress().retryCount, 3);
}

TEST_F(IsdnWaitReplyTest, PacketFailSendsTheFrameAgainAtOnce) {
    ScriptedIsdnLink& l = MakeLink(Tool::Pellan, 0x11);
    const Bytes req = ServiceReq(0x11);
    int sends = 0;
    l.SetResponder([&](ScriptedIsdnLink& link, const Bytes&) {
        // The first send gets PACKET_FAIL and the second its SERVICE_ACK. A failure reported by
        // the link is acted on at once, without letting the waiting time run out.
        link.LaterBlock(++sends == 1 ? kPacketFail : ServiceAck(0x11));
    });
    l.SendFrame(req.data(), int(req.size()), 1, {9});
    EXPECT_EQ(l.IsdnWaitReply(9), ISDN_REPLY_ACK);
    EXPECT_EQ(l.sent.size(), 2u);
    EXPECT_LT(clock.NowMs(), 1000) << "no waiting time passed";
    EXPECT_NE(ProtocolFile().find("Received SERVICE_ACK\n"), std::string::npos);
}

TEST_F(IsdnWaitReplyTest, AnswerForAnotherPacketIsIgnoredUntilTheResendIsAnswered) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12);
    l.SetSentPacketNumber(5);
    int sends = 0;
    // The first send is answered for packet 4, which is not the one sent. The wait goes on as if
    // nothing had come, sends again after 5 s and then gets the answer for 5.
    l.SetResponder([&](ScriptedIsdnLink& link, const Bytes&) { link.LaterBlock(DataAck(0x12, ++sends == 1 ? 4 : 5)); });
    // Only the size is that of a data packet; its content plays no part in the wait.
    const Bytes packet(1036, 0x55);
    l.SendFrame(packet.data(), int(packet.size()), 1, {16});
    EXPECT_EQ(l.IsdnWaitReply(16), ISDN_REPLY_ACK);
    EXPECT_EQ(l.sent.size(), 2u);
    EXPECT_GE(clock.NowMs(), 5000) << "the data waiting time ran out once";
}

TEST_F(IsdnWaitReplyTest, AnswerThatOvertakesTheConfirmationIsKept) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12);
    l.SetResponder([](ScriptedIsdnLink& link, const Bytes&) {
        // The answer arrives while the tool still waits in state 3. Its flag has to survive that
        // wait, or state 10 would run out and send the request a second time.
        link.LaterBlock(ServiceAck(0x12));
        link.LaterConfirm();
    });
    const Bytes req = ServiceReq(0x12);
    l.SendFrame(req.data(), int(req.size()), 1, {3, 10});
    EXPECT_EQ(l.IsdnWaitReply(3), ISDN_REPLY_OK);
    EXPECT_EQ(l.IsdnWaitReply(10), ISDN_REPLY_ACK);
    EXPECT_EQ(l.sent.size(), 1u) << "nothing was sent again";
}

TEST_F(IsdnWaitReplyTest, WaitEndings) {
    struct Case {
        const char* what;
        Tool tool;
        int state;
        // Queues the events before the wait starts; they are delivered when the wait pumps.
        std::function<void(ScriptedIsdnLink&)> script;
        bool abort;
        int result;
        const char* text;
    } cases[] = {
        {"NACK", Tool::Pellan, 9,
         [](ScriptedIsdnLink& l) { l.LaterBlock({0x02, 0x10, 0x13, 0x01, 0x11, 0x03}); }, false, ISDN_REPLY_NACK,
         "Received SERVICE_NACK\n"},
        {"line drop", Tool::Mertok, 16, [](ScriptedIsdnLink& l) { l.LaterLineDrop(); }, false,
         ISDN_REPLY_LINE_DROPPED, "\nERROR : Abnormal line disconnection\n"},
        {"operator abort", Tool::Pellan, 14, [](ScriptedIsdnLink&) {}, true, ISDN_REPLY_LINE_DROPPED,
         "\nERROR : Abnormal line disconnection\n"},
        {"confirmation", Tool::Pellan, 8, [](ScriptedIsdnLink& l) { l.LaterConfirm(); }, false, ISDN_REPLY_OK, ""},
        {"no event: one pump", Tool::Pellan, 18, [](ScriptedIsdnLink&) {}, false, ISDN_REPLY_OK, ""},
        {"no event: a line drop in its pump", Tool::Pellan, 18, [](ScriptedIsdnLink& l) { l.LaterLineDrop(); }, false,
         ISDN_REPLY_LINE_DROPPED, "\nERROR : Abnormal line disconnection\n"},
        // The others retry count is 6 by default: one PACKET_FAIL is not yet the end.
        {"no event: a PACKET_FAIL in its pump", Tool::Pellan, 18, [](ScriptedIsdnLink& l) { l.LaterBlock(kPacketFail); },
         false, ISDN_REPLY_OK, ""},
        {"LISTEN_CONF does not look at the line", Tool::Mertok, 0,
         [](ScriptedIsdnLink& l) {
             // The drop comes first and is passed over: state 0 goes on to the confirmation of the
             // listen, returns OK and writes nothing about the line.
             l.LaterLineDrop();
             l.Later([&l] { l.Events().OnListenConf(); });
         },
         false, ISDN_REPLY_OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedIsdnLink& l = MakeLink(c.tool, c.tool == Tool::Mertok ? 0x12 : 0x11);
        c.script(l);
        // Set only just before the wait, so that nothing but the wait sees the abort, and cleared
        // straight after it for the next case.
        UserAbortRequested = c.abort ? 1 : 0;
        EXPECT_EQ(l.IsdnWaitReply(c.state), c.result);
        UserAbortRequested = 0;
        // The whole file is compared, so a wait that ends well must leave nothing in it.
        EXPECT_EQ(ProtocolFile(), c.text);
        l.CloseFiles();
    }
}

TEST_F(IsdnWaitReplyTest, APacketFailEndsTheOnePumpWaitWhenOneTryIsAllowed) {
    // 0 and 1 come to the same here: the single PACKET_FAIL already reaches the limit, and the
    // wait ends with an overflow instead of OK.
    for (const int retries : {0, 1}) {
        SCOPED_TRACE(retries);
        IsdnTimingTable timing;
        timing.retryCount[ISDN_PHASE_OTHERS] = retries;
        ScriptedIsdnLink& l = MakeLink(Tool::Pellan, 0x11, timing);
        l.LaterBlock(kPacketFail);
        EXPECT_EQ(l.IsdnWaitReply(18), ISDN_REPLY_RETRY_OVER);
        EXPECT_NE(ProtocolFile().find("\nERROR : Retry count overflow\n"), std::string::npos);
        // State 18 has no event to wait for in Pellan, so it looks at the messages just once.
        EXPECT_EQ(l.pumps, 1);
        l.CloseFiles();
    }
}

TEST_F(IsdnWaitReplyTest, RetryCountOfZeroGivesUpAtTheFirstExpiry) {
    IsdnTimingTable timing;
    timing.retryCount[ISDN_PHASE_NEGOTIATION] = 0;
    // Shortened to 2 s, so that the time at the end shows that one wait was made and that this
    // setting was used.
    timing.waitSeconds[ISDN_PHASE_NEGOTIATION] = 2;
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x12, timing);
    const Bytes req = ServiceReq(0x12);
    l.SendFrame(req.data(), int(req.size()), 1, {10});
    EXPECT_EQ(l.IsdnWaitReply(10), ISDN_REPLY_RETRY_OVER);
    // Only the first send is there; with no retries allowed the expiry ends the wait before a
    // resend.
    EXPECT_EQ(l.sent.size(), 1u);
    EXPECT_LE(clock.NowMs(), 2100);
}

TEST_F(IsdnWaitReplyTest, SystemDataPacketWaitsOneRetryLess) {
    ScriptedIsdnLink& l = MakeLink(Tool::Mertok, 0x13);
    // State 22 waits for a data packet from the system. It allows one expiry less than the other
    // waits, so 2 * 5 s pass instead of 15 s.
    EXPECT_EQ(l.IsdnWaitReply(22), ISDN_REPLY_RETRY_OVER);
    EXPECT_GE(clock.NowMs(), 10000);
    EXPECT_LE(clock.NowMs(), 10200) << "two negotiation waits of 5 s";
}

TEST_F(IsdnWaitReplyTest, WaitingWithoutMessagesDoesNotSpin) {
    // The link's own pump waits on the CAPI layer (unregistered here: on the clock).
    CIsdnLink plain(Tool::Pellan, ring);
    // Default timing, so the wait should again last three times 5 s. The pump has to let time pass
    // while it has no messages, as the expiry is measured on that clock.
    plain.StartSession({});
    EXPECT_EQ(plain.IsdnWaitReply(9), ISDN_REPLY_RETRY_OVER);
    EXPECT_GE(clock.NowMs(), 15000);
    EXPECT_LE(clock.NowMs(), 15100);
}

}  // namespace

namespace {
// A session id whose connection is gone (its slot freed behind the id's back) must not
// keep DisconnectAll pumping: the id is freed at once.
TEST(IsdnDisconnectAll, IdOfAConnectionThatIsGoneIsFreedWithoutWaiting) {
    platform::FakeClock clock;
    platform::SetClock(&clock);
    CCapiApplication capi;
    // Puts id 5 into slot 0 without any connection behind it, which is the state that the call has
    // to clear up.
    capi.SetSessionSlot(0, 5);
    capi.DisconnectAll(5000, 1);
    EXPECT_EQ(capi.SessionSlot(0), -1);
    // The limit of 5000 ms must not be used at all, so the clock still stands at its start.
    EXPECT_EQ(clock.NowMs(), 0);
    // The clock is a local object, so it is taken out of use before it is destroyed.
    platform::SetClock(nullptr);
}
}  // namespace

namespace {
class IsdnSessionFilesTest : public IsdnLinkFixture {};

// The session's protocol and output files are never written through a link: a link at
// either path to a file of the test's own leaves that file as it was, the refusal is
// said, and the session goes on without the file.
TEST_F(IsdnSessionFilesTest, ALinkAtAFilesPathIsRefusedAndWhatItNamesIsLeftAsItWas) {
    const std::string own = Path("own.txt");
    std::ofstream(own) << "mine\n";
    // Set explicitly, because the mode of a new file depends on the umask; the end of the test
    // compares against it.
    ASSERT_EQ(::chmod(own.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(own.c_str(), Path("remote.001").c_str()), 0);
    ASSERT_EQ(::symlink(own.c_str(), Path("linked.prt").c_str()), 0);
    const std::string refused = " is a link, not a regular file\n";

    link = std::make_unique<ScriptedIsdnLink>(Tool::Mertok, ring);
    link->StartSession({});
    // The protocol file is opened first, since the refusal of the output file is written to it.
    ASSERT_EQ(link->OpenProtocolFile(Path("remote.prt").c_str()), 1);
    // A refused file counts as success for the caller; only HasOutput tells that nothing will be
    // written.
    EXPECT_TRUE(link->OpenOutputFile(Path("remote.001").c_str())) << "the session goes on";
    EXPECT_FALSE(link->HasOutput());
    // Writing without an output file has to do nothing; the check of own.txt at the end shows that
    // the text did not go through the link.
    link->WriteOutput("output\n");
    link->CloseFiles();
    EXPECT_NE(ProtocolFile().find(" Output file not used, nothing is written to it : " + Path("remote.001") + refused),
              std::string::npos)
        << ProtocolFile();

    // The protocol file is the trace: its refusal goes to the standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(link->OpenProtocolFile(Path("linked.prt").c_str()), 1) << "the session goes on";
    const std::string said = testing::internal::GetCapturedStderr();
    // As with the output file, the open reports success and only IsTracing shows the refusal, so
    // the trace call below must have no effect.
    EXPECT_FALSE(link->IsTracing());
    EXPECT_NE(said.find("ISDN protocol file not used, nothing is written to it: " + Path("linked.prt") + refused),
              std::string::npos)
        << said;
    link->TracePrintf("trace\n");
    link->CloseFiles();

    EXPECT_EQ(Read("own.txt"), "mine\n");
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type, so a change of the mode through
    // the link would show up too.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}
}  // namespace
