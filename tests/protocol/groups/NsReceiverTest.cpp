// Command group 0x2E, the nation-specific settings: every request's bytes and label by
// operation, the words of the gain and frequency items and the bytes of the other gain
// table, and what each reply record posts.
#include "protocol/GroupFixture.h"

namespace {
// Carries data with wParam 0, or a refusal with its status in wParam and no array.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Carries the outcome of a write: wParam 0 without an array on success, or 18 with item, status
// and result.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using NsFixture = GroupFixture;

// The items that carry 16-bit values, each with its export.
struct WordItem {
    // The request code, sent high byte first. The reply tests add one to the low byte alone to get
    // the reply code, which is right only while no low byte in the table is 0xFF, since a carry
    // would be lost.
    WORD code;
    // The label expected for the request; it also names the item in a failure message.
    const char* label;
    // The export as a member pointer, so one loop can call them all through p.*send. The array is
    // taken by non-const reference, so callers must pass a named array and not a temporary.
    int (CProtocol::*send)(BYTE item, BYTE op, CWordArray& values);
    const char* replyLabel;
};
// Both loops over the word items run on this table, so a new row gets the request and the reply
// checks at once. Code 0x2E25 is kept out because it carries one byte per element and its export
// takes a byte array, which would not fit the member pointer.
const WordItem kWordItems[] = {
    {0x2E01, "400 NS DTIBRx Req", &CProtocol::SendNSDTIBRxGainReq, "400 RECEIVE"},
    {0x2E03, "401 NS SlibRx Req", &CProtocol::SendNSSlibRxGainControlReq, "401 RECEIVE"},
    {0x2E05, "402 NS Slib12Rx Req", &CProtocol::SendNSSlib12RxGainReq, "402 RECEIVE"},
    {0x2E07, "403 NS WtibRx Req", &CProtocol::SendNSWTIBRxGainReq, "403 RECEIVE"},
    {0x2E09, "404 NS COBRx Req", &CProtocol::SendNSACOBRxGainReq, "404 RECEIVE"},
    {0x2E0B, "405 NS LCOBRx Req", &CProtocol::SendNSLCOB8RxGainReq, "405 RECEIVE"},
    {0x2E0D, "406 NS DCOBRx Req", &CProtocol::SendNSDCOBRxGainReq, "406 RECEIVE"},
    {0x2E0F, "407 NS VMIBRx Req", &CProtocol::SendNSVMIBRxGainReq, "407 RECEIVE"},
    {0x2E11, "408 NS DTMFRx Req", &CProtocol::SendNSDTMFRcvrRxGainReq, "408 RECEIVE"},
    {0x2E13, "409 NS ExtPageRx Req", &CProtocol::SendNSExtPageRxGainReq, "409 RECEIVE"},
    {0x2E15, "410 NS CPTRx Req", &CProtocol::SendNSCPTRxGainReq, "410 RECEIVE"},
    {0x2E17, "411 NS ModemRx Req", &CProtocol::SendNSModemRxGainReq, "411 RECEIVE"},
    {0x2E19, "418 NS PTRPRx Req", &CProtocol::SendNSPTRPRxGainReq, "418 RECEIVE"},
    {0x2E1B, "419 NS PTRPTx Req", &CProtocol::SendNSPTRPTxGainReq, "419 RECEIVE"},
    {0x2E1D, "420 NS SysTone Req", &CProtocol::SendNSSysToneFreqReq, "420 RECEIVE"},
    {0x2E1F, "421 NS DiffRing Req", &CProtocol::SendNSDiffRingFreqReq, "421 RECEIVE"},
    {0x2E21, "422 NS DistRing Req", &CProtocol::SendNSDistRingFreqReq, "422 RECEIVE"},
    {0x2E23, "423 NS AcnrTone Req", &CProtocol::SendNSAcnrToneCadenceReq, "423 RECEIVE"},
};
}  // namespace

// Fixed samples with every byte written out, free of the code arithmetic that the table-driven
// tests below rely on.
TEST_F(NsFixture, TheExamplesOfTheGroup) {
    CWordArray none;
    // As words these take two bytes each, so the write counts 2 + 3 * 2 = 8.
    CWordArray gains{1, 2, 3};
    // As bytes these take one each, so the write counts 2 + 2 = 4.
    CByteArray other{5, 6};
    CheckRequests({
        {"420 NS SysTone Req", [&](CProtocol& p) { return p.SendNSSysToneFreqReq(0, 0x00, none); },
         {0x2E, 0x1D, 0x02, 0x00, 0x00}},
        {"400 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSDTIBRxGainReq(1, 0x10, gains); },
         {0x2E, 0x01, 0x08, 0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03}},
        {"412 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSOtherRxGainReq(2, 0x10, other); },
         {0x2E, 0x25, 0x04, 0x02, 0x10, 0x05, 0x06}},
    });
    // In the 400 row the words 0x000A and 0x000B arrive as 10 and 11. In the 412 row the same kind
    // of record is read byte by byte, giving 7, 8, 9.
    CheckReplies({
        {"400 data", {0x2E, 0x02, 0x06, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x0B}, kReply, 0, {1, 0, 10, 11},
         "400 RECEIVE"},
        {"412 data", {0x2E, 0x26, 0x05, 0x00, 0x00, 7, 8, 9}, kReply, 0, {0, 0, 7, 8, 9}, "412_416 RECEIVE"},
    });
    // The first reply uses its 9 bytes: a record right behind it is read too.
    auto messages = Dispatch({0x2E, 0x02, 0x06, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x0B, 0x2E, 0x02, 0x02, 0x02, 0x03});
    // The first record is 2 code bytes, the count and 6 counted bytes, so the next one must be
    // found at offset 9.
    ASSERT_EQ(messages.size(), 2u);
    // The status of the second record, a refusal; it could not be 3 if the walk had started that
    // record at a wrong offset.
    EXPECT_EQ(messages[1].wParam, 3u);
}

// The count of a write is 2 + 2 per value, so three values give 8. With an operation other than
// 0x00 and 0x10 the record shrinks to its code, whether values are passed (0x11) or not (0x1F).
TEST_F(NsFixture, EveryWordItemReadsWritesWordsAndSendsAnyOtherOpAsItsCodeAlone) {
    CWordArray none;
    // 0x1234 shows the byte order, 0x003F that a zero high byte is still sent, and 0x0000 that a
    // zero in the middle does not end the list.
    CWordArray values{0x003F, 0x0000, 0x1234};
    CWordArray ignored{7, 8};
    for (const WordItem& item : kWordItems) {
        // Adds the item's label to any failure inside the loop; without it a failed row would not
        // tell which item it came from.
        SCOPED_TRACE(item.label);
        const BYTE hi = HIBYTE(item.code), lo = LOBYTE(item.code);
        CheckRequests({
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x00, none); }, {hi, lo, 0x02, 0x00, 0x00}},
            // A read carries no values, whatever the caller passed.
            {item.label, [&](CProtocol& p) { return (p.*item.send)(3, 0x00, ignored); }, {hi, lo, 0x02, 0x03, 0x00}},
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x10, values); },
             {hi, lo, 0x08, 0x00, 0x10, 0x00, 0x3F, 0x00, 0x00, 0x12, 0x34}},
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x11, values); }, {hi, lo}},
            {item.label, [&](CProtocol& p) { return (p.*item.send)(0, 0x1F, none); }, {hi, lo}},
        });
    }
}

// Two lengths are written to show that the builder sends as many bytes as it is given and sets the
// count from them, instead of holding to one table size.
TEST_F(NsFixture, TheOtherGainTableWritesBytesAndReadsWithNone) {
    CByteArray none;
    CByteArray twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CByteArray fourteen = twelve;
    fourteen.Add(13);
    // The highest value a byte can hold, which must go out as one byte.
    fourteen.Add(255);
    // The count is typed by hand: 12 data bytes plus item and operation make 14. The data is
    // appended from the array that is sent, so a change to that array's length needs this number
    // changed too.
    Bytes wrote12{0x2E, 0x25, 14, 0x00, 0x10};
    wrote12.insert(wrote12.end(), twelve.begin(), twelve.end());
    // Likewise 14 + 2 = 16.
    Bytes wrote14{0x2E, 0x25, 16, 0x00, 0x10};
    wrote14.insert(wrote14.end(), fourteen.begin(), fourteen.end());
    CheckRequests({
        {"412 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSOtherRxGainReq(0, 0x00, none); },
         {0x2E, 0x25, 0x02, 0x00, 0x00}},
        {"412 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSOtherRxGainReq(0, 0x00, twelve); },
         {0x2E, 0x25, 0x02, 0x00, 0x00}},
        {"412 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSOtherRxGainReq(0, 0x10, twelve); }, wrote12},
        {"412 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSOtherRxGainReq(0, 0x10, fourteen); }, wrote14},
        {"412 NS DTIBRx Req", [&](CProtocol& p) { return p.SendNSOtherRxGainReq(0, 0x1F, twelve); }, {0x2E, 0x25}},
    });
}

// The loop covers what the word items share; the rows after it cover the byte table, the refusals
// and the records that post nothing.
TEST_F(NsFixture, EachRecordIsJudgedByItsOwnStatus) {
    for (const WordItem& item : kWordItems) {
        SCOPED_TRACE(item.replyLabel);
        // Request codes here are odd and the reply is the next even one: 0x2E01 is answered by
        // 0x2E02.
        const BYTE hi = HIBYTE(item.code), lo = BYTE(LOBYTE(item.code) + 1);
        // Two bytes join into one value, so 0x01, 0xF4 gives 500. In the odd row the count of 5
        // leaves three data bytes: 0x0007 is delivered and the lone 0x09 is dropped.
        CheckReplies({
            {"data", {hi, lo, 0x06, 0x00, 0x00, 0x00, 0x3F, 0x01, 0xF4}, kReply, 0, {0, 0, 63, 500}, item.replyLabel},
            {"no data", {hi, lo, 0x02, 0x00, 0x00}, kReply, 0, {0, 0}, item.replyLabel},
            // A value cut by the record's end is not taken.
            {"odd data", {hi, lo, 0x05, 0x00, 0x00, 0x00, 0x07, 0x09}, kReply, 0, {0, 0, 7}, item.replyLabel},
            {"written", {hi, lo, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, item.replyLabel},
            {"write refused", {hi, lo, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, item.replyLabel},
        });
    }
    // The 412 write answer joins its result into one 16-bit value even though the table's data are
    // single bytes: 0x01, 0x00 arrives as 0x100. Statuses 1 and 7 post nothing but keep their
    // label, while the unreadable records have none.
    CheckReplies({
        {"412 refusal 2", {0x2E, 0x26, 0x02, 0x00, 0x02}, kReply, 2, {}, "412_416 RECEIVE"},
        {"420 refusal 3", {0x2E, 0x1E, 0x02, 0x00, 0x03}, kReply, 3, {}, "420 RECEIVE"},
        {"423 refusal 5", {0x2E, 0x24, 0x02, 0x00, 0x05}, kReply, 5, {}, "423 RECEIVE"},
        {"412 written", {0x2E, 0x26, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "412_416 RECEIVE"},
        {"412 write refused", {0x2E, 0x26, 0x04, 0x00, 0x10, 0x01, 0x00}, kAck, 18, {0, 0x10, 0x100},
         "412_416 RECEIVE"},
        // A byte per element here, a 16-bit value in the other items.
        {"412 fourteen bytes", {0x2E, 0x26, 0x10, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, kReply,
         0, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "412_416 RECEIVE"},
        {"status 1 is no part here", {0x2E, 0x02, 0x04, 0x00, 0x01, 0x00, 0x05}, 0, 0, {}, "400 RECEIVE"},
        {"other status", {0x2E, 0x1E, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "420 RECEIVE"},
        // Records that cannot be read are skipped untraced.
        {"shorter than its count", {0x2E, 0x1E, 0x0A, 0x00, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"count below item and status", {0x2E, 0x02, 0x01, 0x00}, 0, 0, {}, nullptr},
        {"write answer ending before its result", {0x2E, 0x26, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"no count", {0x2E, 0x02}, 0, 0, {}, nullptr},
        {"a request code", {0x2E, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
        {"not a code of the group", {0x2E, 0x28, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// A record that is skipped must still move the walk on by its full length, or the records after it
// would be read from the wrong place.
TEST_F(NsFixture, RecordsOfOnePayloadPostOneByOne) {
    // Tones read, a gain write refused, the other gain table written, a short record
    // skipped by its count, then a cadence read.
    auto messages = Dispatch({0x2E, 0x1E, 0x06, 0x00, 0x00, 0x00, 0x03, 0x00, 0x04,  // 3, 4
                              0x2E, 0x0A, 0x02, 0x00, 0x04,                          // refused
                              0x2E, 0x26, 0x04, 0x00, 0x10, 0x00, 0x00,              // written
                              0x2E, 0x1E, 0x01, 0x00,                                // skipped: no status
                              0x2E, 0x24, 0x04, 0x00, 0x00, 0x00, 0xFF});
    // Five records but four messages: the one with a count of 1 ends before its status and posts
    // nothing.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 3, 4}));
    EXPECT_EQ(messages[1].message, kReply);
    // This status comes from the second record; the data record before it had 0.
    EXPECT_EQ(messages[1].wParam, 4u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
    EXPECT_EQ(messages[2].message, kAck);
    // The result 0x0000 means the write was accepted.
    EXPECT_EQ(messages[2].wParam, 0u);
    // The record behind the skipped one. Its value 0x00FF arrives whole only if the walk moved on
    // by 3 + 1 = 4 bytes.
    EXPECT_EQ(messages[3].Values(), (std::vector<DWORD>{0, 0, 255}));
}
