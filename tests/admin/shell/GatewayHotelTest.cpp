// The hotel gateway methods against the simulated hotel system, without a page: the bar
// product's method sends any operation but a read as a write, and waits only for a
// write's answer.
#include "admin/CaldraSessionFixture.h"
#include "core/SimHtlHandler.h"
#include "core/SimItemStore.h"
#include "shell/CommunicatingDlg.h"

namespace {
using Bytes = std::vector<BYTE>;
using SimHtlHandler::kBarProducts;

class GatewayHotel : public CaldraSessionFixture {
protected:
    GatewayHotel() : CaldraSessionFixture("VARO-M-Hotel") {}
};

TEST_F(GatewayHotel, ABarProductWithAnyOtherOperationGoesOutAsAWriteWithoutWaiting) {
    CByteArray product(Bytes{1, 'G', 'I', 'N'});
    // No wait window is expected: one would fail the script.
    EXPECT_EQ(app->RequestHtlBarProductName(5, 5, product), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kBarProducts).empty(); }));
    const SimRequest sent = Sent(kBarProducts).back();
    EXPECT_EQ(sent.item, 5);
    EXPECT_EQ(sent.op, kSimWrite);
    EXPECT_EQ(sent.data, (Bytes{1, 'G', 'I', 'N'}));
    ASSERT_TRUE(PumpUntil([&] { return app->GetPendingReplies() == 0; })) << "the answer never came";
    EXPECT_EQ(system.GroupStore<SimItemStore>().Get({kBarProducts, 5, 0}), (Bytes{1, 'G', 'I', 'N'}));

    // A write waits for its answer.
    CByteArray tea(Bytes{2, 'T', 'E', 'A'});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestHtlBarProductName(6, kOperationWrite, tea), 0);
    EXPECT_TRUE(dialogs.Pending().empty()) << "the write did not wait";
    EXPECT_EQ(Sent(kBarProducts).back().item, 6);
    EXPECT_EQ(Sent(kBarProducts).back().op, kSimWrite);
}
}  // namespace
