// The station items' gateway methods against the simulated system, without a page:
// range reads, writes and their answers, the station number of the ISDN attributes.
#include "admin/CaldraSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimStnHandler.h"
#include "shell/CommunicatingDlg.h"

namespace {
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

std::vector<std::string> Texts(const platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> out;
    for (const auto& record : boxes.Records()) out.push_back(record.text.str());
    return out;
}

using GatewayStation = CaldraSessionFixture;

TEST_F(GatewayStation, ARangeReadGetsItsReplyAndTheWaitWindowClosesWithIt) {
    CByteArray none;
    RecordingPage* page = ReadIntoPage(2, 111, [&] { return app->RequestSTNAttribute1(0, 100, 110, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    ASSERT_EQ(page->replies.size(), 1u);
    // Item, status, the range, then the first station's 18 values.
    std::vector<DWORD> expected{0, 0, 100, 110};
    for (int row = 0; row < 18; ++row) expected.push_back(row == 9 ? 1 : 0);
    EXPECT_EQ(page->replies[0], expected);
}

TEST_F(GatewayStation, AWriteSetsEveryStationOfTheRangeAndReportsSuccess) {
    CByteArray values(std::vector<BYTE>(20, 1));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNAttribute2(kOperationWrite, 101, 103, values), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    SimItemStore& store = system.GroupStore<SimItemStore>();
    // A 2.2Ah system keeps the first 18 of them.
    std::vector<BYTE> kept(20, 1);
    kept[18] = kept[19] = 0;
    for (WORD station : {101, 102, 103}) EXPECT_EQ(store.Get({0x2205, 0, station}), kept) << station;
    EXPECT_EQ(store.Get({0x2205, 0, 104}), std::vector<BYTE>(20, 0)) << "beyond the range";
}

TEST_F(GatewayStation, AWriteAnsweredWithANonZeroResultFails) {
    CByteArray tooFew(std::vector<BYTE>{1, 0, 1});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestSTNAttribute3(kOperationWrite, 100, 110, tooFew), -1);
    PumpEvents();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kFailure});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

TEST_F(GatewayStation, ARequestThatCannotBeSentLeavesNothingPending) {
    app->m_protocol.Close();
    CByteArray none;
    CWordArray noWords;
    EXPECT_EQ(app->RequestSTNAttribute1(0, 100, 110, none), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(app->RequestSTNISDNStationAttribute(0, 100, 110, noWords), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(GatewayStation, TheIsdnStationNumberGoesAsDigitCodeNibbles) {
    const struct {
        WORD number;
        BYTE high, low;
    } cases[] = {{102, 0x01, 0xA2}, {0, 0x00, 0x0A}, {1020, 0x1A, 0x2A}, {12, 0x00, 0x12}, {9999, 0x99, 0x99}};
    for (const auto& c : cases) {
        boxes.Clear();
        std::vector<WORD> words(31, 0);
        words[11] = c.number;
        CWordArray values(words);
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        EXPECT_EQ(app->RequestSTNISDNStationAttribute(kOperationWrite, 100, 100, values), 0) << c.number;
        EXPECT_EQ(values[11], c.number) << "the caller's words are left as they were";
        const auto sent = Sent(0x2209);
        ASSERT_FALSE(sent.empty());
        ASSERT_EQ(sent.back().data.size(), 4u + 32u) << c.number;
        EXPECT_EQ(sent.back().data[4 + 11], c.high) << c.number;
        EXPECT_EQ(sent.back().data[4 + 12], c.low) << c.number;
    }
    // A read carries the range alone.
    CWordArray words(std::vector<WORD>(31, 7));
    RecordingPage* page = ReadIntoPage(2, 114, [&] { return app->RequestSTNISDNStationAttribute(0, 100, 100, words); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    EXPECT_EQ(Sent(0x2209).back().data, (std::vector<BYTE>{0, 100, 0, 100}));
}
}  // namespace
