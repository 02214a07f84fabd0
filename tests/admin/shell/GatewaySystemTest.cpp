// The system gateway's requests of several frames, without a page: the serial ports
// read and written a frame per port against the simulated system, lists that do not
// match the ports refused, and what a frame that cannot be sent leaves expected (for the
// set-up items that send several frames as well).
#include <functional>
#include <memory>

#include "admin/CaldraSessionFixture.h"
#include "engine/ProtocolEngine.h"
#include "protocol/FakeLink.h"
#include "resources/ResourceIds.h"
#include "shell/CommunicatingDlg.h"

namespace {
using Bytes = std::vector<BYTE>;
constexpr WORD kRs232 = 0x241F;
constexpr const char* kSuccess = "Update VARO System successfully";

CByteArray Ports(Bytes ports) { return CByteArray(ports); }

TEST_F(CaldraSessionFixture, TheSerialPortsAreReadAFramePerPortAndWrittenWithOneWait) {
    const CByteArray none;
    RecordingPage* page = ReadIntoPage(4, 174, [&] {
        return app->RequestSYSRS232Set(0, Ports({1, 2, 3, 4, 5}), none, none, none, none);
    });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 5);
    const std::vector<SimRequest> reads = Sent(kRs232);
    ASSERT_EQ(reads.size(), 5u);
    for (size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].item, i + 1) << "the port is the item";
        EXPECT_EQ(reads[i].op, 0);
        EXPECT_EQ(reads[i].data, (Bytes{0, 0, 0, 0})) << "a read carries four zero bytes";
        EXPECT_EQ(page->replies.at(i).front(), i + 1) << "answered port by port";
    }

    // Two ports, two frames, one wait after the last.
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSYSRS232Set(kOperationWrite, Ports({2, 4}), Ports({9, 5}), Ports({1, 1}), Ports({0, 1}),
                                      Ports({66, 60})),
              0);
    Drain();
    EXPECT_TRUE(dialogs.Pending().empty());
    EXPECT_EQ(dialogs.Records().size(), 1u) << "one wait for both frames";
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    ASSERT_EQ(WritesOf(kRs232), 2u);
    EXPECT_EQ(Stored().Get({kRs232, 2, 0}), (Bytes{9, 1, 0, 66}));
    EXPECT_EQ(Stored().Get({kRs232, 4, 0}), (Bytes{5, 1, 1, 60}));
}

TEST_F(CaldraSessionFixture, SerialPortListsOfAnotherLengthThanThePortsSendNothing) {
    const CByteArray two = Ports({5, 5});
    const CByteArray one = Ports({1});
    // One list short, then one too long, each in every place.
    for (int shortList = 0; shortList < 8; ++shortList) {
        SCOPED_TRACE(shortList);
        const CByteArray& odd = shortList < 4 ? one : Ports({1, 1, 1});
        const int at = shortList % 4;
        EXPECT_EQ(app->RequestSYSRS232Set(kOperationWrite, two, at == 0 ? odd : two, at == 1 ? odd : two,
                                          at == 2 ? odd : two, at == 3 ? odd : two),
                  -1);
    }
    EXPECT_TRUE(Sent(kRs232).empty()) << "a frame left with a list that does not fit";
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_TRUE(dialogs.Records().empty());
}

// No log-on: a link in place of the LAN's takes the frames and refuses the third.
class GatewayFrames : public CaldraSessionFixture {
protected:
    GatewayFrames() : CaldraSessionFixture("VARO-M", false) {}
    FakeLink* LinkRefusingFrame(size_t refused) {
        auto link = std::make_unique<FakeLink>();
        link->connected = 1;
        FakeLink* fake = link.get();
        fake->onSend = [fake, refused](const BYTE*, int) { fake->sendResult = fake->writes.size() >= refused ? 0 : 1; };
        CProtocolEngine::Get()->GetLinkManager().SetLink(kLinkLan, std::move(link));
        return fake;
    }
};

TEST_F(GatewayFrames, AFrameThatCannotBeSentTakesBackItsReplyAndThoseAfterIt) {
    CByteArray none, five = Ports({1, 2, 3, 4, 5}), bytes = Ports({1, 1, 1, 1, 1});
    struct Case {
        const char* name;
        std::function<int()> request;
    };
    const Case cases[] = {
        {"serial ports, read", [&] { return app->RequestSYSRS232Set(0, five, none, none, none, none); }},
        {"serial ports, write of another operation",
         [&] { return app->RequestSYSRS232Set(0x11, five, bytes, bytes, bytes, bytes); }},
        {"network settings, read", [&] { return app->RequestPPINetworkSet(0, none, none, none, none, none); }},
        {"network settings, write of another operation",
         [&] { return app->RequestPPINetworkSet(0x11, bytes, bytes, bytes, bytes, bytes); }},
        {"logical slots, read", [&] { return app->RequestPPILogicSlotAssign(0, none, none, none); }},
        {"logical slots, write of another operation",
         [&] { return app->RequestPPILogicSlotAssign(0x11, bytes, bytes, bytes); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLink* link = LinkRefusingFrame(3);
        app->ClearPendingReplies();
        EXPECT_EQ(c.request(), -1);
        EXPECT_EQ(app->GetPendingReplies(), 2) << "the answers of the two frames sent are still due";
        EXPECT_EQ(link->writes.size(), 3u) << "nothing is sent after the refused frame";
        Drain();
    }
    app->ClearPendingReplies();
}
// A contact or an access code that cannot be sent leaves no reply expected for the
// watchdog to wait on.
TEST_F(GatewayFrames, AContactOrAccessCodeThatCannotBeSentClearsTheCount) {
    CByteArray code{1, 2};
    const std::pair<const char*, std::function<int()>> requests[] = {
        {"contact", [&] { return app->RequestSYSExtCtrlContact(0, 3, 0, 0); }},
        {"access code", [&] { return app->RequestSYSPBXAccessCode(0, 2, code); }},
    };
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        FakeLink* link = LinkRefusingFrame(1);
        app->AddPendingReplies(1);
        EXPECT_EQ(request(), -1);
        EXPECT_EQ(app->GetPendingReplies(), 0);
        EXPECT_EQ(link->writes.size(), 1u);
        Drain();
    }
}
}  // namespace

namespace {
constexpr WORD kLinkedPairs = 0x2429;

struct PairReplies {
    const char* model;
    int replies;
};
class GatewayLinkedPairs : public CaldraSessionFixture, public ::testing::WithParamInterface<PairReplies> {
protected:
    GatewayLinkedPairs() : CaldraSessionFixture(GetParam().model) {}
};
}  // namespace

// The count by model, and the wait window open until the last answer.
TEST_P(GatewayLinkedPairs, TheReadExpectsOneReplyPerStation) {
    const CWordArray none;
    RecordingPage* page = ReadIntoPage(4, 179, [&] { return app->RequestSYSLnkStnPairTable(0, none, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Models, GatewayLinkedPairs,
                         ::testing::Values(PairReplies{"VARO-S", 128}, PairReplies{"VARO-M", 300},
                                           PairReplies{"VARO-L", 600}),
                         [](const auto& info) { return std::to_string(info.param.replies); });

TEST_F(CaldraSessionFixture, UnequalPairListsSendNothingAndKeepTheCount) {
    app->AddPendingReplies(2);
    const CWordArray masters{201, 203}, slaves{202};
    EXPECT_EQ(app->RequestSYSLnkStnPairTable(kOperationWrite, masters, slaves), -1);
    EXPECT_EQ(app->GetPendingReplies(), 2) << "the count changed";
    EXPECT_TRUE(Sent(kLinkedPairs).empty()) << "a pair without its slave went out";
    EXPECT_FALSE(app->IsWaitDialogOpen());
    app->ClearPendingReplies();

    // Lists of one length: one pair each, one answer awaited.
    const CWordArray master{201}, slave{202};
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSYSLnkStnPairTable(kOperationWrite, master, slave), 0);
    ASSERT_EQ(Sent(kLinkedPairs).size(), 1u);
    EXPECT_EQ(Sent(kLinkedPairs)[0].data, (std::vector<BYTE>{0x00, 0xC9, 0x00, 0xCA}));
}

TEST_F(CaldraSessionFixture, CiduMethodsCountTheirAnswersAndSendOnlyTheirOperations) {
    constexpr WORD kCiduBasic = 0x242F, kCiduMap = 0x2431;
    CByteArray bytes{1, 0, 1};
    CWordArray words{1, 2};
    // Operations the methods do not have send nothing and leave the count.
    EXPECT_EQ(app->RequestSysDCiduBasic(0, 0x11, bytes), 0);
    EXPECT_EQ(app->RequestSysDCiduAttri(1, 0x12, words), 0);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_TRUE(Sent(kCiduBasic).empty());
    EXPECT_TRUE(Sent(kCiduMap).empty());

    // A read sends item 0 whatever it is given; a write of the attributes does not wait;
    // a first map part goes on at once, one answer expected for each.
    EXPECT_EQ(app->RequestSysDCiduBasic(5, kOperationRead, bytes), 0);
    EXPECT_EQ(app->RequestSysDCiduBasic(0, kOperationWrite, bytes), 0);
    EXPECT_EQ(app->RequestSysDCiduAttri(1, kOperationSplitPart, words), 0);
    EXPECT_EQ(app->GetPendingReplies(), 3);
    EXPECT_FALSE(app->IsWaitDialogOpen()) << "none of them waits";
    ASSERT_TRUE(PumpUntil([&] { return Sent(kCiduBasic).size() == 2u && Sent(kCiduMap).size() == 1u; }));
    EXPECT_EQ(Sent(kCiduBasic)[0].item, 0);
    EXPECT_EQ(Sent(kCiduMap)[0].item, 1);
    EXPECT_EQ(Sent(kCiduMap)[0].data, (std::vector<BYTE>{0, 1, 0, 2}));
    ASSERT_TRUE(PumpUntil([&] { return app->GetPendingReplies() == 0; })) << "an answer was not counted";
}
