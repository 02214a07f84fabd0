// The request gateway against the simulated system: counts, wait windows and the
// answers to writes as the operator sees them.
#include "admin/CaldraSessionFixture.h"
#include "resources/ResourceIds.h"
#include "shell/CommunicatingDlg.h"

namespace {

// Exercises the request gateway and the main window together, following the pending count, the
// wait window and the message boxes through reads, writes and failed sends. A request adds the
// replies it expects, each answer takes one off, and the wait window should stay open until none
// is due. Writes block until answered, so their outcome can be checked on return, while reads and
// writes of other operations return early and need PumpUntil. The last tests check how many
// replies one read expects on different models.
TEST_F(CaldraSessionFixture, TheVersionReplyPostedBySabrelReachesTheCurrentPage) {
    RecordingCategoryWindow* window = OpenCategory(1, 101);
    ASSERT_NE(window, nullptr);
    RecordingPage* page = window->Page(101);
    // Opens the wait window but counts nothing yet; the count of 1 below comes from the version
    // request itself.
    ASSERT_EQ(app->BeginRequest(), 1);
    // Leaves old values in the reply buffer and moves its cursor off the start. The version reply
    // has to replace both, which is why the page checks for cursor 0 and for the version text
    // alone.
    app->GetReplyBuffer().Assign(CDWordArray(std::vector<DWORD>{7, 7}));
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
    // Two replies are already due, so a count of 0 afterwards shows that the failed send clears
    // everything, not just its own share.
    app->AddPendingReplies(2);
    EXPECT_EQ(app->RequestSysiMpbverL(), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(CaldraSessionFixture, TheDebugWindowCommandShowsAndHidesSabrelsTrace) {
    frame->Command(ID_DEBUG_WINDOW);
    EXPECT_EQ(app->m_protocol.IsOpenedTraceDlg(), 1);
    EXPECT_TRUE(frame->IsCommandChecked(ID_DEBUG_WINDOW));
    frame->Command(ID_DEBUG_WINDOW);
    EXPECT_EQ(app->m_protocol.IsOpenedTraceDlg(), 0);
    EXPECT_FALSE(frame->IsCommandChecked(ID_DEBUG_WINDOW));
}

TEST_F(CaldraSessionFixture, ClosingTheMainWindowLogsOffAndClosesTheLink) {
    // Logging on has already sent requests, so the log-off can only be recognised as one more than
    // this count.
    const size_t before = system.RequestCount();
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(AfxGetMainWnd(), nullptr) << "the main window is gone";
    EXPECT_EQ(app->m_protocol.IsConnected(), 0);
    // The window is gone when SendMessage returns, but the system takes in the log-off later, so
    // the events must be pumped before looking at the last request.
    ASSERT_TRUE(PumpUntil([&] { return system.RequestCount() > before; })) << "no log-off reached the system";
    EXPECT_EQ(system.Requests().back(), (std::vector<BYTE>{0x20, 0x06}));
}

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

std::vector<std::string> Texts(const platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> out;
    for (const auto& record : boxes.Records()) out.push_back(record.text.str());
    return out;
}

TEST_F(CaldraSessionFixture, AStationNumberWrittenIsAnsweredWithSuccess) {
    CWordArray values(std::vector<WORD>{4, 205});  // port index, plain number
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestPPIFlexNumberPlan(kOperationWrite, values), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_TRUE(frame->IsWindowEnabled());
    // The frame ends in two words, high byte first: 0, 4 for the port and 0, 205 for the number.
    EXPECT_EQ(SetupRequests().back(), (std::vector<BYTE>{0x21, 0x0B, 6, 0, 0x10, 0, 4, 0, 205}));
    EXPECT_EQ(StoredStationNumber(4), 205);
}

TEST_F(CaldraSessionFixture, AWriteTheSystemRefusesFailsWithItsMessage) {
    CWordArray values(std::vector<WORD>{9999, 205});  // no such port
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestPPIFlexNumberPlan(kOperationWrite, values), -1);
    // The call has already returned -1; pumping gives a stray success box the chance to appear
    // before the boxes are compared.
    PumpEvents();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kFailure}) << "and no success after it";
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

// A write of several frames, one of them refused: one failure, no success.
TEST_F(CaldraSessionFixture, ANetworkWriteWithARefusedPartFailsOnce) {
    // The second part has three bytes where the other addresses have four, which makes the system
    // refuse that one frame.
    CByteArray name(std::vector<BYTE>{'P', 'B', 'X'}), bad(std::vector<BYTE>{10, 0, 1}),
        gateway(std::vector<BYTE>{10, 0, 0, 1}), dns(std::vector<BYTE>{10, 0, 0, 2}),
        mask(std::vector<BYTE>{255, 0, 0, 0});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestPPINetworkSet(kOperationWrite, name, bad, gateway, dns, mask), -1);
    PumpEvents();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kFailure});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    // A refused part does not hold back the parts after it: all five frames go out, and their
    // answers are still gathered into one result.
    EXPECT_EQ(SetupRequests().size(), 5u) << "items 1 to 5, one frame each";
}

// While the replies of a read are due, a write could not wait for its answer: it is
// refused before anything is sent. A wait window nothing waits for is closed instead.
TEST_F(CaldraSessionFixture, AWriteWhileAWaitWindowIsOpen) {
    ASSERT_EQ(app->BeginRequest(), 1);
    // Stands in for a read under way: the window is open and one reply is due, though no request
    // was sent.
    app->AddPendingReplies(1);
    EXPECT_EQ(app->RequestPPINOPlanType(kOperationWrite, 2), -1);
    // Lets anything that was sent arrive first; otherwise the empty list below could just mean
    // that the test looked too early.
    Drain();
    EXPECT_TRUE(SetupRequests().empty()) << "the refused write reached the system";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kFailure});
    EXPECT_EQ(app->GetPendingReplies(), 1) << "the read's reply is still due";
    EXPECT_TRUE(app->IsWaitDialogOpen());

    boxes.Clear();
    // Sets the count to 0 but leaves the window open, so the next write has to close it before it
    // opens and waits in its own.
    app->ClearPendingReplies();  // the read's wait window outlived its replies
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestPPINOPlanType(kOperationWrite, 2), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(StoredPlanType(), 2);
}

TEST_F(CaldraSessionFixture, SetUpWritesOfAnotherOperationGoAsWritesWithoutWaiting) {
    // Operation 5 is neither a read nor a write. The frame carries 0x10 in its place, and the call
    // returns while its answer is still due, so the count is 1 here.
    EXPECT_EQ(app->RequestPPISlotAssignment(5, 3, 112, 2), 0);
    EXPECT_EQ(dialogs.Records().size(), 0u) << "no wait window";
    EXPECT_EQ(app->GetPendingReplies(), 1);
    ASSERT_TRUE(PumpUntil([&] { return app->GetPendingReplies() == 0; })) << "the answer was not counted";
    EXPECT_EQ(SetupRequests().back(), (std::vector<BYTE>{0x21, 0x03, 3, 0x10, 112, 2}));
}

TEST_F(CaldraSessionFixture, LogicalSlotsAreReadAsThreeGroupsAndAnEmptyWriteSendsNothing) {
    CByteArray none;
    RecordingPage* page = ReadIntoPage(1, 103, [&] { return app->RequestPPILogicSlotAssign(0, none, none, none); });
    ASSERT_NE(page, nullptr);
    // ReadIntoPage returns before the answers arrive, so all three are still due. They then come
    // in the order 2, 4, 8, the first value of each reply.
    EXPECT_EQ(app->GetPendingReplies(), 3);
    ASSERT_TRUE(PumpUntil([&] { return page->replies.size() == 3; }));
    EXPECT_EQ(page->replies[0].front(), 2u);
    EXPECT_EQ(page->replies[1].front(), 4u);
    EXPECT_EQ(page->replies[2].front(), 8u);
    EXPECT_FALSE(app->IsWaitDialogOpen());

    // The read above has already added its own requests, so the empty write is measured against
    // this count.
    const size_t before = SetupRequests().size();
    EXPECT_EQ(app->RequestPPILogicSlotAssign(kOperationWrite, none, none, none), 0)
        << "with nothing to write there is no answer to wait for";
    EXPECT_EQ(SetupRequests().size(), before);
    EXPECT_EQ(dialogs.Records().size(), 0u);
}

// A read answered by every rack slot or station port: the count by model, and the
// wait window open until the last answer.
TEST_F(CaldraSessionVaroS, TheSlotReadExpectsTwelveReplies) {
    // One call has to count all twelve replies up front; with fewer, the wait window would close
    // before the last slot had answered.
    RecordingPage* page = ReadIntoPage(1, 101, [&] { return app->RequestPPISlotAssignment(0, 1, 0, 0); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 12);
}

TEST_F(CaldraSessionFixture, TheSlotReadExpectsTwentySevenReplies) {
    RecordingPage* page = ReadIntoPage(1, 101, [&] { return app->RequestPPISlotAssignment(0, 1, 0, 0); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 27);
}

TEST_F(CaldraSessionVaroL, TheSlotReadExpectsFiftyFourReplies) {
    RecordingPage* page = ReadIntoPage(1, 101, [&] { return app->RequestPPISlotAssignment(0, 1, 0, 0); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 54);
}

TEST_F(CaldraSessionVaroL, TheStationNumberReadExpectsSixHundredReplies) {
    CWordArray none;
    // The empty array carries no port, and the single call is answered by 600 separate replies.
    RecordingPage* page = ReadIntoPage(1, 105, [&] { return app->RequestPPIFlexNumberPlan(0, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 600);
}

}  // namespace
