// The request gateway against the simulated system: counts, wait windows and the
// answers to writes as the operator sees them.
#include "CaldraSessionFixture.h"
#include "resources/ResourceIds.h"
#include "shell/CommunicatingDlg.h"

namespace {

TEST_F(CaldraSessionFixture, TheVersionReplyPostedBySabrelReachesTheCurrentPage) {
    RecordingCategoryWindow* window = OpenCategory(1, 101);
    ASSERT_NE(window, nullptr);
    RecordingPage* page = window->Page(101);
    ASSERT_EQ(app->BeginRequest(), 1);
    app->m_replyBuffer.Assign(CDWordArray(std::vector<DWORD>{7, 7}));
    app->ReadReplyByte();
    ASSERT_EQ(app->RequestSysiMpbverL(), 0);
    EXPECT_EQ(app->GetPendingReplies(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !page->replies.empty(); })) << "the reply never reached the page";
    const std::string text = system.VersionText();
    EXPECT_EQ(page->replies.front(), std::vector<DWORD>(text.begin(), text.end()));
    EXPECT_EQ(page->cursorAtEntry.front(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(CaldraSessionFixture, ARequestThatCannotBeSentClearsTheCountAndFails) {
    app->m_protocol.Close();
    app->AddPendingReplies(2);
    EXPECT_EQ(app->RequestSysiMpbverL(), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(CaldraSessionFixture, ClosingTheMainWindowLogsOffAndClosesTheLink) {
    const size_t before = system.RequestCount();
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(AfxGetMainWnd(), nullptr) << "the main window is gone";
    EXPECT_EQ(app->m_protocol.IsConnected(), 0);
    ASSERT_TRUE(PumpUntil([&] { return system.RequestCount() > before; }, 3000)) << "no log-off reached the system";
    EXPECT_EQ(system.Requests().back(), (std::vector<BYTE>{0x20, 0x06}));
}

}  // namespace
