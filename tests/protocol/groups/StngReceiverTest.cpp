// Command group 0x25, the station groups: the bytes of the group state and general
// setting requests, and what each reply posts: the group state, a whole general reply
// of either layout, one in parts, and the answers to a write and to its parts.
#include "protocol/GroupFixture.h"

namespace {
// Used for data, with wParam 0, and for refusals, whose status, 2 or 3 here, becomes wParam.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Used for the answers to a general or attribute write: wParam is 0 for result 0 and 18 for any
// other. Group state write answers are traced but not posted.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using StngFixture = GroupFixture;

// A 0x2504 record: status, the group index, then the data bytes.
GroupFixture::Bytes General(BYTE status, WORD index, GroupFixture::Bytes data) {
    // The count covers item, status, the index word and the data, so six data bytes give 10 and a
    // record of 13 bytes. The item is fixed at 0, and the data start at byte 7.
    GroupFixture::Bytes record{0x25, 0x04, BYTE(data.size() + 4), 0x00, status, BYTE(index >> 8), BYTE(index)};
    record.insert(record.end(), data.begin(), data.end());
    return record;
}
}  // namespace

TEST_F(StngFixture, GroupStateAndGeneralRequestsAsTheSystemReadsThem) {
    CWordArray none;
    // None of these values may show up in a read, whose bytes must equal those for the empty list.
    CWordArray anyList{3, 1, 0x0101};
    // Four values give 2 * 4 + 2 = 10: two bytes for item and operation, two for the index, one
    // each for type and pick-up, and four for the two members.
    CWordArray hunt{3, 1, 0x0101, 0x0102};
    // The leading 7 selects the layout by bytes, so 5 and 6 are not widened to two bytes as
    // members are.
    CWordArray netNumber{7, 0, 5, 6};
    // A member below 256 still takes two bytes: 0x00C9 goes as 0x00, 0xC9. It is sent with
    // operations 0x11 and 0x1F to show that both parts of a split write have the layout of a whole
    // one.
    CWordArray wideMember{2, 0, 0x00C9};
    CheckRequests({
        {"190-1 StnG Grp Req", [](CProtocol& p) { return p.SendSTNGGroupStateReq(0, 0); }, {0x25, 0x01, 0x02, 0x00, 0x00}},
        {"190-1 StnG Grp Req", [](CProtocol& p) { return p.SendSTNGGroupStateReq(1, 0x10); },
         {0x25, 0x01, 0x02, 0x01, 0x10}},
        // A read is the group index alone, whatever list comes with it.
        {"190-2 StnG General Req", [&](CProtocol& p) { return p.SendSTNGGeneralSetReq(0, 0, 0x0020, anyList); },
         {0x25, 0x03, 0x04, 0x00, 0x00, 0x00, 0x20}},
        {"190-2 StnG General Req", [&](CProtocol& p) { return p.SendSTNGGeneralSetReq(0, 0, 0x0020, none); },
         {0x25, 0x03, 0x04, 0x00, 0x00, 0x00, 0x20}},
        // Type and pick-up as bytes, members as two bytes; length 2n + 2.
        {"190-2 StnG General Req", [&](CProtocol& p) { return p.SendSTNGGeneralSetReq(0, 0x10, 0x0003, hunt); },
         {0x25, 0x03, 10, 0x00, 0x10, 0x00, 0x03, 0x03, 0x01, 0x01, 0x01, 0x01, 0x02}},
        {"190-2 StnG General Req", [&](CProtocol& p) { return p.SendSTNGGeneralSetReq(0, 0x11, 0x0001, wideMember); },
         {0x25, 0x03, 8, 0x00, 0x11, 0x00, 0x01, 0x02, 0x00, 0x00, 0xC9}},
        {"190-2 StnG General Req", [&](CProtocol& p) { return p.SendSTNGGeneralSetReq(0, 0x1F, 0x0001, wideMember); },
         {0x25, 0x03, 8, 0x00, 0x1F, 0x00, 0x01, 0x02, 0x00, 0x00, 0xC9}},
        // A network voice-mail group: every value a byte, the length still 2n + 2.
        {"190-2 StnG General Req", [&](CProtocol& p) { return p.SendSTNGGeneralSetReq(0, 0x10, 0x0002, netNumber); },
         {0x25, 0x03, 10, 0x00, 0x10, 0x00, 0x02, 0x07, 0x00, 0x05, 0x06}},
    });
}

TEST_F(StngFixture, EachRecordIsJudgedByItsOwnStatus) {
    // The status is looked at before the data: the bytes 0x00, 0x00 mean type 0 and pick-up 0
    // under status 0x00, but result 0 under 0x10, 0x11 and 0x1F. In a data reply type 2 makes
    // 0x02, 0x01 the member 0x0201, while type 7 leaves '1', '2', '3' as three elements. The least
    // record is seven bytes, so count 3, which gives six, is skipped untraced.
    CheckReplies({
        {"group state", {0x25, 0x02, 0x05, 0x00, 0x00, 1, 0, 2}, kReply, 0, {0, 0, 1, 0, 2}, "190-1 RECEIVE"},
        {"group state refused", {0x25, 0x02, 0x02, 0x00, 0x03}, kReply, 3, {}, "190-1 RECEIVE"},
        {"group state write answer", {0x25, 0x02, 0x04, 0x00, 0x10, 0x00, 0x01}, 0, 0, {}, "190-1 RECEIVE"},
        {"group state write answer, no result", {0x25, 0x02, 0x02, 0x00, 0x10}, 0, 0, {}, "190-1 RECEIVE"},
        {"hunt group", General(0x00, 3, {0x02, 0x01, 0x02, 0x01, 0x02, 0x0A}), kReply, 0, {0, 0, 3, 2, 1, 0x0201, 0x020A},
         "190-2 RECEIVE"},
        {"no members", General(0x00, 4, {0x00, 0x00}), kReply, 0, {0, 0, 4, 0, 0}, "190-2 RECEIVE"},
        {"net number by bytes", General(0x00, 2, {0x07, 0x01, '1', '2', '3'}), kReply, 0, {0, 0, 2, 7, 1, '1', '2', '3'},
         "190-2 RECEIVE"},
        {"index alone", General(0x00, 9, {}), kReply, 0, {0, 0, 9}, "190-2 RECEIVE"},
        {"refused read", {0x25, 0x04, 0x04, 0x00, 0x02, 0x00, 0x00}, kReply, 2, {}, "190-2 RECEIVE"},
        {"written", General(0x10, 3, {0x00, 0x00}), kAck, 0, {}, "190-2 RECEIVE"},
        {"write refused", General(0x10, 3, {0x00, 0x01}), kAck, 18, {0, 0x10, 3, 1}, "190-2 RECEIVE"},
        // The parts of a split write are judged by their own result.
        {"first part taken", General(0x11, 3, {0x00, 0x00}), kAck, 0, {}, "190-2 RECEIVE"},
        {"first part refused", General(0x11, 3, {0x00, 0x01}), kAck, 18, {0, 0x11, 3, 1}, "190-2 RECEIVE"},
        {"last part refused", General(0x1F, 3, {0x00, 0x02}), kAck, 18, {0, 0x1F, 3, 2}, "190-2 RECEIVE"},
        {"last part taken", General(0x1F, 3, {0x00, 0x00}), kAck, 0, {}, "190-2 RECEIVE"},
        {"part answer without a result", General(0x11, 3, {}), 0, 0, {}, "190-2 RECEIVE"},
        {"other status", General(0x07, 3, {0x00, 0x00}), 0, 0, {}, "190-2 RECEIVE"},
        {"shorter than its least", {0x25, 0x04, 0x03, 0x00, 0x00, 0x00}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x25, 0x03, 0x04, 0x00, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
    });
}

TEST_F(StngFixture, AGeneralReplyInPartsPostsOneArrayOfEveryPartsMembers) {
    struct Case {
        const char* name;
        std::vector<GroupFixture::Bytes> parts;
        std::vector<DWORD> values;
    };
    // Only the first part has type and pick-up; the later ones go on with members right after the
    // index. The type must therefore be remembered: the second net number part starts with '3',
    // and judged by itself it would not be read by bytes. Its closing zero is data and stays in
    // the array.
    const std::vector<Case> cases = {
        {"hunt group in three parts",
         {General(0x01, 5, {0x01, 0x00, 0x02, 0x01, 0x02, 0x02}), General(0x01, 5, {0x02, 0x03}),
          General(0x0F, 5, {0x02, 0x04, 0x02, 0x05})},
         {0, 1, 5, 1, 0, 0x0201, 0x0202, 0x0203, 0x0204, 0x0205}},
        {"net number in two parts", {General(0x01, 2, {0x07, 0x00, '1', '2'}), General(0x0F, 2, {'3', 0x00})},
         {0, 1, 2, 7, 0, '1', '2', '3', 0}},
    };
    for (const Case& c : cases) {
        // Stops before the last part. Written as i + 1 < size, the test also holds for an empty
        // list, where size - 1 would wrap round.
        for (size_t i = 0; i + 1 < c.parts.size(); ++i)
            EXPECT_TRUE(Dispatch(c.parts[i]).empty()) << c.name << ": part " << i << " posts nothing";
        // The last part has status 0x0F and brings members of its own, so it both adds to the
        // array and releases it.
        auto whole = Dispatch(c.parts.back());
        ASSERT_EQ(whole.size(), 1u) << c.name;
        EXPECT_EQ(whole[0].message, kReply) << c.name;
        EXPECT_EQ(whole[0].wParam, 0u) << c.name;
        EXPECT_EQ(whole[0].Values(), c.values) << c.name;
    }
    // A last part with no reply open is the tail of a lost reply: dropped.
    EXPECT_TRUE(Dispatch(General(0x0F, 5, {0x02, 0x05})).empty());
    // A whole reply or a write answer while one is open passes alone; the open one goes on.
    EXPECT_TRUE(Dispatch(General(0x01, 5, {0x01, 0x00, 0x02, 0x01})).empty());
    // Index 6 differs from the open reply's 5, so any mixing of the two would show in the
    // elements.
    auto between = Dispatch(General(0x00, 6, {0x04, 0x00}));
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(between[0].Values(), (std::vector<DWORD>{0, 0, 6, 4, 0}));
    // A write answer posts its own message and must not close the open assembly.
    ASSERT_EQ(Dispatch(General(0x10, 6, {0x00, 0x00})).size(), 1u);
    auto last = Dispatch(General(0x0F, 5, {0x02, 0x02}));
    ASSERT_EQ(last.size(), 1u);
    // The head is still that of the first part, index 5 and type 1, with one member from each
    // part; nothing of group 6 has got in.
    EXPECT_EQ(last[0].Values(), (std::vector<DWORD>{0, 1, 5, 1, 0, 0x0201, 0x0202}));
}

TEST_F(StngFixture, AttributeRequestsCarryTheGroupIndexAndTheirValuesForEveryOperation) {
    CWordArray none;
    // Two values give 2 * 2 + 4 = 8. There is no byte-sized field here, so even 10 goes as 0x00,
    // 0x0A.
    CWordArray hunt{10, 0x00C9};
    CByteArray noBytes;
    CByteArray pickup{1, 0};
    // Stations and priorities alternate. Four values give 4 + 4 / 2 + 4 = 10, since each pair
    // takes three bytes: 0x0101 with 2 becomes 0x01, 0x01, 0x02.
    CWordArray priorities{0x0101, 2, 0x0102, 3};
    // The same hunt list goes out under the commands 0x05, 0x07 and 0x0D, which differ in the code
    // and the group index but not in the layout. An empty list leaves the head with count 4.
    CheckRequests({
        {"191 StnG C/T Grp Req", [&](CProtocol& p) { return p.SendSTNGCircularTerminalGroupReq(0, 0, 0x0003, none); },
         {0x25, 0x05, 0x04, 0x00, 0x00, 0x00, 0x03}},
        // 2n + 4, every value as two bytes.
        {"191 StnG C/T Grp Req", [&](CProtocol& p) { return p.SendSTNGCircularTerminalGroupReq(0, 0x10, 0x0003, hunt); },
         {0x25, 0x05, 0x08, 0x00, 0x10, 0x00, 0x03, 0x00, 0x0A, 0x00, 0xC9}},
        {"191-2-1 StnG UCD Grp Req", [&](CProtocol& p) { return p.SendSTNGUCDGroupAttributeReq(0, 0x10, 0x0004, hunt); },
         {0x25, 0x07, 0x08, 0x00, 0x10, 0x00, 0x04, 0x00, 0x0A, 0x00, 0xC9}},
        {"191-3 StnG Ring Grp Req", [&](CProtocol& p) { return p.SendSTNGRingGroupAttributeReq(0, 0, 0x0005, none); },
         {0x25, 0x09, 0x04, 0x00, 0x00, 0x00, 0x05}},
        {"191-5 StnG VM Grp Req", [&](CProtocol& p) { return p.SendSTNGVMGroupAttributeReq(0, 0x10, 0x0006, hunt); },
         {0x25, 0x0D, 0x08, 0x00, 0x10, 0x00, 0x06, 0x00, 0x0A, 0x00, 0xC9}},
        // n + 4, the bytes as they are.
        {"191-4 StnG Picup Grp Req", [&](CProtocol& p) { return p.SendSTNGPickupGroupAttributeReq(0, 0, 0x0007, noBytes); },
         {0x25, 0x0B, 0x04, 0x00, 0x00, 0x00, 0x07}},
        {"191-4 StnG Picup Grp Req", [&](CProtocol& p) { return p.SendSTNGPickupGroupAttributeReq(0, 0x10, 0x0007, pickup); },
         {0x25, 0x0B, 0x06, 0x00, 0x10, 0x00, 0x07, 0x01, 0x00}},
        // n + n/2 + 4: a station as two bytes, its priority as one.
        {"191-2-2 StnG UCD Grp priority Req",
         [&](CProtocol& p) { return p.SendSTNGUCDGroupAttriPriorityReq(0, 0x10, 0x0003, priorities); },
         {0x25, 0x0F, 10, 0x00, 0x10, 0x00, 0x03, 0x01, 0x01, 0x02, 0x01, 0x02, 0x03}},
        {"191-2-2 StnG UCD Grp priority Req",
         [&](CProtocol& p) { return p.SendSTNGUCDGroupAttriPriorityReq(0, 0, 0x0003, none); },
         {0x25, 0x0F, 0x04, 0x00, 0x00, 0x00, 0x03}},
    });
}

TEST_F(StngFixture, AnOddPriorityListHasNoLayoutAndIsNotSent) {
    // The third value is a station with no priority after it, so the list cannot be split into
    // pairs.
    CWordArray odd{0x0101, 2, 0x0102};
    Clear();
    // The whole list is turned down, not just its last value: the call returns 0, and the complete
    // first pair is not sent either.
    EXPECT_EQ(host.protocol.SendSTNGUCDGroupAttriPriorityReq(0, 0x10, 0x0003, odd), 0);
    EXPECT_TRUE(lan->FramePayloads().empty()) << "a station without its priority went out";
    const std::vector<CString> lines = TraceLines();
    // Asserted because the next line reads the first entry. The trace must hold this one line
    // alone, with the number of values that was passed.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[PROGRAM Number 191-2-2 StnG UCD Grp priority Req]==> not sent: 3 values, not pairs");
}

TEST_F(StngFixture, AttributeRepliesGiveTheGroupIndexThenTheirValues) {
    // Values start at byte 7 and take two bytes each, except in the pick-up reply, where 0x01,
    // 0x00 stays two elements; in the UCD reply the same bytes are the single value 0x0100.
    // Priorities come in threes, so count 12 leaves eight data bytes, which hold two triples; the
    // last two bytes are a station without its priority and are dropped. The elements then
    // alternate as in the list a request takes.
    CheckReplies({
        {"hunt group", {0x25, 0x06, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x02, 0x01}, kReply, 0,
         {0, 0, 1, 10, 0x0201}, "191-1 RECEIVE"},
        {"a byte short of a value", {0x25, 0x06, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x02}, kReply, 0,
         {0, 0, 1, 10}, "191-1 RECEIVE"},
        {"index alone", {0x25, 0x06, 0x04, 0x00, 0x00, 0x00, 0x01}, kReply, 0, {0, 0, 1}, "191-1 RECEIVE"},
        {"written", {0x25, 0x06, 0x06, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00}, kAck, 0, {}, "191-1 RECEIVE"},
        {"write refused", {0x25, 0x06, 0x06, 0x00, 0x10, 0x00, 0x01, 0x00, 0x01}, kAck, 18, {0, 0x10, 1, 1},
         "191-1 RECEIVE"},
        {"UCD", {0x25, 0x08, 0x06, 0x00, 0x00, 0x00, 0x03, 0x01, 0x00}, kReply, 0, {0, 0, 3, 0x0100}, "191-2-1 RECEIVE"},
        {"UCD refused", {0x25, 0x08, 0x04, 0x00, 0x02, 0x00, 0x03}, kReply, 2, {}, "191-2-1 RECEIVE"},
        {"ring", {0x25, 0x0A, 0x06, 0x00, 0x00, 0x00, 0x05, 0x1A, 0x0A}, kReply, 0, {0, 0, 5, 0x1A0A}, "191-3 RECEIVE"},
        {"ring write refused", {0x25, 0x0A, 0x06, 0x00, 0x10, 0x00, 0x05, 0x00, 0x01}, kAck, 18, {0, 0x10, 5, 1},
         "191-3 RECEIVE"},
        // The pick-up item: a byte each.
        {"pick-up", {0x25, 0x0C, 0x06, 0x00, 0x00, 0x00, 0x07, 0x01, 0x00}, kReply, 0, {0, 0, 7, 1, 0}, "191-4 RECEIVE"},
        {"pick-up written", {0x25, 0x0C, 0x06, 0x00, 0x10, 0x00, 0x07, 0x00, 0x00}, kAck, 0, {}, "191-4 RECEIVE"},
        {"pick-up write refused", {0x25, 0x0C, 0x06, 0x00, 0x10, 0x00, 0x07, 0x00, 0x01}, kAck, 18, {0, 0x10, 7, 1},
         "191-4 RECEIVE"},
        {"voice mail", {0x25, 0x0E, 0x08, 0x00, 0x00, 0x00, 0x06, 0x00, 0x05, 0x00, 0x0D}, kReply, 0, {0, 0, 6, 5, 13},
         "191-5 RECEIVE"},
        // Triples while all three bytes lie inside: the station, then its priority.
        {"priorities", {0x25, 0x10, 0x0A, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x05, 0x01, 0x03, 0x06}, kReply, 0,
         {0, 0, 3, 0x0102, 5, 0x0103, 6}, "191-2-2 RECEIVE"},
        {"priorities, a triple cut short",
         {0x25, 0x10, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x05, 0x01, 0x03, 0x06, 0x01, 0x04}, kReply, 0,
         {0, 0, 3, 0x0102, 5, 0x0103, 6}, "191-2-2 RECEIVE"},
        {"priorities written", {0x25, 0x10, 0x06, 0x00, 0x10, 0x00, 0x03, 0x00, 0x00}, kAck, 0, {}, "191-2-2 RECEIVE"},
        {"priorities refused", {0x25, 0x10, 0x06, 0x00, 0x10, 0x00, 0x03, 0x00, 0x01}, kAck, 18, {0, 0x10, 3, 1},
         "191-2-2 RECEIVE"},
        {"shorter than its least", {0x25, 0x0E, 0x03, 0x00, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}
