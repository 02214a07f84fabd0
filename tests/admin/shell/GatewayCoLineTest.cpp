// The CO line items' gateway methods against the simulated system, without a page:
// range reads, writes and their answers, attribute II on both sides of MPB "2.2Fb".
#include <string>

#include "admin/CaldraSessionFixture.h"
#include "core/SimColHandler.h"
#include "core/SimItemStore.h"
#include "shell/CommunicatingDlg.h"

namespace {
// Calls the gateway's CO line methods on a logged-on session and judges each one by its return
// code, the request the simulated system received, and what its store or the recording page then
// holds. A write opens a wait window, so dialogs.Expect has to come before the call, and the
// message boxes, pending count and window are checked after it. A read goes through ReadIntoPage,
// which hands back the page whose replies are compared.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

// Keeps the boxes in the order they were shown, so comparing with a one-element vector proves both
// the wording and that no second box appeared.
std::vector<std::string> Texts(const platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> out;
    for (const auto& record : boxes.Records()) out.push_back(record.text.str());
    return out;
}

using GatewayCoLine = CaldraSessionFixture;

// Logged on to a VARO-M whose MPB version is given, as the attribute II layout asks.
class GatewayCoLineVersion : public CaldraSessionFixture {
protected:
    GatewayCoLineVersion() : CaldraSessionFixture("VARO-M", false) {}
    void LogOnWith(const char* version) {
        std::string text = system.Model().VersionText();
        // Overwrites the last five characters, so the version must be five long, like "2.2Fb", to
        // keep the text's length. A text under five characters would wrap the position and make
        // replace throw.
        text.replace(text.size() - 5, 5, version);
        system.SetVersionText(text);
        LogOn();
    }
};

TEST_F(GatewayCoLine, ARangeReadGetsItsReplyAndTheWaitWindowClosesWithIt) {
    CByteArray none;
    RecordingPage* page = ReadIntoPage(3, 143, [&] { return app->RequestCOLISDNAttribute(0, 5, 9, none); });
    // One reply answers the whole range of five lines, not one per line.
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    ASSERT_EQ(page->replies.size(), 1u);
    // Item, status, the range, then the first line's ten values.
    EXPECT_EQ(page->replies[0], (std::vector<DWORD>{0, 0, 5, 9, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Sent(0x2309).back().item, 0);
}

TEST_F(GatewayCoLine, AWriteSetsEveryLineOfTheRangeAndReportsSuccess) {
    CByteArray values(std::vector<BYTE>{3, 1, 1, 1, 0, 1, 1, 0, 1, 4});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestCOLAttribute1(kOperationWrite, 11, 13, values), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    SimItemStore& store = system.GroupStore<SimItemStore>();
    for (WORD line : {11, 12, 13}) EXPECT_EQ(store.Get({0x2305, 0, line}), values.vec()) << line;
    EXPECT_EQ(store.Get({0x2305, 0, 14}), (std::vector<BYTE>{15, 4, 0, 1, 0, 1, 0, 1, 0, 2})) << "line 14 keeps its own";
}

TEST_F(GatewayCoLine, AWriteAnsweredWithANonZeroResultFails) {
    CByteArray tooFew(std::vector<BYTE>{1, 0, 1});
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestCOLISDNAttribute(kOperationWrite, 1, 4, tooFew), -1);
    // Runs whatever is still queued, so a late success box would show up in the list below.
    PumpEvents();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kFailure});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

TEST_F(GatewayCoLine, ARequestThatCannotBeSentLeavesNothingPending) {
    app->m_protocol.Close();
    CByteArray none;
    CWordArray noWords;
    EXPECT_EQ(app->RequestCOLAttribute1(0, 1, 4, none), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    // The count is shared by both requests, so it is checked after each one.
    EXPECT_EQ(app->RequestCOLAttribute2(0, 1, 4, noWords), -1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

TEST_F(GatewayCoLineVersion, AttributeIIFromTwoTwoFbTakesFourteenWordsThenTheName) {
    LogOnWith("2.2Fb");
    // A fatal assertion inside LogOnWith leaves only that helper; this check is what stops the
    // test.
    ASSERT_FALSE(HasFatalFailure());
    // The word values, then the name "CO 7" one value per character.
    std::vector<WORD> values{1, 2, 0, 300, 1, 1, 0, 1, 0, 1, 40, 41, 1, 500, 'C', 'O', ' ', '7'};
    CWordArray written(values);
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestCOLAttribute2(kOperationWrite, 20, 21, written), 0);
    // Two range words make 4 bytes, fourteen value words 28, and the name "CO 7" one byte per
    // character, 4.
    EXPECT_EQ(Sent(0x2307).back().data.size(), 4u + 28u + 4u);
    CWordArray none;
    RecordingPage* page = ReadIntoPage(3, 142, [&] { return app->RequestCOLAttribute2(0, 21, 21, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    std::vector<DWORD> expected{0, 0, 21, 21};
    expected.insert(expected.end(), values.begin(), values.end());
    EXPECT_EQ(page->replies.at(0), expected);
}

TEST_F(GatewayCoLineVersion, AttributeIIBelowTwoTwoFbTakesThirteenWords) {
    LogOnWith("2.2Ah");
    ASSERT_FALSE(HasFatalFailure());
    std::vector<WORD> values{1, 2, 0, 300, 1, 1, 0, 1, 0, 1, 40, 41, 1, 'A', 'B'};
    CWordArray written(values);
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->RequestCOLAttribute2(kOperationWrite, 20, 20, written), 0);
    // Without the fourteenth word, 500 in the test above, the values take 26 bytes and the name
    // "AB" starts right after them: 4 + 26 + 2 = 32.
    EXPECT_EQ(Sent(0x2307).back().data.size(), 4u + 26u + 2u);
    CWordArray none;
    RecordingPage* page = ReadIntoPage(3, 142, [&] { return app->RequestCOLAttribute2(0, 20, 20, none); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    std::vector<DWORD> expected{0, 0, 20, 20};
    expected.insert(expected.end(), values.begin(), values.end());
    EXPECT_EQ(page->replies.at(0), expected);
}
}  // namespace

namespace {
TEST_F(GatewayCoLine, ServiceTypeSendsItemZeroAndTheSubAttributesTheirItem) {
    RecordingPage* page = ReadIntoPage(3, 140, [&] { return app->RequestCOLSVCType(0, 1, 8, 0); });
    ExpectEveryReplyWithTheWaitUntilTheLast(page, 1);
    ASSERT_EQ(page->replies.size(), 1u);
    EXPECT_EQ(page->replies[0], (std::vector<DWORD>{0, 0, 1, 8, 0}));
    EXPECT_EQ(Sent(0x2301).back().item, 0);

    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    CByteArray tie(std::vector<BYTE>{4});
    EXPECT_EQ(app->RequestCOLSVCSubAtt(kOperationWrite, 2, 3, 5, tie), 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{kSuccess});
    EXPECT_EQ(Sent(0x2303).back().item, 5);
    EXPECT_EQ(system.GroupStore<SimItemStore>().Get({0x2303, 5, 3}), std::vector<BYTE>{4});
}
}  // namespace
