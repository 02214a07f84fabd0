// Command group 0x27, the system timers: every request's bytes and label by operation,
// and what each reply record posts.
#include "protocol/GroupFixture.h"

namespace {
// Data and refused reads both arrive under this message, told apart by wParam: 0 for data,
// otherwise the refusing status itself, such as 4.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Answers to a write arrive under this one. wParam is 0 when the record's 16-bit result is zero
// and 18 when it is not.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using SysTimerFixture = GroupFixture;

// The reply code is not stored, since it is the request code plus one: 0x2701 is answered by
// 0x2702. The sender is a member pointer, which lets one loop run the same cases for every row.
struct TimerItem {
    WORD code;
    const char* label;
    int (CProtocol::*send)(BYTE item, BYTE op, CWordArray& values);
    const char* replyLabel;
};
const TimerItem kTimerItems[] = {
    {0x2701, "180 SysT Timer1 Req", &CProtocol::SendSYSTTimer1Req, "180 RECEIVE"},
    {0x2703, "181 SysT Timer2 Req", &CProtocol::SendSYSTTimer2Req, "181 RECEIVE"},
    {0x2705, "182 SysT Timer3 Req", &CProtocol::SendSYSTTimer3Req, "182 RECEIVE"},
};
}  // namespace

TEST_F(SysTimerFixture, TheExamplesOfTheGroup) {
    // 0x012C leaves high byte first, as 01 2C. The count 0x06 in the expected bytes covers the
    // item, the operation and two words of two bytes.
    CWordArray timers{0x0005, 0x012C};
    CheckRequests({
        {"181 SysT Timer2 Req", [&](CProtocol& p) { return p.SendSYSTTimer2Req(0, 0x10, timers); },
         {0x27, 0x03, 0x06, 0x00, 0x10, 0x00, 0x05, 0x01, 0x2C}},
    });
    // The count 0x08 covers item, status and three words. The last word, 01 00, must come back as
    // 256; read low byte first it would be 1.
    CheckReplies({
        {"180 data", {0x27, 0x02, 0x08, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x14, 0x01, 0x00}, kReply, 0, {0, 0, 10, 20, 256},
         "180 RECEIVE"},
        {"181 refused", {0x27, 0x04, 0x02, 0x00, 0x04}, kReply, 4, {}, "181 RECEIVE"},
    });
    // Two 0x2706 records in one payload, each judged by its own status.
    auto messages = Dispatch({0x27, 0x06, 0x04, 0x00, 0x00, 0x00, 0x3C,  // data: 60
                              0x27, 0x06, 0x02, 0x00, 0x03});            // refused
    // The elements are indexed below, so a wrong number of messages has to end the test here.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 60}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
}

TEST_F(SysTimerFixture, EveryItemSendsItsValuesAsWordsForEveryOperation) {
    CWordArray none;
    // The zero in the middle must go out like any other value and not end the list. Three words
    // with item and operation give the count 0x08; the empty array gives 0x02.
    CWordArray values{0x003F, 0x0000, 0x1234};
    for (const TimerItem& item : kTimerItems) {
        SCOPED_TRACE(item.label);
        const BYTE hi = HIBYTE(item.code), lo = LOBYTE(item.code);
        CheckRequests({
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x00, none); }, {hi, lo, 0x02, 0x00, 0x00}},
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x10, values); },
             {hi, lo, 0x08, 0x00, 0x10, 0x00, 0x3F, 0x00, 0x00, 0x12, 0x34}},
            // The record's shape holds for any operation and item.
            {item.label, [&](CProtocol& p) { return (p.*item.send)(2, 0x11, values); },
             {hi, lo, 0x08, 0x02, 0x11, 0x00, 0x3F, 0x00, 0x00, 0x12, 0x34}},
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x1F, none); }, {hi, lo, 0x02, 0x00, 0x1F}},
        });
    }
}

TEST_F(SysTimerFixture, EachRecordIsJudgedByItsOwnStatus) {
    for (const TimerItem& item : kTimerItems) {
        SCOPED_TRACE(item.replyLabel);
        const BYTE hi = HIBYTE(item.code), lo = BYTE(LOBYTE(item.code) + 1);
        // The last field is the expected trace label: a readable record with an unhandled status
        // posts nothing yet is traced, while nullptr stands for no trace. The write result is
        // judged as a whole word: 01 00 is 256, nonzero although its low byte is zero, so it gives
        // 18 and posts item, status and 256.
        CheckReplies({
            {"data", {hi, lo, 0x06, 0x00, 0x00, 0x00, 0x3F, 0x01, 0xF4}, kReply, 0, {0, 0, 63, 500}, item.replyLabel},
            {"no data", {hi, lo, 0x02, 0x00, 0x00}, kReply, 0, {0, 0}, item.replyLabel},
            // A value cut by the record's end is not taken.
            {"odd data", {hi, lo, 0x05, 0x00, 0x00, 0x00, 0x07, 0x09}, kReply, 0, {0, 0, 7}, item.replyLabel},
            {"refusal 2", {hi, lo, 0x02, 0x00, 0x02}, kReply, 2, {}, item.replyLabel},
            {"refusal 5", {hi, lo, 0x02, 0x00, 0x05}, kReply, 5, {}, item.replyLabel},
            {"written", {hi, lo, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, item.replyLabel},
            {"write refused", {hi, lo, 0x04, 0x00, 0x10, 0x01, 0x00}, kAck, 18, {0, 0x10, 0x100}, item.replyLabel},
            {"status 1 is no part here", {hi, lo, 0x04, 0x00, 0x01, 0x00, 0x05}, 0, 0, {}, item.replyLabel},
            {"other status", {hi, lo, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, item.replyLabel},
            // Records that cannot be read are skipped untraced.
            {"shorter than its count", {hi, lo, 0x0A, 0x00, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
            {"count below item and status", {hi, lo, 0x01, 0x00}, 0, 0, {}, nullptr},
            {"write answer ending before its result", {hi, lo, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
            {"no count", {hi, lo}, 0, 0, {}, nullptr},
        });
    }
    // Neither code depends on an item, so both stand outside the loop. The replies handled here
    // are 0x2702, 0x2704 and 0x2706.
    CheckReplies({
        {"a request code", {0x27, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
        {"not a code of the group", {0x27, 0x08, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

TEST_F(SysTimerFixture, RecordsOfOnePayloadPostOneByOne) {
    // A timer table read, a skipped record, then a write answer: the walk goes on past
    // each record's declared length.
    auto messages = Dispatch({0x27, 0x02, 0x04, 0x00, 0x00, 0x00, 0x1E,  // 30
                              0x27, 0x04, 0x01, 0x00,                    // skipped: no status
                              0x27, 0x06, 0x04, 0x00, 0x10, 0x00, 0x00});
    // Each record takes three bytes more than its count: 3 + 4 = 7 for the first and 3 + 1 = 4 for
    // the second, so the write answer is found at offset 11.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 30}));
    EXPECT_EQ(messages[1].message, kAck);
    EXPECT_EQ(messages[1].wParam, 0u);
}
