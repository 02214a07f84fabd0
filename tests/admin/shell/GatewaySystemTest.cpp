// The system item gateway against the simulated system, without a page: the linked pair
// read expects one reply per station of the model, and unequal pair lists are refused
// before anything leaves.
#include "admin/CaldraSessionFixture.h"
#include "resources/ResourceIds.h"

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
