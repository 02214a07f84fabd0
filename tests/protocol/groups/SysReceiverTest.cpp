// Command group 0x24: the requests' bytes and labels, and what each reply record makes
// the receiver post.
#include "protocol/GroupFixture.h"

#include <string>

#include "engine/MpbVersion.h"

namespace {
// Posted for a record read as data or as a refusal. In the cases here wParam 0 goes with an array
// in lParam that begins with the item and the status, while a refused record puts its status (2 to
// 5) in wParam and leaves lParam 0.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Posted for the answer to a write. A result of 0 gives wParam 0 and no array. Any other result
// tested gives wParam 18, whatever its number, with an array that begins with the item and the
// write status and ends with the result itself, so the cause has to be read from the array.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using SysFixture = GroupFixture;
using Bytes = GroupFixture::Bytes;
}  // namespace

// The payload is group, code, length, item, operation and data. The length counts the item, the
// operation and the data but not the three bytes in front: thirteen data bytes give 2 + 13 = 0x0F.
// Code 0x01 and code 0x03 share this rule, so a change to one of the two senders should keep the
// other in step.
TEST_F(SysFixture, AttributeRequestsHaveOneShapeForEveryOperation) {
    CByteArray none;
    CByteArray thirteen{1, 1, 0, 3, 1, 1, 0, 1, 1, 0, 1, 1, 0};
    // The two ends of a byte's range, to show that data goes out unchanged: 0xFF is not widened or
    // sign-extended, and a trailing 0x00 is still sent and counted.
    CByteArray two{0xFF, 0x00};
    // Each row holds the expected trace label, the call and the exact payload. The labels are
    // literal text, so rewording one in the sender breaks its row even when the bytes stay the
    // same.
    CheckRequests({
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(1, 0x00, none); },
         {0x24, 0x01, 0x02, 0x01, 0x00}},
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(0, 0x00, none); },
         {0x24, 0x01, 0x02, 0x00, 0x00}},
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(0, 0x10, thirteen); },
         {0x24, 0x01, 0x0F, 0x00, 0x10, 1, 1, 0, 3, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
        // Any other operation keeps the shape, data included.
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(2, 0x11, two); },
         {0x24, 0x01, 0x04, 0x02, 0x11, 0xFF, 0x00}},
        {"161 Sys Attri2 Req", [&](CProtocol& p) { return p.SendSYSAttribute2Req(0, 0x00, none); },
         {0x24, 0x03, 0x02, 0x00, 0x00}},
        {"161 Sys Attri2 Req", [&](CProtocol& p) { return p.SendSYSAttribute2Req(0, 0x10, two); },
         {0x24, 0x03, 0x04, 0x00, 0x10, 0xFF, 0x00}},
        {"161 Sys Attri2 Req", [&](CProtocol& p) { return p.SendSYSAttribute2Req(0, 0x1F, none); },
         {0x24, 0x03, 0x02, 0x00, 0x1F}},
    });
}

// A counted reply is group, code, count, item, status and data, and takes 3 + count bytes. The
// status picks the outcome: 0 is data, 2 to 5 a refused request, 0x10 the answer to a write, whose
// result ends at offset 6. Such an answer therefore needs a count of at least 4, and the row with
// count 3 is dropped although its bytes are all there.
TEST_F(SysFixture, EachRecordIsJudgedByItsOwnStatus) {
    // The columns are a name, the record, the expected message, wParam, the array and the trace
    // text. Message 0 means nothing is posted and nullptr means nothing is traced. The two differ:
    // a readable record with an unhandled status still leaves its trace line, while an unreadable
    // one leaves neither.
    CheckReplies({
        {"160 data", {0x24, 0x02, 0x05, 0x00, 0x00, 0x01, 0x00, 0xFF}, kReply, 0, {0, 0, 1, 0, 0xFF}, "160 RECEIVE"},
        {"161 data", {0x24, 0x04, 0x04, 0x00, 0x00, 0x1F, 0x02}, kReply, 0, {0, 0, 0x1F, 2}, "161 RECEIVE"},
        {"no data bytes", {0x24, 0x02, 0x02, 0x00, 0x00}, kReply, 0, {0, 0}, "160 RECEIVE"},
        {"refusal 2", {0x24, 0x02, 0x02, 0x00, 0x02}, kReply, 2, {}, "160 RECEIVE"},
        {"refusal 5", {0x24, 0x04, 0x04, 0x00, 0x05, 0x00, 0x00}, kReply, 5, {}, "161 RECEIVE"},
        {"write stored", {0x24, 0x02, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "160 RECEIVE"},
        {"write refused", {0x24, 0x04, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "161 RECEIVE"},
        {"status 1 is no part here", {0x24, 0x02, 0x03, 0x00, 0x01, 0x05}, 0, 0, {}, "160 RECEIVE"},
        {"other status", {0x24, 0x02, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "160 RECEIVE"},
        // Records that cannot be read are skipped untraced.
        {"shorter than its count", {0x24, 0x02, 0x06, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"count below item and status", {0x24, 0x02, 0x01, 0x00}, 0, 0, {}, nullptr},
        {"result past the record", {0x24, 0x04, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"no count", {0x24, 0x02}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x24, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// One payload can hold several records, and the walk moves on by 3 + count each time: 7 bytes,
// then 5, then 4, then the last. The third record is too short to carry a status, yet its count
// still says where the next one starts, so skipping it must not end the walk.
TEST_F(SysFixture, RecordsOfOnePayloadPostOneByOne) {
    auto messages = Dispatch({0x24, 0x02, 0x04, 0x00, 0x00, 0x01, 0x00,  // data
                              0x24, 0x02, 0x02, 0x00, 0x03,              // refused
                              0x24, 0x02, 0x01, 0x00,                    // skipped: no status
                              0x24, 0x04, 0x04, 0x00, 0x10, 0x00, 0x02});
    // This has to be an assertion that stops the test, because the lines below index up to
    // messages[2].
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    // The item and the status stand in front of the data, so the first data byte is element 2, not
    // element 0.
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 1, 0}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
    EXPECT_EQ(messages[2].message, kAck);
    // The result byte is 2 here and wParam is still 18. The number reaches the window as the last
    // element of the array below.
    EXPECT_EQ(messages[2].wParam, 18u);
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{0, 0x10, 2}));
}

namespace {
// The MPB version a test runs under, dropped again after it.
struct SysVersionFixture : GroupFixture {
    // Sets the version that the layout choices in the protocol code depend on. Call it before
    // building a request or dispatching a reply. A second call replaces the first, which lets one
    // test walk through several versions.
    void UseVersion(const std::string& version) {
        // The prefix is seven characters long, so the version text begins at offset 7 of the
        // buffer. Changing the prefix would move it.
        const std::string text = "MP 9000" + version;
        SetMpbVersionBuffer(CByteArray(std::vector<BYTE>(text.begin(), text.end())));
    }
    // The buffer is set through a free function and is not part of the fixture object, so it has
    // to be emptied here or the next test would start under this test's version.
    void TearDown() override { SetMpbVersionBuffer(CByteArray()); }
};

// The eleven values of PGM 167 below 2.2Fb: three destinations, five prompts.
CWordArray ElevenDestinations() { return CWordArray{3, 500, 1, 0, 2, 0, 1, 0, 1, 1, 0}; }
// The layout with four destinations: four pairs of a type and a 16-bit value, then the same five
// prompts. The fourth pair is 3 and 0x0203, whose two bytes differ so that a swapped or cut value
// would show. On the wire this makes 4 x 3 + 5 = 17 bytes.
CWordArray ThirteenDestinations() { return CWordArray{3, 0x01F4, 1, 0, 2, 0, 3, 0x0203, 1, 0, 1, 1, 0}; }
}  // namespace

// Codes 0x05 and 0x07 follow the counted form, with a length of 2 plus the data: four bytes give
// 6. Code 0x0D has no length byte, and its payload is six bytes for a read and a write alike, so a
// read still sends both class bytes, here as zeros.
TEST_F(SysFixture, PasswordAlarmAndCoToCoRequests) {
    CByteArray none;
    // Passed on as plain numbers: 11 and 12 go out as the bytes 11 and 12 and are not turned into
    // characters.
    CByteArray password{1, 2, 11, 12};
    CByteArray alarm{1, 0, 1, 0};
    CheckRequests({
        {"162 Sys AdminPasswd Req", [&](CProtocol& p) { return p.SendSYSAdminPasswordReq(0, 0x00, none); },
         {0x24, 0x05, 0x02, 0x00, 0x00}},
        {"162 Sys AdminPasswd Req", [&](CProtocol& p) { return p.SendSYSAdminPasswordReq(0, 0x10, password); },
         {0x24, 0x05, 0x06, 0x00, 0x10, 1, 2, 11, 12}},
        // The removal: a write without data.
        {"162 Sys AdminPasswd Req", [&](CProtocol& p) { return p.SendSYSAdminPasswordReq(0, 0x10, none); },
         {0x24, 0x05, 0x02, 0x00, 0x10}},
        {"163 Sys Alarm Attri Req", [&](CProtocol& p) { return p.SendSYSAlarmAttributeReq(0, 0x00, none); },
         {0x24, 0x07, 0x02, 0x00, 0x00}},
        {"163 Sys Alarm Attri Req", [&](CProtocol& p) { return p.SendSYSAlarmAttributeReq(0, 0x10, alarm); },
         {0x24, 0x07, 0x06, 0x00, 0x10, 1, 0, 1, 0}},
        // No length byte, the two classes for every operation.
        {"166 Sys CotoCo Req", [&](CProtocol& p) { return p.SendSYSCoToCoCosReq(0, 0x10, 1, 7); },
         {0x24, 0x0D, 0x00, 0x10, 0x01, 0x07}},
        {"166 Sys CotoCo Req", [&](CProtocol& p) { return p.SendSYSCoToCoCosReq(0, 0x00, 0, 0); },
         {0x24, 0x0D, 0x00, 0x00, 0x00, 0x00}},
    });
}

// In a write the last five values are single bytes, and those before them are pairs of a one-byte
// type and a two-byte value, high byte first. With eleven values, 11 - 5 = 6 leading values make
// three pairs, so 500 goes out as 0x01 0xF4 and a destination of 0 still takes two bytes.
TEST_F(SysFixture, DidDisaRequestsCountTheValuesInTheirLengthByte) {
    CWordArray none;
    CWordArray eleven = ElevenDestinations();
    CWordArray thirteen = ThirteenDestinations();
    // The second value does not fit in one byte, so the row using it shows that the single-byte
    // form keeps the low byte: 0x0102 goes out as 0x02.
    CWordArray two{7, 0x0102};
    CheckRequests({
        {"167 Sys DidDisa Req", [&](CProtocol& p) { return p.SendSYSDIDDISADestReq(0, 0x00, none); },
         {0x24, 0x11, 0x02, 0x00, 0x00}},
        // Eleven values: length n + 5 = 16, then item, op and 14 value bytes.
        {"167 Sys DidDisa Req", [&](CProtocol& p) { return p.SendSYSDIDDISADestReq(0, 0x10, eleven); },
         {0x24, 0x11, 16, 0x00, 0x10, 3, 0x01, 0xF4, 1, 0x00, 0x00, 2, 0x00, 0x00, 1, 0, 1, 1, 0}},
        // Thirteen: length 18, though 19 bytes follow it.
        {"167 Sys DidDisa Req", [&](CProtocol& p) { return p.SendSYSDIDDISADestReq(0, 0x10, thirteen); },
         {0x24, 0x11, 18, 0x00, 0x10, 3, 0x01, 0xF4, 1, 0x00, 0x00, 2, 0x00, 0x00, 3, 0x02, 0x03, 1, 0, 1, 1, 0}},
        // Any other operation: length 2 and the values as they come (fewer than five: one byte each).
        {"167 Sys DidDisa Req", [&](CProtocol& p) { return p.SendSYSDIDDISADestReq(0, 0x11, two); },
         {0x24, 0x11, 0x02, 0x00, 0x11, 7, 0x02}},
    });
}

// Two record forms meet here. Codes 0x06, 0x08 and 0x12 carry a count at offset 2, with the item
// and the status after it. Code 0x0E has none, so its item and status sit one byte earlier and its
// length is a fixed six bytes. Reading one form with the other's offsets would take the item for a
// count.
TEST_F(SysFixture, PasswordAlarmAndCoToCoReplies) {
    CheckReplies({
        {"162 data", {0x24, 0x06, 0x06, 0x00, 0x00, 0x31, 0x32, 0x2A, 0x23}, kReply, 0, {0, 0, 0x31, 0x32, 0x2A, 0x23},
         "162 RECEIVE"},
        {"162 write stored", {0x24, 0x06, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "162 RECEIVE"},
        {"163 data", {0x24, 0x08, 0x06, 0x00, 0x00, 1, 0, 1, 0}, kReply, 0, {0, 0, 1, 0, 1, 0}, "163 RECEIVE"},
        {"163 refused", {0x24, 0x08, 0x02, 0x00, 0x04}, kReply, 4, {}, "163 RECEIVE"},
        // A write answer of six bytes ends before its result: skipped, in every row.
        {"162 answer without its result", {0x24, 0x06, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"163 answer without its result", {0x24, 0x08, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"167 answer without its result", {0x24, 0x12, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        // 166: fixed, six bytes, item at 2, status at 3, the classes or the result at 4.
        {"166 data", {0x24, 0x0E, 0x00, 0x00, 0x03, 0x07}, kReply, 0, {0, 0, 3, 7}, "166 RECEIVE"},
        {"166 write stored", {0x24, 0x0E, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "166 RECEIVE"},
        {"166 write refused", {0x24, 0x0E, 0x00, 0x10, 0x00, 0x05}, kAck, 18, {0, 0x10, 5}, "166 RECEIVE"},
        {"166 refused read", {0x24, 0x0E, 0x00, 0x02, 0x00, 0x00}, kReply, 2, {}, "166 RECEIVE"},
        {"166 of five bytes", {0x24, 0x0E, 0x00, 0x00, 0x03}, 0, 0, {}, nullptr},
        {"167 write refused", {0x24, 0x12, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "167 RECEIVE"},
    });
}

// A fixed record has no count to step by, so the walk has to add six itself. The counted record at
// offset 12 is the check: with any other step its group byte would not be found there and the
// third message would be missing or wrong.
TEST_F(SysFixture, FixedRecordsFollowOneAnotherSixBytesApart) {
    auto messages = Dispatch({0x24, 0x0E, 0x00, 0x00, 0x01, 0x07,  // data
                              0x24, 0x0E, 0x00, 0x10, 0x00, 0x00,  // write stored
                              0x24, 0x02, 0x03, 0x00, 0x00, 0x09});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 1, 7}));
    EXPECT_EQ(messages[1].message, kAck);
    // A stored write has nothing to report beyond wParam 0, so whoever handles the message must
    // expect a missing array.
    EXPECT_EQ(messages[1].lParam, 0);
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{0, 0, 9}));
}

// The reply does not say how many destinations it holds, so the receiver goes by the version: up
// to 2.2Fa there are three pairs before the prompts, from 2.2Fb four. The version has to be known
// before such a reply is dispatched, or the bytes after the third pair are split in the wrong
// places.
TEST_F(SysVersionFixture, DidDisaReplyTakesItsLayoutFromTheVersion) {
    // The cases list the bytes after the status alone; the loop below builds the header around
    // them, so the count always fits the data.
    struct Case {
        const char* version;
        const char* name;
        Bytes data;  // from offset 5
        std::vector<DWORD> values;
    };
    const Case cases[] = {
        {"2.2Fa", "three destinations", {3, 0x01, 0xF4, 1, 0x00, 0x00, 2, 0x00, 0x00, 1, 0, 1, 1, 0},
         {0, 0, 3, 500, 1, 0, 2, 0, 1, 0, 1, 1, 0}},
        {"2.2Fb", "four destinations",
         {3, 0x01, 0xF4, 1, 0x00, 0x00, 2, 0x00, 0x00, 3, 0x02, 0x03, 1, 0, 1, 1, 0},
         {0, 0, 3, 500, 1, 0, 2, 0, 3, 0x0203, 1, 0, 1, 1, 0}},
        // The same bytes read below 2.2Fb: offsets 14 to 18 are the prompts, 19 starts a
        // 16-bit value and the last byte, alone, is none.
        {"2.2Ah", "four destinations read as three",
         {3, 0x01, 0xF4, 1, 0x00, 0x00, 2, 0x00, 0x00, 3, 0x02, 0x03, 1, 0, 1, 1, 0},
         {0, 0, 3, 500, 1, 0, 2, 0, 3, 2, 3, 1, 0, 0x0101}},
        // A record that ends inside a 16-bit value delivers what comes before it.
        {"2.2Fb", "ends inside the second group", {3, 0x01, 0xF4, 1, 0x00}, {0, 0, 3, 500, 1}},
        {"2.2Fa", "no data", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The rows switch between versions in both directions, so each one sets its own before the
        // dispatch.
        UseVersion(c.version);
        // The count covers the item and the status as well as the data: 14 data bytes give 16, and
        // the case without data gives 2, the smallest count that can still be read. The cast is
        // needed because braces do not allow the size to be narrowed silently.
        Bytes record{0x24, 0x12, BYTE(c.data.size() + 2), 0x00, 0x00};
        record.insert(record.end(), c.data.begin(), c.data.end());
        auto messages = Dispatch(record);
        // Stops the whole test at the first case that posts some other number of messages, since
        // messages[0] is read next. The name says which case it was.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].message, kReply) << c.name;
        EXPECT_EQ(messages[0].Values(), c.values) << c.name << " at " << c.version;
    }
}

// Code 0x0B is a fixed six-byte request without a length, so a read fills the announcement and
// usage places with zeros. Codes 0x1B and 0x1D count their data: a read has length 2, the two code
// bytes give 4 and the single priority byte gives 3.
TEST_F(SysFixture, AnnouncementAccessCodeAndPriorityRequests) {
    CByteArray none;
    CByteArray code{0, 7};
    CByteArray priority{1};
    CheckRequests({
        // No length byte: item, operation, announcement and usage for every operation.
        {"165 Sys AutoAtdAnnc Req", [&](CProtocol& p) { return p.SendSYSAutoAttdDVUAnncReq(3, 0x10, 4, 5); },
         {0x24, 0x0B, 0x03, 0x10, 0x04, 0x05}},
        {"165 Sys AutoAtdAnnc Req", [&](CProtocol& p) { return p.SendSYSAutoAttdDVUAnncReq(0, 0x00, 0, 0); },
         {0x24, 0x0B, 0x00, 0x00, 0x00, 0x00}},
        // The code index is the item.
        {"172 Sys PBX Req", [&](CProtocol& p) { return p.SendSYSPBXAccessCodeReq(2, 0x00, none); },
         {0x24, 0x1B, 0x02, 0x02, 0x00}},
        {"172 Sys PBX Req", [&](CProtocol& p) { return p.SendSYSPBXAccessCodeReq(3, 0x10, code); },
         {0x24, 0x1B, 0x04, 0x03, 0x10, 0x00, 0x07}},
        // The call type is the item.
        {"173 Sys Prioriry Req", [&](CProtocol& p) { return p.SendSYSPLAPrioritySetReq(0, 0x00, none); },
         {0x24, 0x1D, 0x02, 0x00, 0x00}},
        {"173 Sys Prioriry Req", [&](CProtocol& p) { return p.SendSYSPLAPrioritySetReq(3, 0x10, priority); },
         {0x24, 0x1D, 0x03, 0x03, 0x10, 0x01}},
    });
}

// Replies to 172 and 173 keep the item that was asked for as element 0. This is how the receiver
// of the message tells code 2 from code 3, in a refused write too: {3, 0x10, 1} is item 3, the
// write status and result 1.
TEST_F(SysFixture, AnnouncementAccessCodeAndPriorityReplies) {
    CheckReplies({
        // 165: fixed, six bytes, item at 2, status at 3, announcement and usage or the result at 4.
        {"165 data", {0x24, 0x0C, 0x00, 0x00, 0x46, 0x01}, kReply, 0, {0, 0, 70, 1}, "165 RECEIVE"},
        {"165 write stored", {0x24, 0x0C, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "165 RECEIVE"},
        {"165 write refused", {0x24, 0x0C, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "165 RECEIVE"},
        {"165 refused read", {0x24, 0x0C, 0x00, 0x03, 0x00, 0x00}, kReply, 3, {}, "165 RECEIVE"},
        {"165 of five bytes", {0x24, 0x0C, 0x00, 0x00, 0x46}, 0, 0, {}, nullptr},
        {"172 code", {0x24, 0x1C, 0x04, 0x02, 0x00, 0x0C, 0x0B}, kReply, 0, {2, 0, 12, 11}, "172 RECEIVE"},
        {"172 write refused", {0x24, 0x1C, 0x04, 0x03, 0x10, 0x00, 0x01}, kAck, 18, {3, 0x10, 1}, "172 RECEIVE"},
        {"173 priorities", {0x24, 0x1E, 0x06, 0x00, 0x00, 4, 3, 2, 1}, kReply, 0, {0, 0, 4, 3, 2, 1}, "173 RECEIVE"},
        {"173 write stored", {0x24, 0x1E, 0x04, 0x03, 0x10, 0x00, 0x00}, kAck, 0, {}, "173 RECEIVE"},
        // The system's own record: traced, consumed, nothing posted.
        {"0x2433", {0x24, 0x33, 0x00, 0x00, 0x01, 0x02}, 0, 0, {}, "165 RECEIVE"},
        {"0x2433 of five bytes", {0x24, 0x33, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
    });
}

// Being traced without a message does not free a record from having a length. If the walk took
// fewer or more than six bytes for code 0x33, the announcement record behind it would be read from
// the wrong offset and its message lost.
TEST_F(SysFixture, TracedOnlyRecordTakesSixBytesAndTheNextRecordStillPosts) {
    auto messages = Dispatch({0x24, 0x33, 0x00, 0x00, 0x01, 0x02,  // traced only
                              0x24, 0x0C, 0x00, 0x00, 0x05, 0x00});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 5, 0}));
}

// Below 2.2Ba the list goes out as plain 16-bit values. From 2.2Ba a write is a two-byte attendant
// and then entries: 0xEE with a two-byte station, or 0xEF with one byte per character up to and
// including a zero. The end marker takes two bytes. So {5, 0x00EE, 0x0123, 0x00ED} becomes 00 05,
// EE 01 23, 00 ED.
TEST_F(SysVersionFixture, AttendantRequestsTakeTheirLayoutFromTheVersion) {
    struct Case {
        const char* version;
        const char* name;
        BYTE op;
        CWordArray values;
        Bytes sent;  // after code, length, item and operation
    };
    // The rows with broken lists fix where the sender gives up. An entry is sent whole or not at
    // all: characters without their closing zero are dropped together with the 0xEF in front of
    // them, and the entries before them stay. After characters the last value goes out as its own
    // two bytes, so 0xED00 becomes ED 00, while after a station it is replaced by 00 ED.
    const Case cases[] = {
        // Below 2.2Ba every value as two bytes, for a read as for a write; the length is still 2.
        {"2.2Az", "read with three values", 0x00, {0x0201, 0x0205, 0}, {0x02, 0x01, 0x02, 0x05, 0x00, 0x00}},
        {"2.2Az", "write", 0x10, {201, 205}, {0x00, 0xC9, 0x00, 0xCD}},
        // From 2.2Ba a read carries nothing.
        {"2.2Ba", "read", 0x00, {0x0201, 0x0205}, {}},
        {"2.2Ba", "a station", 0x10, {0x0005, 0x00EE, 0x0123, 0x00ED}, {0x00, 0x05, 0xEE, 0x01, 0x23, 0x00, 0xED}},
        {"2.2Ba", "characters", 0x10, {0x0005, 0x00EF, 0x0031, 0x0032, 0x0000, 0x00ED},
         {0x00, 0x05, 0xEF, 0x31, 0x32, 0x00, 0x00, 0xED}},
        {"2.2Ba", "a station then characters", 0x10,
         {201, 0x00EE, 205, 0x00EF, '8', '0', '0', '0', 0, 0xED00},
         {0x00, 0xC9, 0xEE, 0x00, 0xCD, 0xEF, '8', '0', '0', '0', 0x00, 0xED, 0x00}},
        {"2.2Ba", "no attendant entries", 0x10, {201, 0x00ED}, {0x00, 0xC9, 0x00, 0xED}},
        // After a station, one value left ends the list as 0x00 0xED, whatever it is.
        {"2.2Ba", "a station then 0xED00", 0x10, {5, 0x00EE, 0x0123, 0xED00}, {0x00, 0x05, 0xEE, 0x01, 0x23, 0x00, 0xED}},
        // A list that breaks the grammar ends with its last whole entry and the end marker.
        {"2.2Ba", "a value no entry starts with", 0x10, {5, 0x00EE, 0x0123, 0x0042, 0x00EE, 0x0124, 0x00ED},
         {0x00, 0x05, 0xEE, 0x01, 0x23, 0x00, 0xED}},
        {"2.2Ba", "characters never closed", 0x10, {5, 0x00EF, 0x31, 0x32}, {0x00, 0x05, 0x00, 0xED}},
        {"2.2Ba", "characters never closed after a station", 0x10, {5, 0x00EE, 0x0123, 0x00EF, 0x31, 0x32},
         {0x00, 0x05, 0xEE, 0x01, 0x23, 0x00, 0xED}},
        {"2.2Ba", "a station without its number", 0x10, {5, 0x00EE}, {0x00, 0x05, 0x00, 0xED}},
    };
    for (const Case& c : cases) {
        // The comparisons are made inside CheckRequests, where the case is not known. The trace
        // adds its name and version to any failure reported there.
        SCOPED_TRACE(std::string(c.name) + " at " + c.version);
        UseVersion(c.version);
        // The cases are const, so the call is given a copy of its own that can be changed.
        CWordArray values = c.values;
        // The length stays 2 in each case here, however many bytes follow. It covers the item and
        // the operation and says nothing about the list.
        Bytes payload{0x24, 0x09, 0x02, 0x00, c.op};
        payload.insert(payload.end(), c.sent.begin(), c.sent.end());
        CheckRequests({{"164 Sys Atd Assign Req",
                        [&](CProtocol& p) { return p.SendSYSAttendantAssignReq(0, c.op, values); }, payload}});
    }
}

// Below 2.2Ba the data is read as 16-bit values. From 2.2Ba the first two bytes are one value and
// the rest are single bytes, except that 0xEE makes the next two bytes one station. 0xEF needs no
// such treatment, since its characters are single bytes anyway, and the end marker arrives as two
// elements, 0 and 0xED.
TEST_F(SysVersionFixture, AttendantReplyTakesItsLayoutFromTheVersion) {
    struct Case {
        const char* version;
        const char* name;
        Bytes data;  // from offset 5
        std::vector<DWORD> values;
    };
    // Stations stay in the array as they came, in packed decimal: 02 05 becomes 0x0205, not 205.
    // The write cases of the request test send the same station as the plain number 205, 0x00CD,
    // so a value taken from a reply is not in the form used for a write.
    const Case cases[] = {
        {"2.2Az", "16-bit values", {0x02, 0x01, 0x02, 0x05, 0x00, 0x00, 0x02, 0x10}, {0, 0, 0x0201, 0x0205, 0, 0x0210}},
        {"2.2Az", "ends inside a value", {0x02, 0x01, 0x02}, {0, 0, 0x0201}},
        {"2.2Ba", "markers", {0x00, 0x07, 0x41, 0xEE, 0x01, 0x02, 0x42}, {0, 0, 7, 0x41, 0xEE, 0x0102, 0x42}},
        {"2.2Ba", "a station and characters",
         {0x02, 0x01, 0xEE, 0x02, 0x05, 0xEF, '8', '0', '0', '0', 0x00, 0xED},
         {0, 0, 0x0201, 0xEE, 0x0205, 0xEF, '8', '0', '0', '0', 0, 0xED}},
        // A station the record ends inside: the marker alone, and the walk stops.
        {"2.2Ba", "ends inside a station", {0x02, 0x01, 0xEE, 0x02}, {0, 0, 0x0201, 0xEE}},
        {"2.2Ba", "ends after the marker", {0x02, 0x01, 0x41, 0xEE}, {0, 0, 0x0201, 0x41, 0xEE}},
        {"2.2Ba", "ends inside the attendant", {0x02}, {0, 0}},
    };
    for (const Case& c : cases) {
        UseVersion(c.version);
        Bytes record{0x24, 0x0A, BYTE(c.data.size() + 2), 0x00, 0x00};
        record.insert(record.end(), c.data.begin(), c.data.end());
        auto messages = Dispatch(record);
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].message, kReply) << c.name;
        EXPECT_EQ(messages[0].Values(), c.values) << c.name << " at " << c.version;
    }
    // Runs under 2.2Ba, which the last case of the loop left set. The answer to a write is not an
    // attendant list and must not be read by the marker rules.
    CheckReplies({{"164 write refused", {0x24, 0x0A, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1},
                   "164 RECEIVE"}});
}

// These requests differ in what they do with values on a read. The modem and ratio requests send
// them along, while the music and SMDR requests drop them, which is why those two are given full
// arrays for their reads. For an operation that is neither read nor write, the music and SMDR
// cases leave just the group and code bytes.
TEST_F(SysFixture, DisplayModemMusicRatioSmdrAndDateRequests) {
    CByteArray none;
    CByteArray lcd{1, 0, 7};
    CWordArray modemRead{0, 0};
    CWordArray station{4, 201};
    // BGM, MOH, ICM, stations 201 and 202, then three empty places.
    CWordArray music{1, 2, 3, 201, 202, 0, 0, 0};
    // The smallest write that is sent: 2 x 3 - 1 = 5, which is the item, the operation and the
    // three sources with no station behind them.
    CWordArray sourcesOnly{1, 2, 3};
    // 25 bytes, so the write has a length of 27. Zeros in the middle and control characters near
    // the end make sure the record is handled as bytes and is not cut like a text.
    CByteArray smdr{1, 0, 1, 7, 1, 1, 0, 2, 3, 250, 0, 'U', 'S', 0, '0', '0', '0', '1', '0', '0', 0x09, 0x0A, 0x1A, 0xA1, 0xAA};
    CByteArray noon{12, 0, 1, 1, 7};
    CheckRequests({
        {"169 Sys Lcd Req", [&](CProtocol& p) { return p.SendSYSLcdDisplayModeReq(0, 0x00, none); },
         {0x24, 0x15, 0x02, 0x00, 0x00}},
        {"169 Sys Lcd Req", [&](CProtocol& p) { return p.SendSYSLcdDisplayModeReq(0, 0x10, lcd); },
         {0x24, 0x15, 0x05, 0x00, 0x10, 1, 0, 7}},
        // Every value as two bytes, the length 2n + 2, for every operation.
        {"170 Sys Modem Req", [&](CProtocol& p) { return p.SendSYSModemReq(0, 0x00, modemRead); },
         {0x24, 0x17, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"170 Sys Modem Req", [&](CProtocol& p) { return p.SendSYSModemReq(0, 0x10, station); },
         {0x24, 0x17, 0x06, 0x00, 0x10, 0x00, 0x04, 0x00, 0xC9}},
        // A read is the header alone, whatever values come with it.
        {"171 Sys Music Req", [&](CProtocol& p) { return p.SendSYSMusicReq(0, 0x00, music); },
         {0x24, 0x19, 0x02, 0x00, 0x00}},
        // Eight values: length 2n - 1 = 15, the sources a byte each, the stations two bytes each.
        {"171 Sys Music Req", [&](CProtocol& p) { return p.SendSYSMusicReq(0, 0x10, music); },
         {0x24, 0x19, 15, 0x00, 0x10, 1, 2, 3, 0x00, 0xC9, 0x00, 0xCA, 0, 0, 0, 0, 0, 0}},
        {"171 Sys Music Req", [&](CProtocol& p) { return p.SendSYSMusicReq(0, 0x10, sourcesOnly); },
         {0x24, 0x19, 5, 0x00, 0x10, 1, 2, 3}},
        {"171 Sys Music Req", [&](CProtocol& p) { return p.SendSYSMusicReq(0, 0x11, music); }, {0x24, 0x19}},
        // The ratio goes out with every operation.
        {"176 Sys Speed Req", [&](CProtocol& p) { return p.SendSYSPDSpeedRationReq(0, 0x00, 0); },
         {0x24, 0x23, 0x03, 0x00, 0x00, 0x00}},
        {"176 Sys Speed Req", [&](CProtocol& p) { return p.SendSYSPDSpeedRationReq(0, 0x10, 2); },
         {0x24, 0x23, 0x03, 0x00, 0x10, 0x02}},
        {"177 Sys Smdr Attri Req", [&](CProtocol& p) { return p.SendSYSSMDRAttriReq(0, 0x00, smdr); },
         {0x24, 0x25, 0x02, 0x00, 0x00}},
        {"177 Sys Smdr Attri Req", [&](CProtocol& p) { return p.SendSYSSMDRAttriReq(0, 0x10, smdr); },
         {0x24, 0x25, 27,   0x00, 0x10, 1,   0,   1,    7,    1,    1,    0, 2, 3, 250, 0, 'U', 'S', 0,
          '0',  '0',  '0',  '1',  '0',  '0', 0x09, 0x0A, 0x1A, 0xA1, 0xAA}},
        {"177 Sys Smdr Attri Req", [&](CProtocol& p) { return p.SendSYSSMDRAttriReq(0, 0x1F, smdr); }, {0x24, 0x25}},
        {"178 Sys Time/Date Req", [&](CProtocol& p) { return p.SendSYSTimeDateSetReq(0, 0x10, noon); },
         {0x24, 0x27, 0x07, 0x00, 0x10, 12, 0, 1, 1, 7}},
    });
}

// The length rule 2n - 1 holds from three values on. With none it would give -1, and with two it
// would give 3 where four bytes follow, so the sender has to turn such a write away before it
// builds anything.
TEST_F(SysFixture, AMusicWriteWithoutItsThreeSourcesIsRefusedUnsentAndTraced) {
    for (CWordArray values : {CWordArray{}, CWordArray{1}, CWordArray{1, 2}}) {
        // Drops what the previous pass left, so that the single trace line expected below belongs
        // to this pass.
        Clear();
        // The return value is the caller's sign that nothing went out. No reply will come for this
        // call, so a caller that waits for one has to check for 0.
        EXPECT_EQ(host.protocol.SendSYSMusicReq(0, 0x10, values), 0) << values.GetSize() << " values";
        EXPECT_TRUE(lan->FramePayloads().empty()) << values.GetSize() << " values: nothing is to be sent";
        auto lines = TraceLines();
        ASSERT_EQ(lines.size(), 1u);
        // The whole line is compared, so both the request's label and the number of values given
        // are part of what is promised. That number is 0, 1 and 2 in turn.
        EXPECT_EQ(lines[0], CString::Formatted("[PROGRAM Number 171 Sys Music Req]==> not sent: a write needs 3 "
                                               "values, %d given",
                                               values.GetSize()));
    }
}

// Odd lengths are handled by dropping what is incomplete. A modem reply with three data bytes
// delivers its first 16-bit value and leaves out the single byte after it. A music reply has no
// lower limit as the write does: with two source bytes it posts two values, and stations are read
// only from the fourth data byte on.
TEST_F(SysFixture, DisplayModemMusicRatioSmdrAndDateReplies) {
    CheckReplies({
        {"169 modes", {0x24, 0x16, 0x05, 0x00, 0x00, 1, 0, 7}, kReply, 0, {0, 0, 1, 0, 7}, "169 RECEIVE"},
        {"169 write refused", {0x24, 0x16, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "169 RECEIVE"},
        // 170: 16-bit values; a station in packed decimal.
        {"170 station", {0x24, 0x18, 0x06, 0x00, 0x00, 0x00, 0x04, 0x02, 0x01}, kReply, 0, {0, 0, 4, 0x0201},
         "170 RECEIVE"},
        {"170 CO line", {0x24, 0x18, 0x06, 0x00, 0x00, 0x00, 0x02, 0x00, 0x23}, kReply, 0, {0, 0, 2, 35},
         "170 RECEIVE"},
        {"170 half a value", {0x24, 0x18, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00}, kReply, 0, {0, 0, 2}, "170 RECEIVE"},
        {"170 write stored", {0x24, 0x18, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "170 RECEIVE"},
        // 171: three bytes, then 16-bit stations.
        {"171 sources and stations",
         {0x24, 0x1A, 0x0B, 0x00, 0x00, 1, 2, 3, 0x02, 0x01, 0x02, 0x02, 0x00, 0x00},
         kReply,
         0,
         {0, 0, 1, 2, 3, 0x0201, 0x0202, 0},
         "171 RECEIVE"},
        {"171 of 8 bytes", {0x24, 0x1A, 0x05, 0x00, 0x00, 1, 2, 3}, kReply, 0, {0, 0, 1, 2, 3}, "171 RECEIVE"},
        {"171 of 7 bytes", {0x24, 0x1A, 0x04, 0x00, 0x00, 1, 2}, kReply, 0, {0, 0, 1, 2}, "171 RECEIVE"},
        {"171 write refused", {0x24, 0x1A, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "171 RECEIVE"},
        {"176 ratio", {0x24, 0x24, 0x03, 0x00, 0x00, 2}, kReply, 0, {0, 0, 2}, "176 RECEIVE"},
        {"177 refused read", {0x24, 0x26, 0x02, 0x00, 0x03}, kReply, 3, {}, "177 RECEIVE"},
        {"177 write refused", {0x24, 0x26, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "177 RECEIVE"},
        {"178 date", {0x24, 0x28, 0x07, 0x00, 0x00, 13, 5, 2, 29, 4}, kReply, 0, {0, 0, 13, 5, 2, 29, 4},
         "178 RECEIVE"},
        {"178 write stored", {0x24, 0x28, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "178 RECEIVE"},
    });
}

// The record is delivered without pairing any bytes or stopping at a zero, so the array has 2 + 25
// = 27 elements, the same number as the count byte in the record.
TEST_F(SysFixture, TheSmdrRecordArrivesWholeOneElementPerByte) {
    std::vector<DWORD> smdr{0, 0};
    Bytes record{0x24, 0x26, 27, 0x00, 0x00};
    // Each place gets a different number, 1 to 25, so a byte that is lost, doubled or moved
    // changes the array. With equal bytes such an error could pass unseen.
    for (int i = 0; i < 25; ++i) {
        record.push_back(BYTE(i + 1));
        smdr.push_back(DWORD(i + 1));
    }
    CheckReplies({{"177 record", record, kReply, 0, smdr, "177 RECEIVE"}});
}

// The kind decides how the contact's value is laid out, while the record stays seven bytes long.
// The value 0x0102 goes out as 01 02 for kind 1 and as 02 00 for kind 2, which loses its high
// byte. The other two requests carry counted bytes: four give length 6 and twelve give 14.
TEST_F(SysFixture, ContactPortAndPortSelectRequests) {
    CByteArray none;
    // A read of a port normally needs no data, but this request counts what it is given, so the
    // zeros are sent and the length is 6 instead of 2.
    CByteArray zeros{0, 0, 0, 0};
    CByteArray port{5, 1, 0, 66};
    CByteArray twelve{1, 1, 2, 255, 1, 3, 4, 5, 1, 255, 2, 255};
    CheckRequests({
        // No length byte: item, operation, kind, and the value as two bytes for a station
        // (kind 1), else its low byte and 0; alike for every operation.
        {"168 Sys Ext Ctrl Req", [&](CProtocol& p) { return p.SendSYSExtCtrlContactReq(3, 0x10, 1, 0x0102); },
         {0x24, 0x13, 0x03, 0x10, 0x01, 0x01, 0x02}},
        {"168 Sys Ext Ctrl Req", [&](CProtocol& p) { return p.SendSYSExtCtrlContactReq(3, 0x10, 2, 0x0102); },
         {0x24, 0x13, 0x03, 0x10, 0x02, 0x02, 0x00}},
        {"168 Sys Ext Ctrl Req", [&](CProtocol& p) { return p.SendSYSExtCtrlContactReq(7, 0x00, 0, 0); },
         {0x24, 0x13, 0x07, 0x00, 0x00, 0x00, 0x00}},
        {"168 Sys Ext Ctrl Req", [&](CProtocol& p) { return p.SendSYSExtCtrlContactReq(1, 0x11, 1, 0x00C9); },
         {0x24, 0x13, 0x01, 0x11, 0x01, 0x00, 0xC9}},
        // The port is the item; a read carries the four zero bytes the host gives it.
        {"174 Sys RS232 Req", [&](CProtocol& p) { return p.SenSYSRS232SetReq(2, 0x00, zeros); },
         {0x24, 0x1F, 0x06, 0x02, 0x00, 0, 0, 0, 0}},
        {"174 Sys RS232 Req", [&](CProtocol& p) { return p.SenSYSRS232SetReq(3, 0x10, port); },
         {0x24, 0x1F, 0x06, 0x03, 0x10, 5, 1, 0, 66}},
        {"175 Sys Port Select Req", [&](CProtocol& p) { return p.SendSYSPortSelectReq(0, 0x00, none); },
         {0x24, 0x21, 0x02, 0x00, 0x00}},
        {"175 Sys Port Select Req", [&](CProtocol& p) { return p.SendSYSPortSelectReq(0, 0x10, twelve); },
         {0x24, 0x21, 0x0E, 0x00, 0x10, 1, 1, 2, 255, 1, 3, 4, 5, 1, 255, 2, 255}},
    });
}

// A contact record keeps its kind at offset 4 in the answer to a write too, so the result sits at
// 5 and 6. A refused contact write therefore posts four elements, {3, 0x10, 1, 1}, with the kind
// before the result, where the port record posts three. Code that reads the result should take the
// last element rather than a fixed one.
TEST_F(SysFixture, ContactPortAndPortSelectReplies) {
    CheckReplies({
        // 168: fixed, seven bytes, item at 2, status at 3, the kind at 4, the value (or a
        // write's result) at 5.
        {"168 station contact", {0x24, 0x14, 0x03, 0x00, 0x01, 0x02, 0x05}, kReply, 0, {3, 0, 1, 0x0205}, "168 RECEIVE"},
        {"168 of six bytes", {0x24, 0x14, 0x03, 0x00, 0x01, 0x02}, 0, 0, {}, nullptr},
        {"168 write stored", {0x24, 0x14, 0x03, 0x10, 0x01, 0x00, 0x00}, kAck, 0, {}, "168 RECEIVE"},
        {"168 write refused", {0x24, 0x14, 0x03, 0x10, 0x01, 0x00, 0x01}, kAck, 18, {3, 0x10, 1, 1}, "168 RECEIVE"},
        {"168 refused read", {0x24, 0x14, 0x08, 0x02, 0x00, 0x00, 0x00}, kReply, 2, {}, "168 RECEIVE"},
        {"174 port", {0x24, 0x20, 0x06, 0x03, 0x00, 5, 1, 0, 66}, kReply, 0, {3, 0, 5, 1, 0, 66}, "174 RECEIVE"},
        {"174 write refused", {0x24, 0x20, 0x04, 0x04, 0x10, 0x00, 0x01}, kAck, 18, {4, 0x10, 1}, "174 RECEIVE"},
        {"174 answer without its result", {0x24, 0x20, 0x03, 0x04, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"175 ports", {0x24, 0x22, 0x0E, 0x00, 0x00, 1, 1, 2, 255, 1, 3, 4, 5, 1, 255, 2, 255}, kReply, 0,
         {0, 0, 1, 1, 2, 255, 1, 3, 4, 5, 1, 255, 2, 255}, "175 RECEIVE"},
        {"175 write stored", {0x24, 0x22, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "175 RECEIVE"},
    });
}

// A contact record is seven bytes long: the next record starts right after it.
TEST_F(SysFixture, ContactRecordsFollowOneAnotherSevenBytesApart) {
    // The third record starts at offset 14 and is a counted one, so it is found only if both
    // contact records were taken as seven bytes. The second has a value of zero and still has to
    // deliver it as an element.
    auto messages = Dispatch({0x24, 0x14, 0x01, 0x00, 0x01, 0x02, 0x01,  // station 201
                              0x24, 0x14, 0x02, 0x00, 0x02, 0x00, 0x00,  // kind 2
                              0x24, 0x20, 0x06, 0x01, 0x00, 7, 0, 1, 60});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{1, 0, 1, 0x0201}));
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{2, 0, 2, 0}));
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{1, 0, 7, 0, 1, 60}));
}

// Values go out as two bytes each, high byte first, with a length of 2n + 2. A write of 0xFFFF as
// the partner undoes a link, and the same value in a reply means that the station has none, so
// 0xFFFF must be kept apart from real station numbers.
TEST_F(SysFixture, LinkedPairRequestsAndReplies) {
    CWordArray none;
    CWordArray pair{0x00C9, 0x00CA};
    CWordArray unlink{0x00C9, 0xFFFF};
    CheckRequests({
        {"179 Sys LnkStnPair Req", [&](CProtocol& p) { return p.SendSYSLnkStnPairTableReq(0, 0x00, none); },
         {0x24, 0x29, 0x02, 0x00, 0x00}},
        // One pair: 2n + 2 with n = 2 values.
        {"179 Sys LnkStnPair Req", [&](CProtocol& p) { return p.SendSYSLnkStnPairTableReq(0, 0x10, pair); },
         {0x24, 0x29, 0x06, 0x00, 0x10, 0x00, 0xC9, 0x00, 0xCA}},
        {"179 Sys LnkStnPair Req", [&](CProtocol& p) { return p.SendSYSLnkStnPairTableReq(0, 0x10, unlink); },
         {0x24, 0x29, 0x06, 0x00, 0x10, 0x00, 0xC9, 0xFF, 0xFF}},
        // Every operation keeps the shape, values included.
        {"179 Sys LnkStnPair Req", [&](CProtocol& p) { return p.SendSYSLnkStnPairTableReq(1, 0x1F, pair); },
         {0x24, 0x29, 0x06, 0x01, 0x1F, 0x00, 0xC9, 0x00, 0xCA}},
    });
    // The values are read in pairs of bytes up to the record's end. With three data bytes the
    // station 0x0203 is delivered alone, so the array can be one element short and its size has to
    // be checked before the partner is read.
    CheckReplies({
        {"a station and its partner", {0x24, 0x2A, 0x06, 0x00, 0x00, 0x02, 0x01, 0x02, 0x02}, kReply, 0,
         {0, 0, 0x0201, 0x0202}, "179 RECEIVE"},
        {"no partner", {0x24, 0x2A, 0x06, 0x00, 0x00, 0x02, 0x03, 0xFF, 0xFF}, kReply, 0, {0, 0, 0x0203, 0xFFFF},
         "179 RECEIVE"},
        {"a partner cut by the record's end", {0x24, 0x2A, 0x05, 0x00, 0x00, 0x02, 0x03, 0xFF}, kReply, 0,
         {0, 0, 0x0203}, "179 RECEIVE"},
        {"refused", {0x24, 0x2A, 0x02, 0x00, 0x03}, kReply, 3, {}, "179 RECEIVE"},
        {"written", {0x24, 0x2A, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "179 RECEIVE"},
        {"write refused", {0x24, 0x2A, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "179 RECEIVE"},
        {"shorter than its count", {0x24, 0x2A, 0x06, 0x00, 0x00, 0x02}, 0, 0, {}, nullptr},
    });
}

// In a 186 write the seventh value takes two bytes and the other eleven take one each: 13 bytes,
// and with the item and the operation 15 = 0x0F. A 187 request sends its range as two 16-bit
// numbers, so a read has length 2 + 4 = 6, and three or four line bytes raise a write to 9 or 10.
TEST_F(SysFixture, DcobRequestsLayTheirValuesOutByOperation) {
    // CO type, metering, three R2 timers, the pulse timer, the ready timer 300, then five.
    CWordArray twelve{0, 1, 5, 6, 7, 3, 300, 4, 2, 9, 1, 10};
    // One value short of the ready timer, the seventh, so this is the largest write that has to be
    // turned away.
    CWordArray six{0, 1, 5, 6, 7, 3};
    CByteArray lineBytes{1, 2, 15};
    CByteArray lineBytesWithType{1, 2, 15, 2};
    CheckRequests({
        {"PGM 186 DCOB Attribute Req", [&](CProtocol& p) { return p.SendSYSDcobAttribute(0, 0x00, twelve); },
         {0x24, 0x2B, 0x02, 0x00, 0x00}},
        {"PGM 186 DCOB Attribute Req", [&](CProtocol& p) { return p.SendSYSDcobAttribute(0, 0x10, twelve); },
         {0x24, 0x2B, 0x0F, 0x00, 0x10, 0, 1, 5, 6, 7, 3, 0x01, 0x2C, 4, 2, 9, 1, 10}},
        {"PGM 186 DCOB Attribute Req", [&](CProtocol& p) { return p.SendSYSDcobAttribute(0, 0x11, twelve); },
         {0x24, 0x2B}},
        // The range goes with every read and write; the bytes with a write only.
        {"PGM 187 DCOB COL Attribute Req",
         [&](CProtocol& p) { return p.SendSYSDcobColAttribute(0, 0x00, 5, 300, lineBytes); },
         {0x24, 0x2D, 0x06, 0x00, 0x00, 0x00, 0x05, 0x01, 0x2C}},
        {"PGM 187 DCOB COL Attribute Req",
         [&](CProtocol& p) { return p.SendSYSDcobColAttribute(0, 0x10, 5, 7, lineBytes); },
         {0x24, 0x2D, 0x09, 0x00, 0x10, 0x00, 0x05, 0x00, 0x07, 1, 2, 15}},
        {"PGM 187 DCOB COL Attribute Req",
         [&](CProtocol& p) { return p.SendSYSDcobColAttribute(0, 0x10, 1, 1, lineBytesWithType); },
         {0x24, 0x2D, 0x0A, 0x00, 0x10, 0x00, 0x01, 0x00, 0x01, 1, 2, 15, 2}},
        {"PGM 187 DCOB COL Attribute Req",
         [&](CProtocol& p) { return p.SendSYSDcobColAttribute(0, 0x1F, 1, 1, lineBytes); }, {0x24, 0x2D}},
    });
    // Without the ready timer there is no record the system can read.
    Clear();
    // A write that is turned away returns 0 and leaves its reason in the trace, as a music write
    // without its sources does.
    EXPECT_EQ(host.protocol.SendSYSDcobAttribute(0, 0x10, six), 0);
    EXPECT_TRUE(lan->FramePayloads().empty()) << "a write of six values is not to be sent";
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], CString("[PROGRAM Number PGM 186 DCOB Attribute Req]==> not sent: a write needs 7 values, "
                                "6 given"));
}

// The ready timer is joined from two bytes, 0x01 0x2C = 300, and is left out when the record ends
// after the first of them. In a 187 answer the range stands between the status and the result, so
// the result is at offsets 9 and 10. Read at offset 5, where other answers have it, the range's 00
// 05 would make a stored write look refused.
TEST_F(SysFixture, DcobReplies) {
    CheckReplies({
        {"186 with a ready timer of 300",
         {0x24, 0x2C, 0x0F, 0x00, 0x00, 0, 1, 5, 6, 7, 3, 0x01, 0x2C, 4, 2, 9, 2, 10}, kReply, 0,
         {0, 0, 0, 1, 5, 6, 7, 3, 300, 4, 2, 9, 2, 10}, "186 RECEIVE"},
        {"186 ending inside the ready timer", {0x24, 0x2C, 0x09, 0x00, 0x00, 0, 1, 5, 6, 7, 3, 0x01}, kReply, 0,
         {0, 0, 0, 1, 5, 6, 7, 3}, "186 RECEIVE"},
        {"186 write refused", {0x24, 0x2C, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "186 RECEIVE"},
        {"187 below 2.2Ah", {0x24, 0x2E, 0x09, 0x00, 0x00, 0x00, 0x05, 0x00, 0x07, 1, 2, 15}, kReply, 0,
         {0, 0, 5, 7, 1, 2, 15}, "187 RECEIVE"},
        {"187 with the DCOB type", {0x24, 0x2E, 0x0A, 0x00, 0x00, 0x01, 0x2C, 0x01, 0x2D, 1, 2, 15, 2}, kReply, 0,
         {0, 0, 300, 301, 1, 2, 15, 2}, "187 RECEIVE"},
        {"187 written", {0x24, 0x2E, 0x08, 0x00, 0x10, 0x00, 0x05, 0x00, 0x07, 0x00, 0x00}, kAck, 0, {},
         "187 RECEIVE"},
        {"187 write refused", {0x24, 0x2E, 0x08, 0x00, 0x10, 0x00, 0x05, 0x00, 0x07, 0x00, 0x01}, kAck, 18,
         {0, 0x10, 5, 7, 1}, "187 RECEIVE"},
        // A write answer without room for its result after the range is skipped untraced.
        {"187 answer of 10 bytes", {0x24, 0x2E, 0x07, 0x00, 0x10, 0x00, 0x05, 0x00, 0x07, 0x00}, 0, 0, {},
         nullptr},
    });
}

// The basic request counts single bytes, so four give 2 + 4 = 6. The map request counts two bytes
// per value, so three give 2 + 6 = 8. A map can be split over several writes: operation 0x11 sends
// a part and 0x1F the last one, with the part's number as the item.
TEST_F(SysFixture, CiduRequestsCarryTheirItemAndValues) {
    CByteArray none;
    CByteArray basic{1, 0, 2, 1};
    // The map request takes 16-bit values, so its empty read needs an empty word array rather than
    // the byte array above.
    CWordArray noWords;
    CWordArray part{1, 0, 300};
    CheckRequests({
        {"185 CIDU Basic Request\n", [&](CProtocol& p) { return p.SendSysDCiduBasicReq(0, 0x00, none); },
         {0x24, 0x2F, 0x02, 0x00, 0x00}},
        {"185 CIDU Basic Request\n", [&](CProtocol& p) { return p.SendSysDCiduBasicReq(0, 0x10, basic); },
         {0x24, 0x2F, 0x06, 0x00, 0x10, 1, 0, 2, 1}},
        {"185 CIDU Basic Request\n", [&](CProtocol& p) { return p.SendSysDCiduBasicReq(0xFF, 0x10, none); },
         {0x24, 0x2F, 0x02, 0xFF, 0x10}},
        {"185-1 CIDU Attribute Request\n", [&](CProtocol& p) { return p.SendSysDCiduAttriReq(0, 0x00, noWords); },
         {0x24, 0x31, 0x02, 0x00, 0x00}},
        {"185-1 CIDU Attribute Request\n", [&](CProtocol& p) { return p.SendSysDCiduAttriReq(1, 0x11, part); },
         {0x24, 0x31, 0x08, 0x01, 0x11, 0x00, 0x01, 0x00, 0x00, 0x01, 0x2C}},
        {"185-1 CIDU Attribute Request\n", [&](CProtocol& p) { return p.SendSysDCiduAttriReq(3, 0x1F, part); },
         {0x24, 0x31, 0x08, 0x03, 0x1F, 0x00, 0x01, 0x00, 0x00, 0x01, 0x2C}},
    });
}

// For a map the statuses 0x10, 0x11 and 0x1F are all answers to a write, and a refused one keeps
// its own status as element 1, so {3, 0x1F, 1} tells that part 3, the last, failed. A final data
// part with no start before it is traced but not posted, because the values would be taken for a
// whole map.
TEST_F(SysFixture, CiduReplies) {
    CheckReplies({
        // The basic reply, whatever its version, ends in one more element of 0.
        {"basic of three bytes", {0x24, 0x30, 0x05, 0x00, 0x00, 1, 0, 2}, kReply, 0, {0, 0, 1, 0, 2, 0},
         "185-1 RECEIVE"},
        {"basic of four bytes", {0x24, 0x30, 0x06, 0x00, 0x00, 1, 1, 4, 1}, kReply, 0, {0, 0, 1, 1, 4, 1, 0},
         "185-1 RECEIVE"},
        {"basic refused", {0x24, 0x30, 0x02, 0x00, 0x03}, kReply, 3, {}, "185-1 RECEIVE"},
        {"basic written", {0x24, 0x30, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "185-1 RECEIVE"},
        {"map whole", {0x24, 0x32, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0x2C}, kReply, 0, {0, 0, 1, 300},
         "185 RECEIVE"},
        {"map part written", {0x24, 0x32, 0x04, 0x01, 0x11, 0x00, 0x00}, kAck, 0, {}, "185 RECEIVE"},
        {"map last part refused", {0x24, 0x32, 0x04, 0x03, 0x1F, 0x00, 0x01}, kAck, 18, {3, 0x1F, 1},
         "185 RECEIVE"},
        {"map written", {0x24, 0x32, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "185 RECEIVE"},
        // The tail of a map whose start was lost.
        {"map last part alone", {0x24, 0x32, 0x04, 0x00, 0x0F, 0x00, 0x05}, 0, 0, {}, "185 RECEIVE"},
    });
}

// In this record status 1 means that more of the map follows, unlike the attribute replies, where
// it posts nothing. The receiver has to keep the values between records and post them when a
// record with status 0x0F closes the map.
TEST_F(SysFixture, ACiduMapInThreePartsPostsOneArrayAndSplitAnswersEachTheirOwn) {
    auto messages = Dispatch({0x24, 0x32, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02,  // first part
                              0x24, 0x32, 0x04, 0x00, 0x01, 0x00, 0x03,              // middle part
                              0x24, 0x32, 0x06, 0x00, 0x0F, 0x01, 0x2C, 0x00, 0x00}); // last part
    // One message for three records. A message for each part would leave the window with pieces it
    // could not tell from a whole map.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    // The item and the status are those of the first part, so element 1 is 1 and not 0x0F. Then
    // come the values in order of arrival, 1 and 2, then 3, then 300 and 0, without the headers of
    // the later parts.
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 1, 1, 2, 3, 300, 0}));

    // Answers to a split write are not gathered like the data is. Each part gets its own message,
    // so a write sent in several parts is complete when the last part's answer has come and none
    // was refused.
    messages = Dispatch({0x24, 0x32, 0x04, 0x01, 0x11, 0x00, 0x00, 0x24, 0x32, 0x04, 0x03, 0x1F, 0x00, 0x00});
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.message, kAck);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.lParam, 0) << "a part taken carries no array";
    }
    // Item 2 with status 0x11 is a middle part. Its refusal is posted at once and does not wait
    // for the answer to the last part.
    messages = Dispatch({0x24, 0x32, 0x04, 0x02, 0x11, 0x00, 0x01});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 18u) << "a refused part fails the write";
}
