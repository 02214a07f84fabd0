// Command group 0x2F: the initialisation request and its reply, which carries the
// system's result in wParam beside its array.
#include "protocol/GroupFixture.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;

using InitFixture = GroupFixture;
}  // namespace

TEST_F(InitFixture, TheRequestIsItemAndOperationWithoutALengthLabelledByTheItem) {
    CheckRequests({
        {"450-15 INIT Req", [](CProtocol& p) { return p.SendINITReq(15, 0); }, {0x2F, 0x01, 0x0F, 0x00}},
        {"450-4 INIT Req", [](CProtocol& p) { return p.SendINITReq(4, 0); }, {0x2F, 0x01, 0x04, 0x00}},
        // The op goes as given, and nothing follows it.
        {"450-200 INIT Req", [](CProtocol& p) { return p.SendINITReq(200, 0x10); }, {0x2F, 0x01, 0xC8, 0x10}},
    });
}

TEST_F(InitFixture, TheReplyPostsItsResultAsWParamWithTheArrayWhateverTheResult) {
    CheckReplies({
        {"refused", {0x2F, 0x02, 0x0F, 0x00, 0x01}, kReply, 1, {15, 1}, "450-15 RECEIVE"},
        {"done", {0x2F, 0x02, 0x04, 0x00, 0x00}, kReply, 0, {4, 0}, "450-4 RECEIVE"},
        {"a 16-bit result", {0x2F, 0x02, 0x11, 0x12, 0x34}, kReply, 0x1234, {17, 0x1234}, "450-17 RECEIVE"},
        // The console's answer has this wParam too; the array tells them apart.
        {"result 48", {0x2F, 0x02, 0x02, 0x00, 0x30}, kReply, kConsoleAnswer, {2, 48}, "450-2 RECEIVE"},
        {"four bytes", {0x2F, 0x02, 0x0F, 0x00}, 0, 0, {}, nullptr},
        {"not a reply code", {0x2F, 0x01, 0x0F, 0x00, 0x01}, 0, 0, {}, nullptr},
    });
}

TEST_F(InitFixture, RecordsOfOnePayloadAreFiveBytesEachAndAShortOneEndsTheWalk) {
    auto messages = Dispatch({0x2F, 0x02, 0x01, 0x00, 0x00, 0x2F, 0x02, 0x03, 0x00, 0x01});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{1, 0}));
    EXPECT_EQ(messages[1].wParam, 1u);
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{3, 1}));

    messages = Dispatch({0x2F, 0x02, 0x01, 0x00, 0x00, 0x2F, 0x02, 0x03, 0x00});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{1, 0}));
    auto lines = TraceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[PROGRAM Number 450-1 RECEIVE]<<") << "the short record is not traced";
    for (const CString& line : lines) EXPECT_EQ(line.Find("450-3"), -1);
}
