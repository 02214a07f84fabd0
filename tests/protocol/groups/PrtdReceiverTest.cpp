// Command group 0x30: the fifteen print requests, the one print job at a time, and the
// print replies, which end the job and post a write answer without an array.
#include "core/MessageBox.h"
#include "engine/SabrelText.h"
#include "protocol/GroupFixture.h"
#include "text/LanguageKeys.h"
#include "text/LanguageText.h"

namespace {
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;
// Compared letter for letter with the box that a refused print shows, so a change of this wording
// in the language texts has to be made here too.
constexpr const char* kBusyEnglish = "A print job is still running. Try again when it has finished.";

// A refusal is judged from several sides: the return value, the payloads on the link, the message
// boxes, the trace and the window's messages. Resetting the reply assembly also ends an open print
// job, so TearDown needs no reply from the system.
struct PrtdFixture : GroupFixture {
    // No print job of one test is left open for the next.
    void TearDown() override { host.Engine().ResetReplyAssembly(); }

    // The payloads sent since the last Clear.
    std::vector<Bytes> Sent() const { return lan->FramePayloads(); }
    // Sends a print and lets its trace lines arrive, so that a later Clear finds them.
    int Print(const std::function<int(CProtocol&)>& send) {
        // The result is kept while DrainPosted delivers the trace lines that the send posted. Left
        // undelivered, they would turn up after the test's Clear and be taken for lines of the
        // next step.
        const int sent = send(host.protocol);
        EXPECT_TRUE(DrainPosted());
        return sent;
    }
    // The system's answer to a print: the reply code and two bytes.
    void Answer(WORD requestCode) { Dispatch({BYTE(requestCode >> 8), BYTE(requestCode + 1), 0x00, 0x00}); }

    // A member of the fixture, so each test starts with a count of zero.
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(PrtdFixture, EveryPrintRequestWithOpZeroIsItemZeroByteAndItsRange) {
    // Range numbers go out high byte first: 400 is 0x0190 and is sent as 01 90, while 100 and 120
    // go as 00 64 and 00 78. Only the station, CO line and flex button requests carry a range; the
    // others are four bytes long.
    const std::vector<RequestCase> cases = {
        {"451-1 Flex Num DB Req", [](CProtocol& p) { return p.SendPRTDFlexNumPlanReq(0, 0); }, {0x30, 0x01, 0, 0}},
        {"451-2 STATION DB Req", [](CProtocol& p) { return p.SendPRTDStationDBReq(0, 0, 0x0001, 0x0064); },
         {0x30, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x64}},
        {"451-3 CO Line DB Req", [](CProtocol& p) { return p.SendPRTDColDBReq(0, 0, 1, 400); },
         {0x30, 0x05, 0x00, 0x00, 0x00, 0x01, 0x01, 0x90}},
        {"451-4 System Feature DB Req", [](CProtocol& p) { return p.SendPRTDSysFeatDBReq(0, 0); }, {0x30, 0x07, 0, 0}},
        {"451-5 STN Group DB Req", [](CProtocol& p) { return p.SendPRTDStnGrpDBReq(0, 0); }, {0x30, 0x09, 0, 0}},
        {"451-6 ISDN TBL DB Req", [](CProtocol& p) { return p.SendPRTDISDNTblDBReq(0, 0); }, {0x30, 0x0B, 0, 0}},
        {"451-7 SYS TMR DB Req", [](CProtocol& p) { return p.SendPRTDSysTmrDBReq(0, 0); }, {0x30, 0x0D, 0, 0}},
        {"451-8 Toll Tbl DB Req", [](CProtocol& p) { return p.SendPRTDTollTblDBReq(0, 0); }, {0x30, 0x0F, 0, 0}},
        {"451-9 LCR DB Req", [](CProtocol& p) { return p.SendPRTDLcrDBReq(0, 0); }, {0x30, 0x11, 0, 0}},
        {"451-10 Other Tbl DB Req", [](CProtocol& p) { return p.SendPRTDOtherDBReq(0, 0); }, {0x30, 0x13, 0, 0}},
        {"451-11 NS DB Req", [](CProtocol& p) { return p.SendPRTDNSDBReq(0, 0); }, {0x30, 0x15, 0, 0}},
        {"451-12 Flex Btn DB Req", [](CProtocol& p) { return p.SendPRTDFlexBtnDBReq(0, 0, 100, 120); },
         {0x30, 0x17, 0x00, 0x00, 0x00, 0x64, 0x00, 0x78}},
        {"451-13 All DB Req", [](CProtocol& p) { return p.SendPRTDAllDBReq(0, 0); }, {0x30, 0x19, 0x00, 0x00}},
        {"451-14 LCD Msg DB Req", [](CProtocol& p) { return p.SendPRTDLCDMsgDBReq(0, 0); }, {0x30, 0x1B, 0, 0}},
        {"451-15 LCD Net Adm Req", [](CProtocol& p) { return p.SendPRTDNetAdmReq(0, 0); }, {0x30, 0x1D, 0, 0}},
        // The item goes as given.
        {"451-13 All DB Req", [](CProtocol& p) { return p.SendPRTDAllDBReq(7, 0); }, {0x30, 0x19, 0x07, 0x00}},
    };
    for (const RequestCase& c : cases) {
        // Each answered before the next, which would be refused otherwise.
        CheckRequests({c});
        // The shift binds tighter than the or, so the bytes 30 03 make 0x3003, and Answer then
        // dispatches 30 04 00 00.
        Answer(WORD(c.payload[0] << 8 | c.payload[1]));
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// With op 0x10 or 0x11 the payload shrinks to the two code bytes. Item and range are left out, as
// the station request shows: it is given the range 1 to 2 and sends just 30 03.
TEST_F(PrtdFixture, AnotherOpSendsTheCodeAloneAndStillOpensTheJob) {
    CheckRequests({
        {"451-13 All DB Req", [](CProtocol& p) { return p.SendPRTDAllDBReq(0, 0x10); }, {0x30, 0x19}},
    });
    // Drops the first print's payload, so that the empty list below speaks of the second print
    // alone.
    Clear();
    EXPECT_EQ(host.protocol.SendPRTDAllDBReq(0, 0), 0);
    EXPECT_TRUE(Sent().empty());
    // Dispatches 30 1A, which ends the job; without it the station request would be refused.
    Answer(0x3019);
    CheckRequests({
        {"451-2 STATION DB Req", [](CProtocol& p) { return p.SendPRTDStationDBReq(0, 0x11, 1, 2); }, {0x30, 0x03}},
    });
}

TEST_F(PrtdFixture, ASecondPrintBeforeAnyReplyIsRefusedWithTheTextAndSendsNothing) {
    // Print and not a bare send: the trace line of this first request must arrive before Clear, or
    // it would fail the check that a refused print is not traced.
    ASSERT_EQ(Print([](CProtocol& p) { return p.SendPRTDSysFeatDBReq(0, 0); }), 1);
    Clear();
    EXPECT_EQ(host.protocol.SendPRTDStationDBReq(0, 0, 100, 120), 0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), kBusyEnglish);
    // The low four bits of a box type hold its set of buttons; the icon bits lie above them and
    // are not compared.
    EXPECT_EQ(boxes.Records()[0].type & 0x0F, UINT(MB_OK));
    EXPECT_TRUE(TraceLines().empty()) << "a refused print is not traced";
    EXPECT_TRUE(host.mainWnd.messages.empty()) << "no lost line is reported";

    // With Korean chosen, the text is Korean.
    SetSabrelLanguage(kLanguageKorean);
    EXPECT_EQ(host.protocol.SendPRTDAllDBReq(0, 0), 0);
    // The language is chosen through a free function and not through the fixture, so it is put
    // back at once. The text checked next was recorded when the box was shown.
    SetSabrelLanguage(1);
    EXPECT_EQ(boxes.LastText(), "인쇄 작업이 아직 진행 중입니다. 끝난 뒤에 다시 시도하십시오.");

    // Any reply of the group ends the job.
    Answer(0x3007);
    Clear();
    EXPECT_EQ(host.protocol.SendPRTDStationDBReq(0, 0, 100, 120), 1);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(PrtdFixture, APrintThatWasNotSentLeavesNoJobOpen) {
    lan->sendResult = 0;
    Clear();
    // A failed send returns 0 just as a refusal does. What tells them apart is the lost-line
    // message below, and that the next print goes out without a box.
    EXPECT_EQ(host.protocol.SendPRTDLcrDBReq(0, 0), 0);
    ASSERT_TRUE(DrainPosted());
    ASSERT_EQ(host.mainWnd.messages.size(), 1u);
    EXPECT_EQ(host.mainWnd.messages[0].message, UINT(WM_PROTOCOL_LINE_LOST)) << "reported as any failed send";
    lan->sendResult = 1;
    Clear();
    EXPECT_EQ(host.protocol.SendPRTDLcrDBReq(0, 0), 1);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PrtdFixture, ANewLogOnOrAClosedLinkEndsTheJobWhoseAnswerWillNotCome) {
    ASSERT_EQ(host.protocol.SendPRTDAllDBReq(0, 0), 1);
    CByteArray keys{1, 2, 3, 4};
    ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
    // Goes out although the first print never had a reply, so the log-on ended that job. It opens
    // a new one, which closing the link has to end in turn.
    EXPECT_EQ(host.protocol.SendPRTDAllDBReq(0, 0), 1);

    host.Engine().GetLinkManager().Close(kLinkLan);
    auto link = std::make_unique<FakeLink>();
    // The link manager takes ownership of the link, so the plain pointer is fetched before the
    // move. Without it Clear and Sent would still look at the old link.
    lan = link.get();
    host.Engine().GetLinkManager().SetLink(kLinkLan, std::move(link));
    Clear();
    EXPECT_EQ(host.protocol.SendPRTDAllDBReq(0, 0), 1);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PrtdFixture, APrintReplyPostsOneWriteAnswerWithoutAnArrayAndIsTracedOnItsHeaderLine) {
    auto messages = Dispatch({0x30, 0x04, 0x01, 0x00});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, kAck);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].lParam, 0);
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[PROGRAM Number 451-2 RECEIVE]<<30  04  01  00  ");

    // Two records: two answers, the trace's bytes 15 to a line after the header's.
    messages = Dispatch({0x30, 0x1E, 0x00, 0x00, 0x30, 0x02, 0x00, 0x00, 0x30, 0x04, 0x00, 0x00, 0x30, 0x06, 0x00,
                         0x00, 0x30, 0x08, 0x00, 0x00});
    // Twenty bytes make five records of four bytes, and each posts its own answer.
    ASSERT_EQ(messages.size(), 5u);
    for (const PostedMessage& m : messages) {
        EXPECT_EQ(m.message, kAck);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.lParam, 0);
    }
    lines = TraceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[PROGRAM Number 451-15 RECEIVE]<<30  1e  00  00  30  02  00  00  30  04  00  00  30  06  00  ");
    EXPECT_EQ(lines[1], "00  30  08  00  00  ");
}

TEST_F(PrtdFixture, ShortAndUnknownRecordsStillEndTheJob) {
    struct Case {
        const char* name;
        Bytes payload;
        size_t answers;
        bool traced;
    };
    // A record needs four bytes to be traced, but a shorter one still posts its answer. After the
    // unknown code 0x3020 the record 30 04 is not reached, hence one answer and not two. In the
    // last row the whole record is traced and the short one adds the second answer.
    const Case cases[] = {
        {"three bytes: not traced", {0x30, 0x04, 0x01}, 1, false},
        {"two bytes", {0x30, 0x1A}, 1, false},
        {"unknown code: the walk ends after it", {0x30, 0x20, 0x00, 0x00, 0x30, 0x04, 0x00, 0x00}, 1, false},
        {"a request code", {0x30, 0x03, 0x00, 0x00}, 1, false},
        {"then a short one", {0x30, 0x02, 0x00, 0x00, 0x30, 0x04, 0x00}, 2, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Print([](CProtocol& p) { return p.SendPRTDOtherDBReq(0, 0); }), 1) << c.name;
        auto messages = Dispatch(c.payload);
        EXPECT_EQ(messages.size(), c.answers) << c.name;
        for (const PostedMessage& m : messages) EXPECT_EQ(m.message, kAck) << c.name;
        EXPECT_EQ(TraceLines().empty(), !c.traced) << c.name;
        // The print that proves the job has ended opens another one, so the Answer below must end
        // it before the next case.
        EXPECT_EQ(Print([](CProtocol& p) { return p.SendPRTDOtherDBReq(0, 0); }), 1) << c.name << ": the job is still open";
        Answer(0x3013);
    }
    EXPECT_EQ(boxes.Count(), 0);
}
}  // namespace
