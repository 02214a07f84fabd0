// The answers to a write as the operator sees them: the modal wait ends with the last
// answer, one message says how it went, and the count is left at 0.
#include <string>

#include "admin/CaldraAppFixture.h"
#include "resources/ResourceIds.h"
#include "ui/ScriptedDialogs.h"

namespace {

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

class WriteAnswerTest : public CaldraAppFixture {
protected:
    void TearDown() override {
        g_quietUpdate = 0;
        CaldraAppFixture::TearDown();
    }
    // Posts the answers as Sabrel would: 0 for success, 18 with the system's result otherwise.
    void PostAnswers(const std::vector<WPARAM>& answers) {
        for (WPARAM answer : answers) {
            if (answer == 0) {
                ::PostMessage(frame->GetSafeHwnd(), WM_PROTOCOL_WRITE_ACK, 0, 0);
                continue;
            }
            auto result = std::make_unique<CReplyArray>();
            result->AddByte(0, 5);
            result->AddByte(1, 0x10);
            result->AddWord(2, 1);
            PostOwnedMessage(frame->GetSafeHwnd(), WM_PROTOCOL_WRITE_ACK, answer, std::move(result));
        }
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& record : boxes.Records()) out.push_back(record.text.str());
        return out;
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(WriteAnswerTest, TheLastAnswerEndsTheWaitWithOneVerdict) {
    struct Case {
        const char* name;
        int expected;
        std::vector<WPARAM> answers;
        bool quiet;
        int waitResult;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"accepted", 1, {0}, false, 1, {kSuccess}},
        {"refused", 1, {kWriteRefused}, false, 0, {kFailure}},
        {"accepted in several steps", 1, {0}, true, 1, {}},
        {"two parts accepted", 2, {0, 0}, false, 1, {kSuccess}},
        // One refused part fails the write: no success is announced after the failure.
        {"first part refused", 2, {kWriteRefused, 0}, false, 0, {kFailure}},
        {"last part refused", 2, {0, kWriteRefused}, false, 0, {kFailure}},
        // A second answer to one write is announced again, and leaves no count below 0.
        {"answered twice", 1, {0, 0}, false, 1, {kSuccess, kSuccess}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        g_quietUpdate = c.quiet ? 1 : 0;
        app->AddPendingReplies(c.expected);
        PostAnswers(c.answers);
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        EXPECT_EQ(app->WaitForReplies(), c.waitResult);
        PumpEvents();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(app->GetPendingReplies(), 0);
        EXPECT_FALSE(app->IsWaitDialogOpen());
    }
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);
}

// A modal wait that a refusal or a lost line closes ends as not answered.
TEST_F(WriteAnswerTest, ClosingTheModalWaitFailsTheWrite) {
    app->AddPendingReplies(1);
    PostReply(3, {}, false);
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    EXPECT_EQ(app->WaitForReplies(), 0);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen());
}

TEST_F(WriteAnswerTest, EndingAModelessWaitClosesItAndFreesTheMainWindow) {
    ASSERT_EQ(app->ShowWaitDialog(), 1);
    EXPECT_EQ(app->ShowWaitDialog(), 0) << "one wait window at a time";
    EXPECT_EQ(app->WaitForReplies(), 0) << "no modal wait while one is open";
    EXPECT_FALSE(frame->IsWindowEnabled());
    app->EndWaitCancel();
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_TRUE(frame->IsWindowEnabled());
}

}  // namespace
